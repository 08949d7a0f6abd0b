import { imprimirHtml } from '../../core/impressao/imprimirHtml';
import { montarDadosImpressao, type FonteImpressao } from './dados';
import { montarEtiqueta, senhaEtiqueta } from './etiqueta';
import { montarRecibo, type FormatoRecibo } from './recibo';

export type FormatoImpressao = FormatoRecibo | 'etiqueta';

/** Builds the printout of an order from records already at hand and hands it to the print frame. */
export async function imprimirOrdemCarregada(fonte: FonteImpressao, formato: FormatoImpressao): Promise<void> {
  const dados = await montarDadosImpressao(fonte);
  imprimirHtml(formato === 'etiqueta' ? montarEtiqueta(dados, senhaEtiqueta(fonte.ordem.aparelho)) : montarRecibo(dados, formato));
}
