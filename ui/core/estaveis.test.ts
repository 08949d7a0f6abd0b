import { describe, expect, it } from 'vitest';
import { manterIguais, mesmoValor } from './estaveis';

const linha = (id: string, nome: string, extra: Record<string, unknown> = {}) => ({
  id,
  numero: Number(id),
  cliente: { nome, telefone: '11999990000' },
  aparelho: null as { marca: string } | null,
  ...extra,
});

describe('mesmoValor', () => {
  it.each([
    [1, 1, true],
    ['1', 1, false],
    [null, null, true],
    [null, {}, false],
    [{ a: [1, { b: 2 }] }, { a: [1, { b: 2 }] }, true],
    [{ a: [1, { b: 2 }] }, { a: [1, { b: 3 }] }, false],
    [{ a: 1 }, { a: 1, b: undefined }, false],
    [{ a: 1, b: undefined }, { a: 1, c: undefined }, false],
    [[1, 2], { 0: 1, 1: 2 }, false],
    [[], [], true],
  ])('%j and %j: %s', (a, b, igual) => {
    expect(mesmoValor(a, b)).toBe(igual);
    expect(mesmoValor(b, a)).toBe(igual);
  });
});

describe('manterIguais', () => {
  const anteriores = [linha('1', 'Ana'), linha('2', 'Bia'), linha('3', 'Caio')];
  const copia = () => anteriores.map((l) => structuredClone(l));

  it('gives back the held list when a reload changed nothing', () => {
    expect(manterIguais(anteriores, copia())).toBe(anteriores);
  });

  it.each([
    ['a row changed', (n: ReturnType<typeof copia>) => (n[1]!.cliente.nome = 'Bia Lima'), [true, false, true]],
    ['a nested value appeared', (n: ReturnType<typeof copia>) => (n[2]!.aparelho = { marca: 'Apple' }), [true, true, false]],
    ['a row left', (n: ReturnType<typeof copia>) => n.splice(0, 1), [true, true]],
    ['a row arrived', (n: ReturnType<typeof copia>) => n.push(linha('4', 'Davi')), [true, true, true, false]],
    ['two rows swapped', (n: ReturnType<typeof copia>) => n.reverse(), [true, true, true]],
  ])('%s: a new list, the unchanged rows the objects already held', (_caso, mudar, mantidas) => {
    const novas = copia();
    mudar(novas);
    const resultado = manterIguais(anteriores, novas);
    expect(resultado).not.toBe(anteriores);
    expect(resultado).toEqual(novas);
    expect(resultado.map((r) => anteriores.includes(r))).toEqual(mantidas);
  });
});
