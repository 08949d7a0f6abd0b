import { backend } from '../../core/backend';
import { exigirAlteracao } from '../../core/erros';
import { lerEmPaginas } from '../../core/paginas';
import { inserirUmaVez } from '../../core/umaVez';
import type { TipoItem } from '../../core/vocabulario';
import { termoDeBusca } from '../../core/texto';
import type { ItemLido, RegistroItem } from '../regras/item';
import { lojaAtual } from '../../core/loja';

export type FiltroTipo = TipoItem | 'todos';

export interface FiltroItens {
  busca: string;
  tipo: FiltroTipo;
  inativos: boolean;
}

/** The stock page's list, by name, read in pages. */
export async function listarItens({ busca, tipo, inativos }: FiltroItens): Promise<ItemLido[]> {
  const termo = termoDeBusca(busca);
  return lerEmPaginas((de, ate) => {
    let q = backend.from('pecas').select('id, nome, sku, tipo, estoque, estoque_minimo, custo, preco, ativo');
    if (!inativos) q = q.eq('ativo', true);
    if (tipo !== 'todos') q = q.eq('tipo', tipo);
    if (termo) q = q.or(`nome.ilike.%${termo}%,sku.ilike.%${termo}%`);
    return q.order('nome').order('id').range(de, ate);
  });
}

/** A new item, with the id the page made; its initial quantity becomes its first entry in the statement. */
export async function criarItem(id: string, registro: RegistroItem, quantidade: number): Promise<void> {
  const tenant_id = await lojaAtual();
  await inserirUmaVez(backend.from('pecas').insert({ id, ...registro, estoque: quantidade, tenant_id }));
}

export async function editarItem(id: string, registro: RegistroItem): Promise<void> {
  await exigirAlteracao(backend.from('pecas').update(registro).eq('id', id).select('id'), 'o item');
}

export async function mudarSituacaoItem(id: string, ativo: boolean): Promise<void> {
  await exigirAlteracao(backend.from('pecas').update({ ativo }).eq('id', id).select('id'), 'a situação do item');
}
