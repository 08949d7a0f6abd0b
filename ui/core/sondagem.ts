export type EstadoServidor = 'checando' | 'no-ar' | 'fora';

/** Is the backend reachable? A success status within the time limit says yes; it never throws. */
export async function sondarServidor(urlBackend: string, chave: string, limiteMs = 6000): Promise<EstadoServidor> {
  const controle = new AbortController();
  const relogio = setTimeout(() => controle.abort(), limiteMs);
  try {
    const resposta = await fetch(`${urlBackend.replace(/\/+$/, '')}/auth/v1/health`, {
      headers: { apikey: chave },
      signal: controle.signal,
    });
    return resposta.ok ? 'no-ar' : 'fora';
  } catch {
    return 'fora';
  } finally {
    clearTimeout(relogio);
  }
}
