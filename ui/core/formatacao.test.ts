import { describe, expect, it } from 'vitest';
import { formatarMoeda, paraNumero } from './formatacao';

describe('paraNumero', () => {
  it.each([
    [12.5, 12.5],
    ['12.50', 12.5],
    ['', 0],
    ['abc', 0],
    [null, 0],
    [undefined, 0],
    [Number.NaN, 0],
  ])('%j → %j', (entrada, esperado) => expect(paraNumero(entrada)).toBe(esperado));
});

describe('formatarMoeda', () => {
  it.each([
    [0, 'R$ 0,00'],
    [1234.5, 'R$ 1.234,50'],
    ['99.9', 'R$ 99,90'],
    [-5, '-R$ 5,00'],
    [null, 'R$ 0,00'],
  ])('%j → %s', (entrada, esperado) => expect(formatarMoeda(entrada)).toBe(esperado));
});
