import { useEffect, useLayoutEffect, useRef } from 'react';

/** Window-wide signals from the shell to whatever screen is shown; a screen may ignore them. */
export const EVENTO_ATUALIZAR = 'kelvora:atualizar';
export const EVENTO_BUSCAR = 'kelvora:buscar';
export const EVENTO_IMPRIMIR = 'kelvora:imprimir';

export type EventoJanela = typeof EVENTO_ATUALIZAR | typeof EVENTO_BUSCAR | typeof EVENTO_IMPRIMIR;

export function dispararEvento(nome: EventoJanela): void {
  window.dispatchEvent(new Event(nome));
}

// Requests kept for a screen that is still mounting (loaded or rendered after the navigation).
const pendentes = new Set<EventoJanela>();

/**
 * Dispatches now, and keeps the request until a screen answers it: the one being navigated to may
 * not listen yet, and takes it when it mounts.
 */
export function pedirEvento(nome: EventoJanela): void {
  pendentes.add(nome);
  dispararEvento(nome);
}

/** Answers a window event while the calling screen is shown, and one requested just before it mounted. */
export function useEventoJanela(nome: EventoJanela, aoReceber: () => void): void {
  const atual = useRef(aoReceber);
  // The latest callback, set once React commits: a render may be discarded, so it never writes refs.
  useLayoutEffect(() => {
    atual.current = aoReceber;
  });
  useEffect(() => {
    const ouvinte = () => {
      pendentes.delete(nome);
      atual.current();
    };
    if (pendentes.has(nome)) ouvinte();
    window.addEventListener(nome, ouvinte);
    return () => window.removeEventListener(nome, ouvinte);
  }, [nome]);
}
