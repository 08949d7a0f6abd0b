import { dados, type ErroBackend } from './erros';

/**
 * Rows a hosted project answers per request at most (its "max rows", 1,000 by default); the local
 * server applies the same cap (KELVORA_MAX_ROWS). A read asking for more gets a silently short list.
 */
export const LINHAS_POR_PAGINA = 1000;

/** Past this many pages a list is not a screen's list any more: the read stops with an error. */
export const MAXIMO_PAGINAS = 200;

type Pagina<T> = PromiseLike<{ data: T[]; error: null } | { data: null; error: ErroBackend }>;

/**
 * Reads a whole list one page at a time, `pagina(de, ate)` asking for rows de..ate inclusive (as
 * `.range()` does) in an order that ends in `id`, so that pages neither overlap nor skip. Stops at the
 * first short page. A failed page fails the whole read: no partial list passes for the complete one.
 * A row already read (moved forward by a change between two pages) is kept once.
 */
export async function lerEmPaginas<T extends { id: unknown }>(
  pagina: (de: number, ate: number) => Pagina<T>,
  tamanho: number = LINHAS_POR_PAGINA,
): Promise<T[]> {
  const linhas: T[] = [];
  const vistos = new Set<unknown>();
  for (let n = 0; n < MAXIMO_PAGINAS; n++) {
    const de = n * tamanho;
    const lidas = await dados(pagina(de, de + tamanho - 1));
    for (const linha of lidas) {
      if (vistos.has(linha.id)) continue;
      vistos.add(linha.id);
      linhas.push(linha);
    }
    if (lidas.length < tamanho) return linhas;
  }
  throw new Error(`A lista passou de ${MAXIMO_PAGINAS * tamanho} linhas; a leitura parou.`);
}
