// The shared UI kit, as this feature uses it.
export { Alerta, Botao, Campo, CampoBusca, CampoMarcar, Dialogo, type TomAlerta } from '../core/kit';
