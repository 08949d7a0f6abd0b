import { backend } from '../../core/backend';
import { exigirAlteracao } from '../../core/erros';
import type { ResultadoEntrega } from '../tipos';

/** The backend stamps `data_entrega` when the status becomes `entregue`. */
export async function entregarOrdem(id: string, entrega: ResultadoEntrega): Promise<void> {
  await exigirAlteracao(
    backend
      .from('ordens')
      .update({
        status: 'entregue',
        forma_pagamento: entrega.formaPagamento,
        desconto: entrega.desconto,
        pago: entrega.pago,
      })
      .eq('id', id)
      .select('id'),
    'a entrega',
  );
}
