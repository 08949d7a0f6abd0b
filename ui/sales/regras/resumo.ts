import { centavos } from '../../core/formatacao';

export interface VendaParaResumo {
  total: number | string | null;
  pago: boolean;
  cancelada_em?: string | null;
}

export interface ResumoVendas {
  vendas: number;
  total: number;
  aReceber: number;
}

/** Number, sum and sum unpaid of the sales that count (a cancelled sale counts in none); summed in cents. */
export function resumirVendas(linhas: readonly VendaParaResumo[]): ResumoVendas {
  let vendas = 0;
  let total = 0;
  let aReceber = 0;
  for (const v of linhas) {
    if (v.cancelada_em) continue;
    const c = centavos(v.total);
    vendas += 1;
    total += c;
    if (!v.pago) aReceber += c;
  }
  return { vendas, total: total / 100, aReceber: aReceber / 100 };
}
