import { backend } from '../../core/backend';
import { dados } from '../../core/erros';
import type { FormaPagamento } from '../../core/vocabulario';
import { itensParaRegistrar, type LinhaCarrinho } from '../regras/carrinho';

export interface NovaVenda {
  /** Made by the page: the same id sent again answers the sale already registered. */
  id: string;
  carrinho: readonly LinhaCarrinho[];
  /** The applied discount, in cents. */
  descontoCentavos: number;
  forma: FormaPagamento;
  pago: boolean;
}

/** The backend writes the sale, its lines and the stock movements in one go. */
export async function registrarVenda(v: NovaVenda): Promise<{ vendaId: string; numero: number }> {
  const linhas = await dados(
    backend.rpc('registrar_venda', {
      p_itens: itensParaRegistrar(v.carrinho),
      p_desconto: v.descontoCentavos / 100,
      p_forma_pagamento: v.forma,
      p_pago: v.pago,
      p_cliente_id: null,
      p_observacao: null,
      p_id: v.id,
    }),
  );
  const linha = linhas.length === 1 ? linhas[0] : undefined;
  if (!linha?.venda_id || linha.numero === null) throw new Error('O banco não devolveu a venda registrada.');
  return { vendaId: linha.venda_id, numero: linha.numero };
}
