import { backend } from '../../core/backend';
import { lerEmPaginas } from '../../core/paginas';
import type { Periodo } from '../../core/periodos';

const COLUNAS =
  'id, numero, subtotal, desconto, total, forma_pagamento, pago, observacao, cancelada_em, cancelada_motivo, criado_em, cliente:clientes ( nome, telefone )';

function consulta(p: Periodo) {
  return backend
    .from('vendas')
    .select(COLUNAS)
    .gte('criado_em', p.de.toISOString())
    .lt('criado_em', p.ate.toISOString())
    .order('criado_em', { ascending: false })
    .order('id');
}

export type VendaCaixa = Awaited<ReturnType<typeof consulta>>['data'] extends (infer L)[] | null ? L : never;

/** Every sale of the period, cancelled ones too, newest first (read in pages: a month can pass the cap). */
export async function vendasDoPeriodo(p: Periodo): Promise<VendaCaixa[]> {
  return lerEmPaginas((de, ate) => consulta(p).range(de, ate));
}
