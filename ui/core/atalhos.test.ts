import { describe, expect, it } from 'vitest';
import { acaoDaTecla, acaoDoMenu, teclaSuprimida } from './atalhos';

const tecla = (key: string, mods: Partial<{ ctrlKey: boolean; metaKey: boolean; shiftKey: boolean }> = {}) => ({
  key,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  ...mods,
});

describe('acaoDaTecla', () => {
  it.each([
    [tecla('F2'), false, { tipo: 'ir', rota: '/os/nova' }],
    [tecla('F3'), false, { tipo: 'ir-e-buscar' }],
    [tecla('F4'), false, { tipo: 'ir', rota: '/painel' }],
    [tecla('F5'), false, { tipo: 'evento', nome: 'kelvora:atualizar' }],
    [tecla('F9'), false, { tipo: 'ir', rota: '/financeiro' }],
    [tecla('p', { ctrlKey: true }), false, { tipo: 'evento', nome: 'kelvora:imprimir' }],
    [tecla('P', { ctrlKey: true, shiftKey: true }), false, { tipo: 'evento', nome: 'kelvora:imprimir' }],
    [tecla('p', { metaKey: true }), false, { tipo: 'evento', nome: 'kelvora:imprimir' }],
    // A dialog silences the function keys but not the print shortcut.
    [tecla('p', { ctrlKey: true }), true, { tipo: 'evento', nome: 'kelvora:imprimir' }],
    [tecla('F2'), true, null],
    [tecla('F5'), true, null],
    [tecla('p'), false, null],
    [tecla('F1'), false, null],
    [tecla('Enter'), false, null],
  ])('%j (dialog open: %s)', (t, dialogo, esperado) => expect(acaoDaTecla(t, dialogo)).toEqual(esperado));
});

describe('acaoDoMenu', () => {
  it.each([
    ['nova-os', { tipo: 'ir', rota: '/os/nova' }],
    ['painel', { tipo: 'ir', rota: '/painel' }],
    ['ordens', { tipo: 'ir', rota: '/ordens' }],
    ['financeiro', { tipo: 'ir', rota: '/financeiro' }],
    ['atualizar', { tipo: 'evento', nome: 'kelvora:atualizar' }],
    ['site', { tipo: 'site' }],
    ['sair', null],
    ['toString', null],
    [42, null],
    [null, null],
  ])('%j', (id, esperado) => expect(acaoDoMenu(id, false)).toEqual(esperado));

  it.each([
    ['nova-os', null],
    ['painel', null],
    ['atualizar', null],
    ['site', { tipo: 'site' }],
  ])('%j with a dialog open', (id, esperado) => expect(acaoDoMenu(id, true)).toEqual(esperado));
});

describe('teclaSuprimida inside the host', () => {
  it.each([
    [tecla('F5'), true],
    [tecla('r', { ctrlKey: true }), true],
    [tecla('R', { metaKey: true, shiftKey: true }), true],
    [tecla('f', { ctrlKey: true }), true],
    [tecla('g', { ctrlKey: true }), true],
    [tecla('u', { ctrlKey: true }), true],
    [tecla('+', { ctrlKey: true }), true],
    [tecla('-', { ctrlKey: true }), true],
    [tecla('=', { ctrlKey: true }), true],
    [tecla('0', { ctrlKey: true }), true],
    [tecla('F12'), true],
    [tecla('I', { ctrlKey: true, shiftKey: true }), true],
    [tecla('J', { ctrlKey: true, shiftKey: true }), true],
    [tecla('C', { ctrlKey: true, shiftKey: true }), true],
    [tecla('c', { ctrlKey: true }), false],
    [tecla('v', { ctrlKey: true }), false],
    [tecla('i', { ctrlKey: true }), false],
    [tecla('r'), false],
    [tecla('0'), false],
    [tecla('F2'), false],
    [tecla('p', { ctrlKey: true }), false],
  ])('%j → %s', (t, esperado) => expect(teclaSuprimida(t)).toBe(esperado));
});
