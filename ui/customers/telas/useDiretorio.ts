import { useCallback, useEffect, useRef, useState } from 'react';
import { traduzirErro } from '../../core/erros';
import { listarClientes, type ClienteDiretorio, type FiltroClientes } from '../api/listarClientes';

/** Typing settles this long before the directory is asked again. */
export const ESPERA_BUSCA_MS = 250;

export interface Diretorio {
  linhas: ClienteDiretorio[];
  carregou: boolean;
  erro: string | null;
  /** Asks again at once (after a save). */
  recarregar: () => void;
}

/**
 * The directory for a text and a filter: one read per settled change, 250 ms after the last. An answer
 * for a text or filter that has changed since is dropped (a slow early answer must not overwrite a later
 * one). A failure keeps the rows shown and says why.
 */
export function useDiretorio(busca: string, filtro: FiltroClientes): Diretorio {
  const [linhas, setLinhas] = useState<ClienteDiretorio[]>([]);
  const [carregou, setCarregou] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const pedido = useRef(0);

  const carregar = useCallback((texto: string, f: FiltroClientes) => {
    const meu = ++pedido.current;
    listarClientes(texto, f).then(
      (lidas) => {
        if (meu !== pedido.current) return;
        setLinhas(lidas);
        setErro(null);
        setCarregou(true);
      },
      (e: unknown) => {
        if (meu !== pedido.current) return;
        setErro(traduzirErro(e));
        setCarregou(true);
      },
    );
  }, []);

  useEffect(() => {
    // Whatever is in flight answers for the text before this change.
    pedido.current++;
    const relogio = setTimeout(() => carregar(busca, filtro), ESPERA_BUSCA_MS);
    return () => clearTimeout(relogio);
  }, [busca, filtro, carregar]);

  const recarregar = useCallback(() => carregar(busca, filtro), [carregar, busca, filtro]);
  return { linhas, carregou, erro, recarregar };
}
