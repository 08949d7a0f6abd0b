import { describe, expect, it } from 'vitest';
import { decidirBipe, type ListaBusca } from './bipe';
import type { ItemBalcao } from './carrinho';

const capa: ItemBalcao = { id: 'capa', nome: 'Capa', sku: '789100', tipo: 'produto', estoque: 3, preco: 30 };
const cabo: ItemBalcao = { id: 'cabo', nome: 'Cabo USB', sku: '789200', tipo: 'produto', estoque: 3, preco: 20 };
const lista = (texto: string, ...linhas: ItemBalcao[]): ListaBusca => ({ texto, linhas });

describe('Enter in the search field', () => {
  it.each<[string, string, ItemBalcao | null, ListaBusca | null, ReturnType<typeof decidirBipe>]>([
    ['the exact code wins over the list', '789200', cabo, lista('789200', capa), { acao: 'adicionar', item: cabo }],
    ['a name adds the first row of its own list', 'cabo', null, lista('cabo', cabo, capa), { acao: 'adicionar', item: cabo }],
    ['the list is for the same text when cleaned alike', 'cabo', null, lista(' cabo, ', cabo), { acao: 'adicionar', item: cabo }],
    ['a list left from other text is never used', '000999', null, lista('', capa, cabo), { acao: 'buscar' }],
    ['no list yet: search first', 'cabo', null, null, { acao: 'buscar' }],
    ['its own list is empty: nothing found', '000999', null, lista('000999'), { acao: 'nada' }],
  ])('%s', (_, codigo, exato, l, esperado) => expect(decidirBipe(codigo, exato, l)).toEqual(esperado));
});
