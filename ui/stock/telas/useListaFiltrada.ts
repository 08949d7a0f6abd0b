import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { traduzirErro } from '../../core/erros';
import { marcar, marcarAposPintar } from '../../core/marcas';

const ESPERA = 250;

export interface Marcas {
  /** The read asked (the settled timer fired, or a reload). */
  pedido: string;
  dados: string;
  /** The rows read, painted. */
  lista: string;
}

/**
 * A list read with its filter: at once on opening, then 250 ms after the filter last changed. An answer
 * to a filter already replaced is dropped; a failure keeps the rows and gives the translated error.
 */
export function useListaFiltrada<F, T>(filtro: F, ler: (f: F) => Promise<T[]>, marcas: Marcas) {
  const [linhas, setLinhas] = useState<T[]>([]);
  const [carregou, setCarregou] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const pedido = useRef(0);
  const primeira = useRef(true);

  const carregar = useCallback(
    async (f: F) => {
      const n = ++pedido.current;
      marcar(marcas.pedido);
      try {
        const lidas = await ler(f);
        if (n !== pedido.current) return;
        marcar(marcas.dados);
        setLinhas(lidas);
        setErro(null);
      } catch (e) {
        if (n === pedido.current) setErro(traduzirErro(e));
      } finally {
        if (n === pedido.current) setCarregou(true);
      }
    },
    [ler, marcas],
  );

  useEffect(() => {
    const espera = primeira.current ? 0 : ESPERA;
    primeira.current = false;
    const relogio = setTimeout(() => void carregar(filtro), espera);
    return () => clearTimeout(relogio);
  }, [filtro, carregar]);

  useLayoutEffect(() => marcarAposPintar(marcas.lista), [linhas, marcas]);

  // After a save: at once, with the filter as it stands.
  const recarregar = useCallback(() => void carregar(filtro), [carregar, filtro]);
  return { linhas, carregou, erro, setErro, recarregar };
}
