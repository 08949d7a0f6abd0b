import { addDays } from 'date-fns';

interface GarantiaDaOrdem {
  data_entrega: string | null;
  garantia_dias: number | null;
}

/** Delivery plus the warranty days in local calendar days; none before delivery or with 0 days. */
export function fimGarantia(ordem: GarantiaDaOrdem): Date | null {
  const dias = ordem.garantia_dias ?? 0;
  if (!ordem.data_entrega || !(dias > 0)) return null;
  const entrega = new Date(ordem.data_entrega);
  if (Number.isNaN(entrega.getTime())) return null;
  return addDays(entrega, dias);
}

export function garantiaVencida(fim: Date, referencia: Date): boolean {
  return fim.getTime() < referencia.getTime();
}
