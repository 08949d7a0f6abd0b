import { comoErro, type ErroBackend } from './erros';

/**
 * An insert that carries a page-made id, so it may be sent again after its answer was lost: the
 * primary key refuses the second row, and that refusal means the first one was committed.
 */
export async function inserirUmaVez(pedido: PromiseLike<{ error: ErroBackend | null }>): Promise<void> {
  const { error } = await pedido;
  if (!error) return;
  if (error.code === '23505' && /_pkey\b/.test(error.message)) return;
  throw comoErro(error);
}

/** Whether a failed backend call got an answer (a refusal) or none at all (the network failed). */
export function houveResposta(resposta: { status: number }): boolean {
  return resposta.status > 0;
}

/**
 * The id of a new row the page sends: the same while what is sent is the same (each value compared by
 * identity), so a send whose answer was lost, made again, names the row the first one wrote; a new one
 * as soon as anything changed, since that is another row. Keep one per form (`useState(idDoEnvio)`).
 */
export function idDoEnvio(): (conteudo: readonly unknown[]) => string {
  let ultimo: { conteudo: readonly unknown[]; id: string } | null = null;
  return (conteudo) => {
    const antes = ultimo;
    if (antes?.conteudo.length === conteudo.length && conteudo.every((v, i) => Object.is(v, antes.conteudo[i]))) return antes.id;
    ultimo = { conteudo: [...conteudo], id: crypto.randomUUID() };
    return ultimo.id;
  };
}
