import { describe, expect, it } from 'vitest';
import { linhaAssinatura, pontoNoPad } from './assinatura';
import { tamanhoDaFoto } from './fotos';

describe('stored photo size', () => {
  it.each([
    [4000, 3000, 1600, 1200],
    [3000, 4000, 1200, 1600],
    [800, 600, 800, 600],
    [1600, 1600, 1600, 1600],
    [3001, 1000, 1600, 533],
    [20000, 10, 1600, 1],
  ])('%i × %i → %i × %i', (l, a, largura, altura) => expect(tamanhoDaFoto(l, a)).toEqual({ largura, altura }));
});

describe('signature pad', () => {
  it.each([
    [[0, 0, 320, 100], { x: 0, y: 0 }],
    [[320, 100, 320, 100], { x: 640, y: 200 }],
    [[160, 40, 320, 160], { x: 320, y: 50 }],
    [[100, 100, 1280, 160], { x: 50, y: 125 }],
    [[10, 10, 0, 0], { x: 0, y: 0 }],
  ])('%j → %j', ([x, y, l, a], ponto) => expect(pontoNoPad(x!, y!, l!, a!)).toEqual(ponto));
});

describe('signature line', () => {
  it.each([
    ['Maria da Silva', '2025-03-05T14:30:00', 'Assinado por Maria da Silva em 05/03/2025 às 14:30.'],
    [null, '2025-03-05T14:30:00', 'Assinado por cliente em 05/03/2025 às 14:30.'],
    ['', null, 'Assinado por cliente.'],
  ])('%j, %j', (nome, em, linha) => expect(linhaAssinatura(nome, em)).toBe(linha));
});
