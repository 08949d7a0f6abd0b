export { Alerta, type TomAlerta } from './Alerta';
export { Botao, type PropsBotao, type VarianteBotao } from './Botao';
export { Campo, type PropsCampo } from './Campo';
export { CampoBusca } from './CampoBusca';
export { Dialogo, type PropsDialogo } from './Dialogo';
