import { useCallback, useLayoutEffect, useState, type RefObject } from 'react';
import { useVirtualizer, type VirtualItem } from '@tanstack/react-virtual';

interface Opcoes {
  /** The rows; keyed by id, so a measured height stays with its row when the list is filtered or reordered. */
  linhas: readonly { id: string }[];
  rolagem: RefObject<HTMLElement | null>;
  /** Height of a row before it is measured, in px. */
  estimativa: number;
  /** Space between two rows (a flex gap), in px. */
  vao?: number;
  /** Where the list starts inside the scrolling element (a table's header above its body). */
  inicio?: RefObject<HTMLElement | null>;
}

export interface Janela {
  itens: VirtualItem[];
  /** Space before the first row drawn and after the last, standing for the rows not drawn. */
  antes: number;
  depois: number;
  /** Callback ref for a drawn row, which must carry data-index. */
  medir: (elemento: Element | null) => void;
}

/**
 * Draws only the rows of a long list that can be seen (and a few around them); the others stand as
 * space before and after, so the scroll bar, the layout and the tab order stay those of the whole
 * list. Focusing a row scrolls it into view, which draws its neighbours: Tab walks the whole list.
 */
export function useJanela({ linhas, rolagem, estimativa, vao = 0, inicio }: Opcoes): Janela {
  const chave = useCallback((i: number) => linhas[i]!.id, [linhas]);
  const [margem, setMargem] = useState(0);
  useLayoutEffect(() => {
    const lista = inicio?.current;
    const caixa = rolagem.current;
    if (!lista || !caixa) return;
    setMargem(lista.getBoundingClientRect().top - caixa.getBoundingClientRect().top + caixa.scrollTop);
  }, [inicio, rolagem]);

  // The page is not built with the React Compiler; the virtualizer re-renders this hook on every
  // change, and its measureElement handed to memoised rows is one bound method for the list's life.
  // oxlint-disable-next-line react/incompatible-library
  const janela = useVirtualizer({
    count: linhas.length,
    getScrollElement: () => rolagem.current,
    estimateSize: () => estimativa,
    getItemKey: chave,
    gap: vao,
    scrollMargin: margem,
    overscan: 8,
    // React 19 warns about flushSync from a scroll handler; a frame's delay on scroll is not seen.
    useFlushSync: false,
  });
  const itens = janela.getVirtualItems();
  const primeiro = itens[0];
  const ultimo = itens.at(-1);
  const antes = primeiro ? primeiro.start - margem : 0;
  const depois = ultimo ? Math.max(janela.getTotalSize() - (ultimo.end - margem), 0) : 0;
  return { itens, antes, depois, medir: janela.measureElement };
}
