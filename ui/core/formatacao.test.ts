import { describe, expect, it } from 'vitest';
import { centavos, formatarDuracao, formatarMoeda, formatarTelefone, paraNumero } from './formatacao';

describe('paraNumero', () => {
  it.each([
    [12.5, 12.5],
    ['12.50', 12.5],
    ['', 0],
    ['abc', 0],
    [null, 0],
    [undefined, 0],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
  ])('%j → %j', (entrada, esperado) => expect(paraNumero(entrada)).toBe(esperado));
});

describe('formatarMoeda', () => {
  it.each([
    [0, 'R$\u00a00,00'],
    [1234.5, 'R$\u00a01.234,50'],
    ['12.5', 'R$\u00a012,50'],
    ['99.9', 'R$\u00a099,90'],
    [1234567.891, 'R$\u00a01.234.567,89'],
    [-5, '-R$\u00a05,00'],
    [null, 'R$\u00a00,00'],
    ['abc', 'R$\u00a00,00'],
  ])('%j → %s', (entrada, esperado) => expect(formatarMoeda(entrada)).toBe(esperado));
});

describe('formatarTelefone', () => {
  it.each([
    ['11987654321', '(11) 98765-4321'],
    ['1133334444', '(11) 3333-4444'],
    ['(11) 3333-4444', '(11) 3333-4444'],
    ['987654321', '987654321'],
    ['', '—'],
    [null, '—'],
    [undefined, '—'],
  ])('%j → %s', (entrada, esperado) => expect(formatarTelefone(entrada)).toBe(esperado));
});

describe('formatarDuracao', () => {
  it.each([
    [90, '1h 30min'],
    [120, '2h'],
    [60, '1h'],
    [59, '59min'],
    [1, '1min'],
    [0, '—'],
    [-5, '—'],
    [null, '—'],
    [undefined, '—'],
  ])('%j → %s', (entrada, esperado) => expect(formatarDuracao(entrada)).toBe(esperado));
});

describe('centavos', () => {
  it.each([
    [0.1, 10],
    ['19.99', 1999],
    ['0.29', 29],
    ['1.10', 110],
    [null, 0],
    ['abc', 0],
  ])('centavos(%j) = %d', (valor, esperado) => expect(centavos(valor)).toBe(esperado));
});
