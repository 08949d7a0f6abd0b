import { describe, expect, it } from 'vitest';
import { diaIsoDaqui, formatarData, formatarDataHora, hojeIso, tempoRelativo } from './datas';

const zona = Intl.DateTimeFormat().resolvedOptions().timeZone;

describe('formatarData and formatarDataHora in the local time zone', () => {
  it.each([
    ['2025-03-05', '05/03/2025'],
    ['2025-12-31', '31/12/2025'],
    ['', '—'],
    [null, '—'],
    ['ontem', '—'],
  ])('formatarData(%j) → %s (a bare date is that local day)', (entrada, esperado) =>
    expect(formatarData(entrada)).toBe(esperado),
  );

  it('a date and time without offset is local time', () => {
    expect(formatarDataHora('2025-03-05T14:30:00')).toBe('05/03/2025 às 14:30');
    expect(formatarDataHora(new Date(2025, 2, 5, 14, 30))).toBe('05/03/2025 às 14:30');
    expect(formatarDataHora(undefined)).toBe('—');
  });

  const porZona: Record<string, [string, string]> = {
    'America/Sao_Paulo': ['05/03/2025 às 14:30', '05/03/2025'],
    'Asia/Tokyo': ['06/03/2025 às 02:30', '06/03/2025'],
  };
  it.runIf(zona in porZona)(`an instant with offset is shown in ${zona}`, () => {
    const [dataHora, data] = porZona[zona]!;
    expect(formatarDataHora('2025-03-05T17:30:00Z')).toBe(dataHora);
    expect(formatarDataHora('2025-03-05T14:30:00-03:00')).toBe(dataHora);
    expect(formatarData('2025-03-05T17:30:00+00:00')).toBe(data);
  });
});

describe('hojeIso and diaIsoDaqui use the local calendar', () => {
  it('today, tomorrow and yesterday', () => {
    const d = new Date();
    const iso = (x: Date) =>
      `${x.getFullYear()}-${String(x.getMonth() + 1).padStart(2, '0')}-${String(x.getDate()).padStart(2, '0')}`;
    expect(hojeIso()).toBe(iso(d));
    expect(diaIsoDaqui(1)).toBe(iso(new Date(d.getFullYear(), d.getMonth(), d.getDate() + 1)));
    expect(diaIsoDaqui(-31)).toBe(iso(new Date(d.getFullYear(), d.getMonth(), d.getDate() - 31)));
  });
});

describe('tempoRelativo across its unit boundaries', () => {
  const agora = new Date(2025, 5, 15, 12, 0, 0);
  const seg = 1000;
  const min = 60 * seg;
  const dia = 1440 * min;
  it.each([
    [0, 'há 0 segundos'],
    [-1 * seg, 'há 1 segundo'],
    [-30 * seg, 'há 30 segundos'],
    [-59 * seg, 'há 59 segundos'],
    [-1 * min, 'há 1 minuto'],
    [-59 * min, 'há 59 minutos'],
    [-60 * min, 'há 1 hora'],
    [-89 * min, 'há 1 hora'],
    [-90 * min, 'há 2 horas'],
    [-1439 * min, 'há 24 horas'],
    [-1 * dia, 'há 1 dia'],
    [-3 * dia, 'há 3 dias'],
    [-29 * dia, 'há 29 dias'],
    [-30 * dia, 'há 1 mês'],
    [-45 * dia, 'há 2 meses'],
    [-364 * dia, 'há 1 ano'],
    [-365 * dia, 'há 1 ano'],
    [-730 * dia, 'há 2 anos'],
    [2 * 60 * min, 'em 2 horas'],
    [3 * dia, 'em 3 dias'],
    [90 * seg, 'em 2 minutos'],
  ])('%d ms from now → %s', (deslocamento, esperado) =>
    expect(tempoRelativo(new Date(agora.getTime() + deslocamento), agora)).toBe(esperado),
  );

  it('reads ISO text and shows the dash for nothing', () => {
    expect(tempoRelativo('2025-06-12', new Date(2025, 5, 15, 0, 0, 0))).toBe('há 3 dias');
    expect(tempoRelativo(null)).toBe('—');
    expect(tempoRelativo('')).toBe('—');
  });
});
