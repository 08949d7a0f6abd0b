import { estaAtrasada, type OrdemQuadro } from '../../orders';
import { paraNumero } from '../../core/formatacao';

const soma = (valores: readonly unknown[]) => valores.reduce<number>((t, v) => t + Math.round(paraNumero(v) * 100), 0) / 100;

/** The dashboard's bench figures from the board data, lateness taken at `agora`. */
export function figurasDaBancada(ordens: readonly OrdemQuadro[], agora: Date = new Date()) {
  const abertas = ordens.filter((o) => o.status !== 'entregue');
  return {
    abertas: abertas.length,
    atrasadas: abertas.filter((o) => estaAtrasada(o, agora)),
    prontas: abertas.filter((o) => o.status === 'pronto').length,
    emServico: soma(abertas.filter((o) => o.status !== 'orcamento').map((o) => o.valor_total)),
    aReceber: soma(ordens.filter((o) => o.status === 'entregue' && !o.pago).map((o) => o.valor_total)),
  };
}
