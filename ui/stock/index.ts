// The stock and catalogue feature as the rest of the page sees it: its screens, and the low-stock
// list for the dashboard. Nothing outside this folder imports past this file.
export { EstoqueTela } from './telas/EstoqueTela';
export { ServicosTela } from './telas/ServicosTela';
export { itensAbaixoDoMinimo } from './api/abaixoDoMinimo';
export type { ItemAbaixo } from './regras/estoque';
