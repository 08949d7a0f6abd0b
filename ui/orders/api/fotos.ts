import type { QueryData } from '@supabase/supabase-js';
import { backend } from '../../core/backend';
import type { Database } from '../../core/banco.tipos';
import { comoErro, dados } from '../../core/erros';
import type { MomentoFoto } from '../vocabulario';
import { houveResposta } from '../../core/umaVez';

export const BALDE = 'ordem-fotos';
export const VALIDADE_URL_S = 3600;

const consultaFotos = (ordemId: string) =>
  backend.from('ordem_fotos').select('id, url, momento, criado_em').eq('ordem_id', ordemId).order('criado_em', { ascending: true });

export type Foto = QueryData<ReturnType<typeof consultaFotos>>[number] & { endereco: string | null };

/** The order's photos, each with a signed address (one request for all), or none when it gave none. */
export async function listarFotos(ordemId: string): Promise<Foto[]> {
  const linhas = await dados(consultaFotos(ordemId));
  if (linhas.length === 0) return [];
  const { data } = await backend.storage.from(BALDE).createSignedUrls(
    linhas.map((l) => l.url),
    VALIDADE_URL_S,
  );
  const enderecos = new Map((data ?? []).map((d) => [d.path, d.signedUrl || null]));
  return linhas.map((l) => ({ ...l, endereco: enderecos.get(l.url) ?? null }));
}

/**
 * Stores one processed photo: the file, then its row. A refused row takes the file back out; when the
 * row's answer was lost the row may exist, so the file stays rather than leave a row pointing at nothing.
 */
export async function adicionarFoto(foto: { tenantId: string; ordemId: string; momento: MomentoFoto; arquivo: Blob }) {
  const caminho = `${foto.tenantId}/${foto.ordemId}/${crypto.randomUUID()}.jpg`;
  const envio = await backend.storage.from(BALDE).upload(caminho, foto.arquivo, { contentType: foto.arquivo.type });
  if (envio.error) throw envio.error;
  const linha = { ordem_id: foto.ordemId, url: caminho, momento: foto.momento };
  // The backend takes `tenant_id` from the order.
  const resposta = await backend.from('ordem_fotos').insert(linha as Database['public']['Tables']['ordem_fotos']['Insert']);
  if (resposta.error) {
    if (houveResposta(resposta)) await backend.storage.from(BALDE).remove([caminho]);
    throw comoErro(resposta.error);
  }
}

/** The row goes first; the file after it, whatever becomes of that removal. */
export async function apagarFoto(foto: { id: string; url: string }): Promise<void> {
  await dados(backend.from('ordem_fotos').delete().eq('id', foto.id));
  await backend.storage.from(BALDE).remove([foto.url]);
}
