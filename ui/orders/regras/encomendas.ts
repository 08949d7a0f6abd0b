import { formatarData } from '../../core/formatacao';

export interface EncomendaSituacao {
  fornecedor: string | null;
  previsao: string | null;
  chegou_em: string | null;
}

/**
 * The second line of a supplier order: its supplier, then arrival, the promised day, or no promise.
 * `hoje` is today's local "yyyy-MM-dd"; a promise is late only from the day after it.
 */
export function situacaoEncomenda(e: EncomendaSituacao, hoje: string): { texto: string; atrasada: boolean } {
  const antes = e.fornecedor ? `${e.fornecedor} · ` : '';
  if (e.chegou_em) return { texto: `${antes}chegou em ${formatarData(e.chegou_em)}`, atrasada: false };
  if (e.previsao) {
    const dia = formatarData(e.previsao);
    if (e.previsao < hoje) return { texto: `${antes}prometida para ${dia} · atrasada`, atrasada: true };
    return { texto: `${antes}prevista para ${dia}`, atrasada: false };
  }
  return { texto: `${antes}sem prazo combinado`, atrasada: false };
}
