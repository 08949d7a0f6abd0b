import { backend } from '../../core/backend';
import { lerEmPaginas } from '../../core/paginas';
import { juntarPendencias, type OrdemAReceber, type PendenciaLinha, type VendaAReceber } from '../regras/pendencias';

/** Delivered orders and counter sales not yet paid, read together, oldest first. */
export async function pendenciasAReceber(): Promise<PendenciaLinha[]> {
  const [ordens, vendas] = await Promise.all([
    lerEmPaginas((de, ate) =>
      backend
        .from('ordens')
        .select('id, numero, valor_total, data_entrega, forma_pagamento, cliente:clientes(nome, telefone), aparelho:aparelhos(marca, modelo)')
        .not('data_entrega', 'is', null)
        .eq('pago', false)
        .order('data_entrega', { ascending: true })
        .order('id')
        .range(de, ate),
    ),
    lerEmPaginas((de, ate) =>
      backend
        .from('vendas')
        .select('id, numero, total, criado_em, forma_pagamento, cliente:clientes(nome, telefone)')
        .eq('pago', false)
        .is('cancelada_em', null)
        .order('criado_em', { ascending: true })
        .order('id')
        .range(de, ate),
    ),
  ]);
  return juntarPendencias(ordens as OrdemAReceber[], vendas as VendaAReceber[]);
}
