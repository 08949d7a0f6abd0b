import { useEffect, useLayoutEffect, useRef } from 'react';

/** Window-wide signals from the shell to whatever screen is shown; a screen may ignore them. */
export const EVENTO_ATUALIZAR = 'kelvora:atualizar';
export const EVENTO_BUSCAR = 'kelvora:buscar';
export const EVENTO_IMPRIMIR = 'kelvora:imprimir';

export type EventoJanela = typeof EVENTO_ATUALIZAR | typeof EVENTO_BUSCAR | typeof EVENTO_IMPRIMIR;

export function dispararEvento(nome: EventoJanela): void {
  window.dispatchEvent(new Event(nome));
}

/** Answers a window event while the calling screen is shown. */
export function useEventoJanela(nome: EventoJanela, aoReceber: () => void): void {
  const atual = useRef(aoReceber);
  // The latest callback, set once React commits: a render may be discarded, so it never writes refs.
  useLayoutEffect(() => {
    atual.current = aoReceber;
  });
  useEffect(() => {
    const ouvinte = () => atual.current();
    window.addEventListener(nome, ouvinte);
    return () => window.removeEventListener(nome, ouvinte);
  }, [nome]);
}
