import { describe, expect, it } from 'vitest';
import { estaAtrasada } from './atraso';
import { fimGarantia, garantiaVencida } from './garantia';
import { linhaAparelho, marcaPago } from './exibicao';
import { corteDoQuadro, trocarStatus } from './quadro';
import { INFO_STATUS } from '../../core/vocabulario';

function hojeAs(h: number, m = 0): Date {
  const d = new Date();
  d.setHours(h, m, 0, 0);
  return d;
}

describe('estaAtrasada', () => {
  const previsaoHoje = hojeAs(18).toISOString();
  it.each([
    ['forecast today, before 18:00', { data_previsao: previsaoHoje, data_entrega: null }, hojeAs(17, 59), false],
    ['forecast today, after 18:00', { data_previsao: previsaoHoje, data_entrega: null }, hojeAs(18, 1), true],
    ['delivered, forecast long gone', { data_previsao: '2020-01-01T21:00:00Z', data_entrega: '2020-02-01T12:00:00Z' }, new Date(), false],
    ['no forecast', { data_previsao: null, data_entrega: null }, new Date(), false],
    ['unreadable forecast', { data_previsao: 'amanhã', data_entrega: null }, new Date(), false],
  ])('%s', (_nome, ordem, agora, esperado) => {
    expect(estaAtrasada(ordem, agora)).toBe(esperado);
  });
});

describe('fimGarantia', () => {
  it.each([
    ['90 days from delivery, same time of day', '2025-03-10T15:30:00', 90, new Date(2025, 5, 8, 15, 30)],
    ['across a month with 31 days', '2025-01-31T09:00:00', 1, new Date(2025, 1, 1, 9, 0)],
    ['no end with 0 days', '2025-03-10T15:30:00', 0, null],
    ['no end before delivery', null, 90, null],
  ])('%s', (_nome, data_entrega, garantia_dias, esperado) => {
    expect(fimGarantia({ data_entrega, garantia_dias })).toEqual(esperado);
  });

  it('expires strictly after the end moment', () => {
    const fim = new Date(2025, 5, 8, 15, 30);
    expect(garantiaVencida(fim, new Date(2025, 5, 8, 15, 30))).toBe(false);
    expect(garantiaVencida(fim, new Date(2025, 5, 9, 15, 30))).toBe(true);
  });
});

describe('order display', () => {
  it('joins brand and model with one space and leaves a missing device to the screen', () => {
    expect(linhaAparelho({ marca: 'Samsung', modelo: 'A12' })).toBe('Samsung A12');
    expect(linhaAparelho(null)).toBeNull();
  });

  it.each([
    ['entregue', true, { texto: 'pago', tom: 'ok' }],
    ['entregue', false, { texto: 'a receber', tom: 'erro' }],
    ['pronto', false, null],
    ['recusado', true, null],
  ])('paid mark of %s (pago=%s)', (status, pago, esperado) => {
    expect(marcaPago({ status, pago })).toEqual(esperado);
  });

  it('shows refused in the waiting red and no-repair in the delivered slate', () => {
    expect(INFO_STATUS.recusado.classe).toBe(INFO_STATUS.aguardando_peca.classe);
    expect(INFO_STATUS.sem_reparo.classe).toBe(INFO_STATUS.entregue.classe);
  });
});

describe('board', () => {
  it('cuts off delivered orders 30 local calendar days back at the same time of day', () => {
    const agora = new Date(2025, 2, 31, 10, 15);
    const corte = new Date(corteDoQuadro(agora));
    expect([corte.getFullYear(), corte.getMonth(), corte.getDate(), corte.getHours(), corte.getMinutes()]).toEqual([
      2025, 2, 1, 10, 15,
    ]);
  });

  it('changes one status optimistically and reports the old one', () => {
    const ordens = [
      { id: 'a', status: 'orcamento' as const },
      { id: 'b', status: 'pronto' as const },
    ];
    const r = trocarStatus(ordens, 'b', 'em_reparo');
    expect(r.anterior).toBe('pronto');
    expect(r.ordens.map((o) => o.status)).toEqual(['orcamento', 'em_reparo']);
    expect(r.ordens[0]).toBe(ordens[0]);
    expect(trocarStatus(ordens, 'x', 'pronto').anterior).toBeNull();
  });
});
