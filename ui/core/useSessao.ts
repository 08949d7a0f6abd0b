import { useSyncExternalStore } from 'react';
import { criarSessaoStore, type EstadoSessao } from './sessao';

/** The page's one session store; the backend client loads once the first screen is up. */
export const sessao = criarSessaoStore(() => import('./backend').then((m) => m.backend));

export function useSessao(): EstadoSessao {
  return useSyncExternalStore(sessao.assinar, sessao.obter);
}
