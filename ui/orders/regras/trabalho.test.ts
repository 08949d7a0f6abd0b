import { describe, expect, it } from 'vitest';
import { situacaoEncomenda } from './encomendas';
import { lerQuantidade, lerValor, valorParaCampo } from './valores';

describe('typed price in cents', () => {
  it.each([
    ['12,50', 1250],
    ['12.5', 1250],
    ['12', 1200],
    [' 0,05 ', 5],
    [',5', 50],
    ['', 0],
    ['9999999,99', 999_999_999],
    ['abc', null],
    ['-1', null],
    ['1.234,56', null],
    ['1.234', null],
    ['12,5,0', null],
    ['.', null],
    ['10000000', null],
  ])('%j → %j', (texto, centavos) => expect(lerValor(texto)).toBe(centavos));

  it('fills the field from a catalogue price the way it reads back', () => {
    for (const preco of [45, '45.5', '0.1', 1234.56]) expect(lerValor(valorParaCampo(preco))).toBe(Math.round(Number(preco) * 100));
    expect(valorParaCampo('89.90')).toBe('89,90');
  });
});

describe('quantity', () => {
  const peloMenos = { erro: 'A quantidade tem que ser pelo menos 1' };
  const inteiro = { erro: 'A quantidade tem que ser um número inteiro até 9999' };
  it.each([
    ['1', { quantidade: 1 }],
    [' 12 ', { quantidade: 12 }],
    ['9999', { quantidade: 9999 }],
    ['0', peloMenos],
    ['-3', peloMenos],
    ['', peloMenos],
    ['10000', inteiro],
    ['1,5', inteiro],
    ['2.0', inteiro],
    ['abc', inteiro],
  ])('%j → %j', (texto, resultado) => expect(lerQuantidade(texto)).toEqual(resultado));
});

describe('supplier order line', () => {
  const hoje = '2025-06-10';
  const base = { fornecedor: null, previsao: null, chegou_em: null };
  it.each([
    [{}, 'sem prazo combinado', false],
    [{ fornecedor: 'Distribuidora X' }, 'Distribuidora X · sem prazo combinado', false],
    [{ previsao: '2025-06-10' }, 'prevista para 10/06/2025', false],
    [{ previsao: '2025-06-09' }, 'prometida para 09/06/2025 · atrasada', true],
    [{ previsao: '2025-06-09', chegou_em: '2025-06-10T15:00:00' }, 'chegou em 10/06/2025', false],
  ])('%j → %j', (mudanca, texto, atrasada) => {
    expect(situacaoEncomenda({ ...base, ...mudanca }, hoje)).toEqual({ texto, atrasada });
  });
});
