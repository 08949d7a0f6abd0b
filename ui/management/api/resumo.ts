import { backend } from '../../core/backend';
import { dados } from '../../core/erros';
import type { Periodo } from '../../core/periodos';
import { lerResumo, type Resumo } from '../regras/resumo';

/** The computer's zone, so that the chart's days are the shop's calendar days. */
function fusoLocal(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || 'America/Sao_Paulo';
  } catch {
    return 'America/Sao_Paulo';
  }
}

export async function resumoFinanceiro(p: Periodo): Promise<Resumo> {
  const bruto = await dados(
    backend.rpc('resumo_financeiro', { p_de: p.de.toISOString(), p_ate: p.ate.toISOString(), p_fuso: fusoLocal() }),
  );
  return lerResumo(bruto);
}
