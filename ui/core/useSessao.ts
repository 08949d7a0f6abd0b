import { useSyncExternalStore } from 'react';
import { criarSessaoStore, type EstadoSessao } from './sessao';

/** Resolves once the page has painted a frame (or soon, where frames wait: a hidden tab). */
function depoisDoPrimeiroQuadro(): Promise<void> {
  return new Promise((pronto) => {
    const relogio = setTimeout(pronto, 200);
    requestAnimationFrame(() =>
      setTimeout(() => {
        clearTimeout(relogio);
        pronto();
      }, 0),
    );
  });
}

/**
 * The page's one session store. The backend client (the largest part of the page's code) loads once
 * the first screen is painted, never in its way.
 */
export const sessao = criarSessaoStore(() =>
  depoisDoPrimeiroQuadro()
    .then(() => import('./backend'))
    .then((m) => m.backend),
);

export function useSessao(): EstadoSessao {
  return useSyncExternalStore(sessao.assinar, sessao.obter);
}
