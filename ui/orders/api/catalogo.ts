import { backend } from '../../core/backend';
import { dados } from '../../core/erros';
import { termoDeBusca } from '../../core/texto';

const LIMITE = 8;

const consultaPecas = (termo: string | null) => {
  let q = backend.from('pecas').select('id, nome, sku, estoque, preco').eq('ativo', true);
  if (termo) q = q.ilike('nome', `%${termo}%`);
  return q.order('nome').limit(LIMITE);
};
const consultaServicos = (termo: string | null) => {
  let q = backend.from('servicos_catalogo').select('id, nome, preco_padrao').eq('ativo', true);
  if (termo) q = q.ilike('nome', `%${termo}%`);
  return q.order('nome').limit(LIMITE);
};

export type PecaCatalogo = Awaited<ReturnType<typeof buscarPecas>>[number];
export type ServicoCatalogo = Awaited<ReturnType<typeof buscarServicosCatalogo>>[number];

/** The first 8 active parts by name, matching the typed text anywhere when it has 2+ characters. */
export async function buscarPecas(texto: string) {
  return dados(consultaPecas(termoDeBusca(texto)));
}

/** The first 8 active catalogue services by name, with the same term rule. */
export async function buscarServicosCatalogo(texto: string) {
  return dados(consultaServicos(termoDeBusca(texto)));
}
