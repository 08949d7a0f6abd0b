import { describe, expect, it } from 'vitest';
import { lerMoeda, mascaraCnpj, mascaraCpf, mascaraMoeda, mascaraTelefone, moedaParaCampo } from './mascaras';

/** Types `digitos` one at a time into a field rewritten by `mascara`, returning what it shows after each. */
function digitar(mascara: (t: string) => string, digitos: string, inicial = ''): string[] {
  const vistos: string[] = [];
  let campo = inicial;
  for (const d of digitos) {
    campo = mascara(campo + d);
    vistos.push(campo);
  }
  return vistos;
}

describe('masks as typed digit by digit', () => {
  it('telefone', () => {
    expect(digitar(mascaraTelefone, '119876543210')).toEqual([
      '1', '11', '(11) 9', '(11) 98', '(11) 987', '(11) 9876', '(11) 9876-5', '(11) 9876-54',
      '(11) 9876-543', '(11) 9876-5432', '(11) 98765-4321', '(11) 98765-4321',
    ]);
  });
  it('cpf', () => {
    expect(digitar(mascaraCpf, '123456789012')).toEqual([
      '1', '12', '123', '123.4', '123.45', '123.456', '123.456.7', '123.456.78', '123.456.789',
      '123.456.789-0', '123.456.789-01', '123.456.789-01',
    ]);
  });
  it('cnpj', () => {
    expect(digitar(mascaraCnpj, '123456780001901')).toEqual([
      '1', '12', '12.3', '12.34', '12.345', '12.345.6', '12.345.67', '12.345.678', '12.345.678/0',
      '12.345.678/00', '12.345.678/000', '12.345.678/0001', '12.345.678/0001-9', '12.345.678/0001-90',
      '12.345.678/0001-90',
    ]);
  });
  it('moeda, cents from the right, a tenth digit dropped', () => {
    expect(digitar(mascaraMoeda, '1234567890')).toEqual([
      '0,01', '0,12', '1,23', '12,34', '123,45', '1.234,56', '12.345,67', '123.456,78', '1.234.567,89',
      '1.234.567,89',
    ]);
    expect(digitar(mascaraMoeda, '5', '0,00')).toEqual(['0,05']);
  });
  it.each([
    [mascaraTelefone, '', ''],
    [mascaraTelefone, '(11) 9876-', '(11) 9876'],
    [mascaraMoeda, '', '0,00'],
    [mascaraMoeda, '0,1', '0,01'],
    [mascaraMoeda, 'abc', '0,00'],
    [mascaraCpf, '123.456.789-0', '123.456.789-0'],
  ])('rewriting the whole field: %#', (mascara, entrada, esperado) => expect(mascara(entrada)).toBe(esperado));
});

describe('lerMoeda and moedaParaCampo', () => {
  it.each([
    ['1.234,56', 1234.56],
    ['0,05', 0.05],
    ['', 0],
    [null, 0],
  ])('lerMoeda(%j) → %j', (entrada, esperado) => expect(lerMoeda(entrada)).toBe(esperado));

  it.each([
    [12.5, '12,50'],
    ['1234.5', '1.234,50'],
    [0.1 + 0.2, '0,30'],
    [0, ''],
    ['0', ''],
    ['abc', ''],
    ['', ''],
    [null, ''],
    [Number.NaN, ''],
  ])('moedaParaCampo(%j) → %j', (entrada, esperado) => expect(moedaParaCampo(entrada)).toBe(esperado));

  it('a field value reads back to the same amount', () => {
    for (const v of [0.01, 12.5, 999.99, 9999999.99]) expect(lerMoeda(moedaParaCampo(v))).toBe(v);
  });
});
