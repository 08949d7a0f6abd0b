// The shared UI kit, as this feature uses it.
export { Alerta, Botao, Campo, Dialogo } from '../core/kit';
