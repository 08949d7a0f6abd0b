import { useSyncExternalStore } from 'react';
import { backend } from './backend';
import { criarSessaoStore, type EstadoSessao } from './sessao';

/** The page's one session store. */
export const sessao = criarSessaoStore(backend);

export function useSessao(): EstadoSessao {
  return useSyncExternalStore(sessao.assinar, sessao.obter);
}
