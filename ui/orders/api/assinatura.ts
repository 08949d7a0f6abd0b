import { backend } from '../../core/backend';
import { comoErro, exigirAlteracao } from '../../core/erros';
import { BALDE, VALIDADE_URL_S } from './fotos';
import { houveResposta } from '../../core/umaVez';

/** Another station signed or removed the signature after this page read it. */
export class AssinaturaMudou extends Error {
  constructor() {
    super('A assinatura desta OS mudou em outro computador. Confira antes de assinar.');
  }
}

export async function urlAssinatura(caminho: string): Promise<string | null> {
  const { data } = await backend.storage.from(BALDE).createSignedUrl(caminho, VALIDADE_URL_S);
  return data?.signedUrl ?? null;
}

/**
 * A guarded update changed no row: either the signature is no longer the one this page showed, or
 * the row is out of reach, which the write check words.
 */
async function explicarNenhumaLinha(ordemId: string, esperado: string | null, assunto: string): Promise<void> {
  const { data } = await backend.from('ordens').select('assinatura_url').eq('id', ordemId).maybeSingle();
  if (data && data.assinatura_url !== esperado) throw new AssinaturaMudou();
  await exigirAlteracao(Promise.resolve({ data: [], error: null }), assunto);
}

/**
 * Saves a signature only while the order has none, so two stations never overwrite each other. The
 * new file is taken back out when the backend refused; with no answer the order may point at it.
 */
export async function gravarAssinatura(a: { tenantId: string; ordemId: string; png: Blob; nome: string | null }) {
  const caminho = `${a.tenantId}/${a.ordemId}/assinatura-${Date.now()}.png`;
  const envio = await backend.storage.from(BALDE).upload(caminho, a.png, { contentType: 'image/png' });
  if (envio.error) throw envio.error;
  const resposta = await backend
    .from('ordens')
    .update({ assinatura_url: caminho, assinado_em: new Date().toISOString(), assinado_nome: a.nome })
    .eq('id', a.ordemId)
    .is('assinatura_url', null)
    .select('id');
  if (resposta.error && !houveResposta(resposta)) throw comoErro(resposta.error);
  if (resposta.error || resposta.data.length === 0) {
    await backend.storage.from(BALDE).remove([caminho]);
    if (resposta.error) throw comoErro(resposta.error);
    await explicarNenhumaLinha(a.ordemId, null, 'a assinatura');
  }
}

/** Removes the signature only if it is still the one shown; then its file, whatever that answers. */
export async function removerAssinatura(ordemId: string, caminho: string): Promise<void> {
  const { data, error } = await backend
    .from('ordens')
    .update({ assinatura_url: null, assinado_em: null, assinado_nome: null })
    .eq('id', ordemId)
    .eq('assinatura_url', caminho)
    .select('id');
  if (error) throw comoErro(error);
  if (data.length === 0) return explicarNenhumaLinha(ordemId, caminho, 'a remoção da assinatura');
  await backend.storage.from(BALDE).remove([caminho]);
}
