// The management feature as the rest of the page sees it: the dashboard, the financial overview and
// the store settings. Nothing outside this folder imports past this file.
export { PainelTela } from './telas/PainelTela';
export { ConfiguracoesTela } from './telas/ConfiguracoesTela';
export { FinanceiroTela } from './telas/FinanceiroTela';
