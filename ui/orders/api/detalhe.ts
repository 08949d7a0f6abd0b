import { backend } from '../../core/backend';
import type { ChecklistOrdem, HistoricoOrdem, OrdemDetalhe, PecaOrdem, ServicoOrdem } from '../tipos';
import { dados } from './falha';

// The origin is read through its own column: a hinted self-reference
// (`ordens!ordens_ordem_origem_id_fkey`) resolves to the returns opened from this order instead.
export const COLUNAS_ORDEM =
  '*, cliente:clientes(*), aparelho:aparelhos(*), tecnico:usuarios!ordens_tecnico_id_fkey(id, nome), ' +
  'origem:ordem_origem_id(id, numero)';

export async function carregarOrdem(id: string): Promise<OrdemDetalhe> {
  return (await dados(backend.from('ordens').select(COLUNAS_ORDEM).eq('id', id).single())) as unknown as OrdemDetalhe;
}

export async function carregarServicos(ordemId: string): Promise<ServicoOrdem[]> {
  const linhas = await dados(
    backend
      .from('ordem_servicos')
      .select('id, descricao, preco, servico_id')
      .eq('ordem_id', ordemId)
      .order('criado_em', { ascending: true }),
  );
  return (linhas ?? []) as ServicoOrdem[];
}

export async function carregarPecas(ordemId: string): Promise<PecaOrdem[]> {
  const linhas = await dados(
    backend
      .from('ordem_pecas')
      .select('id, quantidade, preco_unit, peca:pecas(id, nome, sku)')
      .eq('ordem_id', ordemId)
      .order('criado_em', { ascending: true }),
  );
  return (linhas ?? []) as unknown as PecaOrdem[];
}

export async function carregarChecklist(ordemId: string): Promise<ChecklistOrdem[]> {
  const linhas = await dados(
    backend
      .from('ordem_checklist')
      .select('id, item, estado, obs, ordenacao')
      .eq('ordem_id', ordemId)
      .order('ordenacao', { ascending: true }),
  );
  return (linhas ?? []) as ChecklistOrdem[];
}

export async function carregarHistorico(ordemId: string): Promise<HistoricoOrdem[]> {
  const linhas = await dados(
    backend
      .from('ordem_historico')
      .select('id, status_anterior, status_novo, criado_em, usuario:usuarios(nome)')
      .eq('ordem_id', ordemId)
      .order('criado_em', { ascending: true }),
  );
  return (linhas ?? []) as unknown as HistoricoOrdem[];
}

export interface Usuario {
  id: string;
  nome: string;
}

export async function listarUsuarios(): Promise<Usuario[]> {
  const linhas = await dados(backend.from('usuarios').select('id, nome').order('nome'));
  return (linhas ?? []) as Usuario[];
}
