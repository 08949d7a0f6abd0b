import { backend } from './backend';
import { exigirAlteracao } from './erros';
import type { FormaPagamento } from './vocabulario';

/** Something owed: a delivered order or a counter sale not yet paid. */
export interface Pendencia {
  id: string;
  origem: 'os' | 'venda';
  forma?: FormaPagamento | null;
}

/** Marks it paid; the method is written only when one is given. */
export async function marcarRecebido(pendencia: Pick<Pendencia, 'id' | 'origem'>, forma: FormaPagamento | null): Promise<void> {
  const mudanca = forma ? { pago: true, forma_pagamento: forma } : { pago: true };
  if (pendencia.origem === 'venda') {
    await exigirAlteracao(backend.from('vendas').update(mudanca).eq('id', pendencia.id).select('id'), 'o recebimento da venda');
  } else {
    await exigirAlteracao(backend.from('ordens').update(mudanca).eq('id', pendencia.id).select('id'), 'o recebimento');
  }
}
