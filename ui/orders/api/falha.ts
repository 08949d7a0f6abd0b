interface ErroDoBackend {
  message: string;
  code?: string;
  details?: string | null;
  hint?: string | null;
}

/** supabase-js answers errors as plain objects; screens want something they can throw and translate. */
export function comoErro(erro: ErroDoBackend): Error {
  return Object.assign(new Error(erro.message), erro);
}

/** Unwraps `{data, error}`: the backend's message is raised as it came. */
export async function dados<T>(pedido: PromiseLike<{ data: T | null; error: ErroDoBackend | null }>): Promise<T> {
  const { data, error } = await pedido;
  if (error) throw comoErro(error);
  return data as T;
}

/** The error's own message as the backend gave it, or the screen's fallback when it has none. */
export function mensagemDoErro(e: unknown, padrao: string): string {
  const m = e && typeof e === 'object' && 'message' in e ? String((e as { message: unknown }).message) : '';
  return m || padrao;
}
