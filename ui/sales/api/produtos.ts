import { backend } from '../../core/backend';
import { dados } from '../../core/erros';
import { termoDeBusca } from '../../core/texto';
import type { ItemBalcao } from '../regras/carrinho';

const COLUNAS = 'id, nome, sku, tipo, estoque, preco';
/** Rows the counter search lists at most. */
const LINHAS_BUSCA = 12;

/** Active items of both kinds by name, those whose name or code holds the text when it is long enough. */
export async function buscarProdutos(texto: string): Promise<ItemBalcao[]> {
  const termo = termoDeBusca(texto);
  let pedido = backend.from('pecas').select(COLUNAS).eq('ativo', true);
  if (termo) pedido = pedido.or(`nome.ilike.%${termo}%,sku.ilike.%${termo}%`);
  return dados(pedido.order('nome').order('id').limit(LINHAS_BUSCA));
}

/** The active item whose code is exactly this text (case counts), or null. */
export async function produtoPorCodigo(codigo: string): Promise<ItemBalcao | null> {
  return dados(backend.from('pecas').select(COLUNAS).eq('sku', codigo.trim()).eq('ativo', true).limit(1).maybeSingle());
}
