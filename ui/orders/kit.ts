// The shared UI kit, as this feature uses it.
export { Alerta, Botao, Campo, CampoBusca, CampoMarcar, CampoTexto, Dialogo, FormasPagamento } from '../core/kit';
