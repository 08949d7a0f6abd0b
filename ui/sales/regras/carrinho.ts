import { centavos, soDigitos } from '../../core/formatacao';

// The cart counts money in whole cents: 3 × R$ 0,10 in floating point is 0.30000000000000004, and the
// backend, which compares exactly, would refuse a discount capped to that.

/** An item as the counter reads it. */
export interface ItemBalcao {
  id: string;
  nome: string;
  sku: string | null;
  tipo: string;
  estoque: number;
  preco: number | string;
}

export interface LinhaCarrinho {
  pecaId: string;
  descricao: string;
  quantidade: number;
  precoCentavos: number;
  /** The balance when the item was first added. */
  estoque: number;
}

/** A money field's digits are the cents typed from the right. */
export function centavosDoCampo(texto: string): number {
  return Number(soDigitos(texto) || 0);
}

export function adicionar(carrinho: readonly LinhaCarrinho[], item: ItemBalcao): LinhaCarrinho[] {
  if (carrinho.some((l) => l.pecaId === item.id)) return mudarQuantidade(carrinho, item.id, 1);
  return [
    ...carrinho,
    { pecaId: item.id, descricao: item.nome, quantidade: 1, precoCentavos: centavos(item.preco), estoque: item.estoque },
  ];
}

/** A line brought to 0 leaves the cart. */
export function mudarQuantidade(carrinho: readonly LinhaCarrinho[], pecaId: string, passo: number): LinhaCarrinho[] {
  return carrinho
    .map((l) => (l.pecaId === pecaId ? { ...l, quantidade: l.quantidade + passo } : l))
    .filter((l) => l.quantidade > 0);
}

export function mudarPreco(carrinho: readonly LinhaCarrinho[], pecaId: string, precoCentavos: number): LinhaCarrinho[] {
  return carrinho.map((l) => (l.pecaId === pecaId ? { ...l, precoCentavos } : l));
}

export function tirar(carrinho: readonly LinhaCarrinho[], pecaId: string): LinhaCarrinho[] {
  return carrinho.filter((l) => l.pecaId !== pecaId);
}

export function totalDaLinha(l: LinhaCarrinho): number {
  return l.quantidade * l.precoCentavos;
}

export function acimaDoEstoque(l: LinhaCarrinho): boolean {
  return l.quantidade > l.estoque;
}

export interface Totais {
  subtotal: number;
  /** The discount typed, capped at the subtotal: what is sent and printed. */
  desconto: number;
  total: number;
}

/** In cents. */
export function totais(carrinho: readonly LinhaCarrinho[], descontoDigitado: number): Totais {
  const subtotal = carrinho.reduce((soma, l) => soma + totalDaLinha(l), 0);
  const desconto = Math.min(descontoDigitado, subtotal);
  return { subtotal, desconto, total: subtotal - desconto };
}

/** The lines as `registrar_venda` takes them, prices in reais. */
export function itensParaRegistrar(carrinho: readonly LinhaCarrinho[]) {
  return carrinho.map((l) => ({ peca_id: l.pecaId, quantidade: l.quantidade, preco_unit: l.precoCentavos / 100 }));
}
