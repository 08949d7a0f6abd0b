// Periods of sales and of the financial summary: pairs of local midnights, start included, end excluded.

export const ESCOLHAS_PERIODO = ['hoje', '7dias', 'mes', 'mesPassado', 'personalizado'] as const;
export type EscolhaPeriodo = (typeof ESCOLHAS_PERIODO)[number];

export const ROTULO_PERIODO: Record<EscolhaPeriodo, string> = {
  hoje: 'Hoje',
  '7dias': 'Últimos 7 dias',
  mes: 'Este mês',
  mesPassado: 'Mês passado',
  personalizado: 'Personalizado',
};

export interface Periodo {
  de: Date;
  ate: Date;
}

/** "yyyy-MM-dd" as local midnight; null when empty or unreadable. */
function diaLocal(texto: string): Date | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(texto);
  return m ? new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3])) : null;
}

// Days are added on the calendar, never as 24 hours: a summer-time change would move the midnight.
function somarDias(d: Date, dias: number): Date {
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + dias);
}

/** The bounds of a period choice; the custom dates count only for `personalizado`. */
export function periodoDoResumo(
  escolha: EscolhaPeriodo,
  inicial = '',
  final = '',
  agora: Date = new Date(),
): Periodo {
  const base = new Date(agora.getFullYear(), agora.getMonth(), agora.getDate());
  const ano = base.getFullYear();
  const mes = base.getMonth();
  switch (escolha) {
    case 'hoje':
      return { de: base, ate: somarDias(base, 1) };
    case '7dias':
      return { de: somarDias(base, -6), ate: somarDias(base, 1) };
    case 'mes':
      return { de: new Date(ano, mes, 1), ate: new Date(ano, mes + 1, 1) };
    case 'mesPassado':
      return { de: new Date(ano, mes - 1, 1), ate: new Date(ano, mes, 1) };
    case 'personalizado':
      return { de: diaLocal(inicial) ?? base, ate: somarDias(diaLocal(final) ?? base, 1) };
  }
}
