import { backend } from '../../core/backend';
import type { Database } from '../../core/banco.tipos';
import { dados, exigirAlteracao } from '../../core/erros';
import { inserirUmaVez } from '../../core/umaVez';

const consultaEncomendas = (ordemId: string) =>
  backend
    .from('ordem_encomendas')
    .select('id, descricao, fornecedor, custo, previsao, chegou_em')
    .eq('ordem_id', ordemId)
    .order('criado_em', { ascending: true });

export type Encomenda = Awaited<ReturnType<typeof listarEncomendas>>[number];

export async function listarEncomendas(ordemId: string) {
  return dados(consultaEncomendas(ordemId));
}

export interface NovaEncomenda {
  id: string;
  ordemId: string;
  descricao: string;
  fornecedor: string | null;
  centavos: number;
  previsao: string | null;
}

export async function registrarEncomenda(e: NovaEncomenda): Promise<void> {
  const linha = {
    id: e.id,
    ordem_id: e.ordemId,
    descricao: e.descricao,
    fornecedor: e.fornecedor,
    custo: e.centavos / 100,
    previsao: e.previsao,
  };
  // The backend takes `tenant_id` from the order.
  await inserirUmaVez(
    backend.from('ordem_encomendas').insert(linha as Database['public']['Tables']['ordem_encomendas']['Insert']),
  );
}

/** Marks the arrival now, or clears it. */
export async function marcarChegada(id: string, chegou: boolean): Promise<void> {
  await exigirAlteracao(
    backend
      .from('ordem_encomendas')
      .update({ chegou_em: chegou ? new Date().toISOString() : null })
      .eq('id', id)
      .select('id'),
    'a chegada da peça',
  );
}

export async function removerEncomenda(id: string): Promise<void> {
  await dados(backend.from('ordem_encomendas').delete().eq('id', id));
}
