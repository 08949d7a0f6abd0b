import { describe, expect, it } from 'vitest';
import { RASCUNHOS_VAZIOS, rascunhosAposCarga, rascunhosAposEntrega } from './rascunhos';

const ordemA = { id: 'a', laudo_tecnico: 'tela trocada', desconto: '10.00' };

describe('detail drafts', () => {
  it('start from the stored report and discount of a newly opened order', () => {
    expect(rascunhosAposCarga(RASCUNHOS_VAZIOS, ordemA)).toEqual({
      laudo: 'tela trocada',
      desconto: '10,00',
      ordemId: 'a',
      descontoBase: '10,00',
    });
    expect(rascunhosAposCarga(RASCUNHOS_VAZIOS, { id: 'b', laudo_tecnico: null, desconto: 0 })).toMatchObject({
      laudo: '',
      desconto: '',
    });
  });

  it('survive reloads of the same order while typed', () => {
    const digitando = { ...rascunhosAposCarga(RASCUNHOS_VAZIOS, ordemA), laudo: 'novo texto', desconto: '15,00' };
    expect(rascunhosAposCarga(digitando, { ...ordemA, laudo_tecnico: null, desconto: 25 })).toBe(digitando);
  });

  it('let an untouched discount follow the stored one, so a later save cannot put back an older discount', () => {
    const aberto = rascunhosAposCarga(RASCUNHOS_VAZIOS, ordemA);
    const comLaudo = { ...aberto, laudo: 'em edição' };
    expect(rascunhosAposCarga(comLaudo, { ...ordemA, desconto: '25.5' })).toEqual({
      ...comLaudo,
      desconto: '25,50',
      descontoBase: '25,50',
    });
  });

  it('follow the stored discount again once a typed one was saved', () => {
    const salvo = { ...rascunhosAposCarga(RASCUNHOS_VAZIOS, ordemA), desconto: '15,00' };
    const recarregado = rascunhosAposCarga(salvo, { ...ordemA, desconto: 15 });
    expect(recarregado.descontoBase).toBe('15,00');
    expect(rascunhosAposCarga(recarregado, { ...ordemA, desconto: 5 }).desconto).toBe('5,00');
  });

  it('take the discount a delivery on this page wrote, even over a typed one', () => {
    const digitando = { ...rascunhosAposCarga(RASCUNHOS_VAZIOS, ordemA), desconto: '99,00' };
    const entregue = rascunhosAposEntrega(digitando, 5);
    expect(entregue.desconto).toBe('5,00');
    // the reload that follows keeps it
    expect(rascunhosAposCarga(entregue, { ...ordemA, desconto: 5 })).toBe(entregue);
  });

  it('re-initialise when another order is opened', () => {
    const digitando = { ...rascunhosAposCarga(RASCUNHOS_VAZIOS, ordemA), laudo: 'x' };
    expect(rascunhosAposCarga(digitando, { id: 'c', laudo_tecnico: 'outro', desconto: 0 })).toMatchObject({
      laudo: 'outro',
      ordemId: 'c',
    });
  });
});
