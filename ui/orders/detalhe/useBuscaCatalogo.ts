import { useCallback, useEffect, useRef, useState } from 'react';
import { termoDeBusca } from '../../core/texto';

const ESPERA_MS = 250;

/**
 * A catalogue search that follows a typed text: an empty term reads at once, a term waits 250 ms after
 * typing; only the newest request's answer lands, and a failure shows as nothing found.
 */
export function useBuscaCatalogo<T>(buscar: (termo: string) => Promise<T[]>, texto: string) {
  const [itens, setItens] = useState<T[]>([]);
  const [lido, setLido] = useState(false);
  const ultima = useRef(0);
  const termo = termoDeBusca(texto) ?? '';

  const ler = useCallback(
    (t: string) => {
      const minha = ++ultima.current;
      buscar(t)
        .catch(() => [] as T[])
        .then((linhas) => {
          if (minha !== ultima.current) return;
          setItens(linhas);
          setLido(true);
        });
    },
    [buscar],
  );

  useEffect(() => {
    if (termo === '') {
      ler('');
      return;
    }
    const relogio = window.setTimeout(() => ler(termo), ESPERA_MS);
    return () => window.clearTimeout(relogio);
  }, [termo, ler]);

  const recarregar = useCallback(() => ler(termo), [ler, termo]);
  return { itens, lido, termo, recarregar };
}
