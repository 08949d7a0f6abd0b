import { describe, expect, it } from 'vitest';
import { resumirVendas } from './resumo';

describe('resumirVendas', () => {
  it.each([
    ['nothing', [], { vendas: 0, total: 0, aReceber: 0 }],
    [
      'numeric strings, paid and unpaid, summed without float dust',
      [
        { total: '0.10', pago: true },
        { total: '0.20', pago: false },
        { total: 10.5, pago: false },
      ],
      { vendas: 3, total: 10.8, aReceber: 10.7 },
    ],
    [
      'cancelled sales count in nothing; unreadable totals count 0',
      [
        { total: '50.00', pago: false, cancelada_em: '2025-03-15T12:00:00Z' },
        { total: null, pago: true, cancelada_em: null },
        { total: 'x', pago: false },
      ],
      { vendas: 2, total: 0, aReceber: 0 },
    ],
  ])('%s', (_, linhas, esperado) => expect(resumirVendas(linhas)).toEqual(esperado));
});
