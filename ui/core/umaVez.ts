import { comoErro, type ErroBackend } from '../../core/erros';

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
