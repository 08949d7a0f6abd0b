import { describe, expect, it } from 'vitest';
import { numeracaoDoPadrao, padraoPorExtenso, passosDoPadrao, tocarPonto } from './senha';

describe('pattern lock', () => {
  it.each([
    ['0-4-8-5', [0, 4, 8, 5]],
    ['', []],
    [null, []],
    // pieces that are not whole numbers, out of range or repeated are ignored
    ['2-x-1.5-9-2-6', [2, 6]],
  ])('reads %j', (valor, passos) => {
    expect(passosDoPadrao(valor)).toEqual(passos);
  });

  it('numbers each used dot by its place in the drawing and leaves the others empty', () => {
    expect(numeracaoDoPadrao([6, 3, 0, 1])).toEqual([3, 4, null, 2, null, null, 1, null, null]);
  });

  it('is written for people as the dots 1 to 9 joined by arrows', () => {
    expect(padraoPorExtenso('0-4-8-5')).toBe('padrão 1→5→9→6');
  });

  it.each([
    ['appends a new dot', [0, 1], 5, [0, 1, 5]],
    ['pressing the last dot removes it', [0, 1, 5], 5, [0, 1]],
    ['pressing an earlier dot does nothing', [0, 1, 5], 1, [0, 1, 5]],
    ['starts a drawing', [], 4, [4]],
  ])('%s', (_nome, passos, ponto, esperado) => {
    expect(tocarPonto(passos, ponto)).toEqual(esperado);
  });
});
