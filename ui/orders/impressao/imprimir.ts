import { imprimirHtml } from '../../core/impressao/imprimirHtml';
import { MARCA_MONTAGEM } from './marcas';
import { montarDadosImpressao, type FonteImpressao } from './dados';
import { montarEtiqueta, senhaEtiqueta } from './etiqueta';
import { montarRecibo, type FormatoRecibo } from './recibo';

export type FormatoImpressao = FormatoRecibo | 'etiqueta';

/** Builds the printout of an order from records already at hand and hands it to the print frame. */
export async function imprimirOrdemCarregada(fonte: FonteImpressao, formato: FormatoImpressao): Promise<void> {
  const inicio = performance.now();
  const dados = await montarDadosImpressao(fonte);
  const html = formato === 'etiqueta' ? montarEtiqueta(dados, senhaEtiqueta(fonte.ordem.aparelho)) : montarRecibo(dados, formato);
  performance.measure(MARCA_MONTAGEM, { start: inicio });
  imprimirHtml(html);
}
