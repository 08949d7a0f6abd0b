import { useEffect, useRef, useState } from 'react';
import { buscarProdutos } from '../api/produtos';
import type { ListaBusca } from '../regras/bipe';

/** A pause in typing this long starts a search. */
const ESPERA_MS = 200;

/**
 * The counter's product list for the search text, searched after each pause while `ativa`. Answers
 * can overlap: each search takes a number, and only the newest one's answer lands.
 */
export function useBuscaBalcao(texto: string, ativa: boolean) {
  const [lista, setLista] = useState<ListaBusca>({ texto: '', linhas: [] });
  const numero = useRef(0);

  useEffect(() => {
    if (!ativa) return;
    const relogio = window.setTimeout(() => {
      const meu = ++numero.current;
      buscarProdutos(texto).then(
        (linhas) => {
          if (meu === numero.current) setLista({ texto, linhas });
        },
        () => {
          if (meu === numero.current) setLista({ texto, linhas: [] });
        },
      );
    }, ESPERA_MS);
    return () => window.clearTimeout(relogio);
  }, [texto, ativa]);

  /** Shows a list now (a scan found nothing), ahead of any search still on its way. */
  function mostrar(nova: ListaBusca) {
    numero.current++;
    setLista(nova);
  }

  return { lista, mostrar };
}
