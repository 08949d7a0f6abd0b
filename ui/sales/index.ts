// The counter-sales feature as the rest of the page sees it: its two screens, and today's sales for
// the dashboard. Nothing outside this folder imports past this file.
export { PdvTela } from './telas/PdvTela';
export { VendasTela } from './telas/VendasTela';
export { resumoVendasHoje } from './api/resumoVendasHoje';
export type { ResumoVendas } from './regras/resumo';
