// The shared UI kit, as this feature uses it.
export { Alerta, Botao, Campo, CampoBusca, Dialogo } from '../core/kit';
