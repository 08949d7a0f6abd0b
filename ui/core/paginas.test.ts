import { describe, expect, it } from 'vitest';
import { lerEmPaginas, MAXIMO_PAGINAS } from './paginas';

interface Linha {
  id: number;
}

const linhas = (n: number): Linha[] => Array.from({ length: n }, (_, i) => ({ id: i + 1 }));

/** A table read as the backend answers `.range(de, ate)`, at most `cap` rows per request. */
function fonte(tabela: Linha[], { cap = 1000, falhaNaPagina = -1 } = {}) {
  const pedidos: [number, number][] = [];
  const pagina = (de: number, ate: number) => {
    pedidos.push([de, ate]);
    if (pedidos.length - 1 === falhaNaPagina) {
      return Promise.resolve({ data: null, error: { message: 'canceling statement due to statement timeout' } });
    }
    return Promise.resolve({ data: tabela.slice(de, Math.min(ate + 1, de + cap)), error: null });
  };
  return { pagina, pedidos };
}

describe('paged reader', () => {
  it.each([
    ['no rows', 0, [[0, 999]]],
    ['one short page', 999, [[0, 999]]],
    ['exactly one full page', 1000, [[0, 999], [1000, 1999]]],
    ['one row past a full page', 1001, [[0, 999], [1000, 1999]]],
    ['two full pages and a bit', 2500, [[0, 999], [1000, 1999], [2000, 2999]]],
  ])('%s: every row once, in order, asking page after page', async (_caso, n, esperados) => {
    const { pagina, pedidos } = fonte(linhas(n));
    const lidas = await lerEmPaginas(pagina);
    expect(lidas.map((l) => l.id)).toEqual(linhas(n).map((l) => l.id));
    expect(pedidos).toEqual(esperados);
  });

  it.each([
    ['the first page', 0],
    ['a page midway', 1],
    ['the last, short page', 2],
  ])('fails whole when %s fails: the rows before it are not handed out', async (_caso, falha) => {
    const { pagina } = fonte(linhas(2500), { falhaNaPagina: falha });
    await expect(lerEmPaginas(pagina)).rejects.toThrow('statement timeout');
  });

  it('keeps a row once when a change between two pages moves it into the next one', async () => {
    const tabela = linhas(1500);
    let primeira = true;
    const lidas = await lerEmPaginas((de, ate) => {
      const pagina = tabela.slice(de, ate + 1);
      // after the first page a new row sorts before the rest: row 1000 is now the 1001st
      if (primeira) tabela.unshift({ id: 0 });
      primeira = false;
      return Promise.resolve({ data: pagina, error: null });
    });
    expect(lidas).toHaveLength(1500);
    expect(new Set(lidas.map((l) => l.id)).size).toBe(1500);
  });

  it('stops with an error instead of reading without end', async () => {
    let pedidos = 0;
    const semFim = (de: number) => {
      pedidos += 1;
      return Promise.resolve({ data: linhas(10).map((l) => ({ id: l.id + de })), error: null });
    };
    await expect(lerEmPaginas(semFim, 10)).rejects.toThrow(/passou de/);
    expect(pedidos).toBe(MAXIMO_PAGINAS);
  });
});
