/** Polls `condicao` until it gives something other than undefined/false; fails after `ms`. */
export async function esperar<T>(
  descricao: string,
  condicao: () => Promise<T | undefined | false> | T | undefined | false,
  ms = 30_000,
): Promise<T> {
  const limite = Date.now() + ms;
  let ultimoErro: unknown;
  for (;;) {
    try {
      const valor = await condicao();
      if (valor !== undefined && valor !== false) {
        if (process.env.KELVORA_DESKTOP_DEBUG) console.log(`${descricao}: ${ms - (limite - Date.now())} ms`);
        return valor;
      }
    } catch (erro) {
      ultimoErro = erro;
    }
    if (Date.now() > limite) {
      throw new Error(`tempo esgotado esperando: ${descricao}${ultimoErro ? ` (último erro: ${String(ultimoErro)})` : ''}`);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}
