import { describe, expect, it } from 'vitest';
import {
  adicionar,
  centavosDoCampo,
  itensParaRegistrar,
  mudarPreco,
  mudarQuantidade,
  tirar,
  totais,
  type ItemBalcao,
  type LinhaCarrinho,
} from './carrinho';

const item = (id: string, preco: number | string, estoque = 5): ItemBalcao => ({ id, nome: `Item ${id}`, sku: id, tipo: 'produto', estoque, preco });
const linha = (pecaId: string, quantidade: number, precoCentavos: number): LinhaCarrinho => ({
  pecaId,
  descricao: pecaId,
  quantidade,
  precoCentavos,
  estoque: 5,
});

describe('money in cents', () => {
  it.each([
    ['1.234,56', 123456],
    ['0,10', 10],
    ['', 0],
  ])('the field "%s" holds %d cents', (texto, esperado) => expect(centavosDoCampo(texto)).toBe(esperado));

  it.each<[string, LinhaCarrinho[], number, { subtotal: number; desconto: number; total: number }]>([
    ['3 × R$ 0,10 less R$ 1,00 is capped to the exact subtotal', [linha('a', 3, 10)], 100, { subtotal: 30, desconto: 30, total: 0 }],
    ['discount below the subtotal', [linha('a', 2, 1999), linha('b', 1, 1)], 500, { subtotal: 3999, desconto: 500, total: 3499 }],
    ['no discount', [linha('a', 7, 29)], 0, { subtotal: 203, desconto: 0, total: 203 }],
    ['empty cart', [], 1000, { subtotal: 0, desconto: 0, total: 0 }],
    ['a free line', [linha('a', 4, 0)], 0, { subtotal: 0, desconto: 0, total: 0 }],
  ])('%s', (_, carrinho, desconto, esperado) => expect(totais(carrinho, desconto)).toEqual(esperado));

  it('sends prices and the capped discount as reais the backend sums exactly', () => {
    const carrinho = [linha('a', 3, 10)];
    const { desconto } = totais(carrinho, 100);
    expect(desconto / 100).toBe(0.3);
    expect(itensParaRegistrar(carrinho)).toEqual([{ peca_id: 'a', quantidade: 3, preco_unit: 0.1 }]);
  });
});

describe('cart edits', () => {
  it('adds a line once and counts the same item up, in cart order', () => {
    let c = adicionar([], item('a', '19.90', 1));
    c = adicionar(c, item('b', 5));
    c = adicionar(c, item('a', '19.90', 1));
    expect(c).toEqual([
      { pecaId: 'a', descricao: 'Item a', quantidade: 2, precoCentavos: 1990, estoque: 1 },
      { pecaId: 'b', descricao: 'Item b', quantidade: 1, precoCentavos: 500, estoque: 5 },
    ]);
  });

  it('drops a line brought to zero and leaves the others', () => {
    const c = [linha('a', 1, 10), linha('b', 2, 10)];
    expect(mudarQuantidade(c, 'a', -1).map((l) => l.pecaId)).toEqual(['b']);
    expect(mudarQuantidade(c, 'b', -1)[1]!.quantidade).toBe(1);
    expect(tirar(c, 'b').map((l) => l.pecaId)).toEqual(['a']);
    expect(mudarPreco(c, 'a', 0)[0]!.precoCentavos).toBe(0);
  });
});
