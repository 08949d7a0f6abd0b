interface DatasDaOrdem {
  data_previsao: string | null;
  data_entrega: string | null;
}

/** Late: promised for a moment already past and not delivered yet. */
export function estaAtrasada(ordem: DatasDaOrdem, agora: Date = new Date()): boolean {
  if (!ordem.data_previsao || ordem.data_entrega) return false;
  const previsao = new Date(ordem.data_previsao).getTime();
  return Number.isFinite(previsao) && previsao < agora.getTime();
}
