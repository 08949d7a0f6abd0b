import { subDays } from 'date-fns';
import type { StatusOrdem } from '../../core/vocabulario';

/** Delivered orders stay on the board for 30 calendar days, same time of day. */
export function corteDoQuadro(agora: Date = new Date()): string {
  return subDays(agora, 30).toISOString();
}

/** Optimistic status change; returns the old status so a refused write can put it back. */
export function trocarStatus<T extends { id: string; status: StatusOrdem }>(
  ordens: readonly T[],
  id: string,
  status: StatusOrdem,
): { ordens: T[]; anterior: StatusOrdem | null } {
  let anterior: StatusOrdem | null = null;
  const novas = ordens.map((o) => {
    if (o.id !== id) return o;
    anterior = o.status;
    return o.status === status ? o : { ...o, status };
  });
  return { ordens: novas, anterior };
}

export function contarPorStatus(ordens: readonly { status: StatusOrdem }[]): Record<StatusOrdem, number> {
  const contagem = {
    orcamento: 0,
    aprovado: 0,
    em_reparo: 0,
    aguardando_peca: 0,
    pronto: 0,
    entregue: 0,
    recusado: 0,
    sem_reparo: 0,
  };
  for (const o of ordens) contagem[o.status] += 1;
  return contagem;
}
