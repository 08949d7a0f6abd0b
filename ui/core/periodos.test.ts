import { describe, expect, it } from 'vitest';
import { periodoDoResumo, type EscolhaPeriodo } from './periodos';

const local = (a: number, m: number, d: number) => new Date(a, m - 1, d);

describe('periodoDoResumo', () => {
  const casos: [string, Date, EscolhaPeriodo, string, string, Date, Date][] = [
    ['today, late in the evening', new Date(2025, 2, 15, 22, 30), 'hoje', '', '', local(2025, 3, 15), local(2025, 3, 16)],
    ['seven days with today', new Date(2025, 2, 15, 0, 0), '7dias', '', '', local(2025, 3, 9), local(2025, 3, 16)],
    ['seven days across a month', new Date(2025, 2, 3, 9), '7dias', '', '', local(2025, 2, 25), local(2025, 3, 4)],
    ['this month', new Date(2025, 2, 15, 12), 'mes', '', '', local(2025, 3, 1), local(2025, 4, 1)],
    ['last month', new Date(2025, 2, 15, 12), 'mesPassado', '', '', local(2025, 2, 1), local(2025, 3, 1)],
    ['last month in January', new Date(2025, 0, 10), 'mesPassado', '', '', local(2024, 12, 1), local(2025, 1, 1)],
    ['last month on 31 January', new Date(2025, 0, 31, 18), 'mesPassado', '', '', local(2024, 12, 1), local(2025, 1, 1)],
    ['last month on 31 March', new Date(2025, 2, 31, 18), 'mesPassado', '', '', local(2025, 2, 1), local(2025, 3, 1)],
    ['seven days on 1 March of a leap year', new Date(2024, 2, 1, 10), '7dias', '', '', local(2024, 2, 24), local(2024, 3, 2)],
    ['December rolls into the next year', new Date(2024, 11, 31, 23, 59), 'mes', '', '', local(2024, 12, 1), local(2025, 1, 1)],
    ['today on the last day of a month', new Date(2024, 1, 29, 23, 59), 'hoje', '', '', local(2024, 2, 29), local(2024, 3, 1)],
    ['custom with both dates empty is today', new Date(2025, 2, 15, 8), 'personalizado', '', '', local(2025, 3, 15), local(2025, 3, 16)],
    ['custom single day', new Date(2025, 2, 15), 'personalizado', '2025-01-31', '2025-01-31', local(2025, 1, 31), local(2025, 2, 1)],
    ['custom range', new Date(2025, 2, 15), 'personalizado', '2025-02-01', '2025-02-28', local(2025, 2, 1), local(2025, 3, 1)],
    ['custom with only the final date', new Date(2025, 2, 15), 'personalizado', '', '2025-03-20', local(2025, 3, 15), local(2025, 3, 21)],
    ['custom dates are ignored by other choices', new Date(2025, 2, 15), 'hoje', '2020-01-01', '2020-01-02', local(2025, 3, 15), local(2025, 3, 16)],
  ];
  it.each(casos)('%s', (_, agora, escolha, inicial, final, de, ate) => {
    expect(periodoDoResumo(escolha, inicial, final, agora)).toEqual({ de, ate });
  });

  it('gives local midnights, whatever the zone', () => {
    const { de, ate } = periodoDoResumo('hoje', '', '', new Date(2025, 2, 15, 22, 30));
    expect([de.getHours(), de.getMinutes(), ate.getHours(), ate.getDate()]).toEqual([0, 0, 0, 16]);
  });

  // Summer time starts on 10 March 2024 in New York: the days around it are 23 hours long.
  it('keeps local midnights across a summer-time change', () => {
    const antes = process.env.TZ;
    process.env.TZ = 'America/New_York';
    try {
      const agora = new Date(2024, 2, 12, 9);
      const semana = periodoDoResumo('7dias', '', '', agora);
      const dia = periodoDoResumo('personalizado', '2024-03-10', '2024-03-10', agora);
      const meiaNoite = (d: Date) => [d.getDate(), d.getHours(), d.getMinutes()];
      expect([meiaNoite(semana.de), meiaNoite(semana.ate)]).toEqual([[6, 0, 0], [13, 0, 0]]);
      expect([meiaNoite(dia.de), meiaNoite(dia.ate), dia.ate.getTime() - dia.de.getTime()]).toEqual([[10, 0, 0], [11, 0, 0], 23 * 3_600_000]);
    } finally {
      if (antes === undefined) delete process.env.TZ;
      else process.env.TZ = antes;
    }
  });
});
