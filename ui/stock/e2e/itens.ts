// Items made straight through the API, as a store that already had them.
import type { Loja } from '../../e2e/loja';

export interface NovoItem {
  nome: string;
  estoque?: number;
  minimo?: number;
  custo?: number;
  preco?: number;
  sku?: string | null;
  tipo?: 'peca' | 'produto';
}

export async function criarItem(loja: Loja, i: NovoItem): Promise<string> {
  const { data, error } = await loja.api
    .from('pecas')
    .insert({
      tenant_id: loja.tenantId,
      nome: i.nome,
      sku: i.sku ?? null,
      tipo: i.tipo ?? 'peca',
      estoque: i.estoque ?? 0,
      estoque_minimo: i.minimo ?? 0,
      custo: i.custo ?? 0,
      preco: i.preco ?? 0,
    })
    .select('id')
    .single();
  if (error) throw new Error(`pecas: ${error.message}`);
  return (data as { id: string }).id;
}

export async function lerItem(loja: Loja, id: string): Promise<{ estoque: number; custo: number; ativo: boolean; nome: string }> {
  const { data, error } = await loja.api.from('pecas').select('estoque, custo, ativo, nome').eq('id', id).single();
  if (error) throw new Error(error.message);
  const d = data as { estoque: number; custo: number | string; ativo: boolean; nome: string };
  return { ...d, custo: Number(d.custo) };
}
