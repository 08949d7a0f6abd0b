import type { QueryData } from '@supabase/supabase-js';
import { backend } from '../../core/backend';
import { dados } from '../../core/erros';

// The origin is read through its own column: a hinted self-reference never gives the parent
// (`ordens!ordem_origem_id` gives the returns opened from this order; by the constraint's name, nothing).
export const COLUNAS_ORDEM =
  '*, cliente:clientes(*), aparelho:aparelhos(*), tecnico:usuarios!ordens_tecnico_id_fkey(id, nome), origem:ordem_origem_id(id, numero)';

const consultaOrdem = (id: string) => backend.from('ordens').select(COLUNAS_ORDEM).eq('id', id).single();
const consultaServicos = (ordemId: string) =>
  backend
    .from('ordem_servicos')
    .select('id, descricao, preco, servico_id')
    .eq('ordem_id', ordemId)
    .order('criado_em', { ascending: true });
const consultaPecas = (ordemId: string) =>
  backend
    .from('ordem_pecas')
    .select('id, quantidade, preco_unit, peca:pecas(id, nome, sku)')
    .eq('ordem_id', ordemId)
    .order('criado_em', { ascending: true });
const consultaChecklist = (ordemId: string) =>
  backend
    .from('ordem_checklist')
    .select('id, item, estado, obs, ordenacao')
    .eq('ordem_id', ordemId)
    .order('ordenacao', { ascending: true });
const consultaHistorico = (ordemId: string) =>
  backend
    .from('ordem_historico')
    .select('id, status_anterior, status_novo, criado_em, usuario:usuarios(nome)')
    .eq('ordem_id', ordemId)
    .order('criado_em', { ascending: true });
const consultaUsuarios = () => backend.from('usuarios').select('id, nome, ativo').order('nome');

/** The order as the detail page reads it. */
export type OrdemDetalhe = QueryData<ReturnType<typeof consultaOrdem>>;
export type ServicoOrdem = QueryData<ReturnType<typeof consultaServicos>>[number];
export type PecaOrdem = QueryData<ReturnType<typeof consultaPecas>>[number];
export type ChecklistOrdem = QueryData<ReturnType<typeof consultaChecklist>>[number];
export type HistoricoOrdem = QueryData<ReturnType<typeof consultaHistorico>>[number];
export type Usuario = QueryData<ReturnType<typeof consultaUsuarios>>[number];

export async function carregarOrdem(id: string): Promise<OrdemDetalhe> {
  return dados(consultaOrdem(id));
}

export async function carregarServicos(ordemId: string): Promise<ServicoOrdem[]> {
  return dados(consultaServicos(ordemId));
}

export async function carregarPecas(ordemId: string): Promise<PecaOrdem[]> {
  return dados(consultaPecas(ordemId));
}

export async function carregarChecklist(ordemId: string): Promise<ChecklistOrdem[]> {
  return dados(consultaChecklist(ordemId));
}

export async function carregarHistorico(ordemId: string): Promise<HistoricoOrdem[]> {
  return dados(consultaHistorico(ordemId));
}

export async function listarUsuarios(): Promise<Usuario[]> {
  return dados(consultaUsuarios());
}
