import { describe, expect, it } from 'vitest';
import { filtrarOrdens, ordemParaAbrir } from './busca';

function ordem(numero: number, extra: { nome?: string; telefone?: string; modelo?: string; imei?: string; cor?: string; defeito?: string }) {
  return {
    numero,
    defeito_relatado: extra.defeito ?? 'não liga',
    cliente: extra.nome === undefined ? null : { nome: extra.nome, telefone: extra.telefone ?? null },
    aparelho: { marca: 'Marca', modelo: extra.modelo ?? 'X', cor: extra.cor ?? null, imei: extra.imei ?? null },
  };
}

const ordens = [
  ordem(120, { nome: 'Ana', telefone: '11988887777' }),
  ordem(7, { nome: 'Bruno', telefone: '(11) 91234-5555' }),
  ordem(8, { nome: 'Carla', telefone: '21999990000', modelo: 'Galaxy S12' }),
  ordem(9, { nome: 'Davi', telefone: '21955550000', imei: '356938035643809' }),
  ordem(10, { nome: 'João Pé', telefone: '31900000000', defeito: 'Tela não acende após queda' }),
  ordem(11, {}),
];

describe('search over the board', () => {
  it.each([
    ['', [120, 7, 8, 9, 10, 11]],
    ['   ', [120, 7, 8, 9, 10, 11]],
    // number, phone (masked or not) and a model name holding the digits
    ['12', [120, 7, 8]],
    // two digits never look in the IMEI
    ['38', []],
    ['3569', [9]],
    ['0356', [9]],
    ['joao', [10]],
    ['JOÃO pé', [10]],
    ['apos queda', [10]],
    ['galaxy', [8]],
    ['marca x', [120, 7, 9, 10, 11]],
    ['ninguém', []],
  ])('"%s"', (texto, numeros) => {
    expect(filtrarOrdens(ordens, texto).map((o) => o.numero)).toEqual(numeros);
  });
});

describe('Enter in the search box', () => {
  it.each([
    ['the only visible order', [ordens[2]!], '12', 8],
    ['the order numbered by the digits when several match', ordens.slice(0, 3), '#7', 7],
    ['the number whatever the tab', [], '120', 120],
    ['nothing for a number not loaded', ordens.slice(0, 2), '999', null],
    ['nothing for text without digits', ordens.slice(0, 2), 'ana', null],
    ['nothing for zero', ordens.slice(0, 2), '0', null],
  ])('%s', (_nome, visiveis, texto, esperado) => {
    expect(ordemParaAbrir(visiveis, ordens, texto)?.numero ?? null).toBe(esperado);
  });
});
