// The shared UI kit, as this feature uses it.
export { Alerta, Botao, Campo, CampoBusca, CampoTexto, Dialogo } from '../core/kit';
