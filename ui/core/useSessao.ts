import { useSyncExternalStore } from 'react';
import { clienteCarregado } from './clienteCarregado';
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

/** A session left by an earlier visit: supabase-js keeps it under "sb-<project>-auth-token". */
function haSessaoSalva(): boolean {
  try {
    for (let i = 0; i < localStorage.length; i++) if (localStorage.key(i)?.startsWith('sb-')) return true;
    return false;
  } catch {
    return true; // storage unreadable: let the client decide
  }
}

/**
 * The page's one session store. The backend client (the largest part of the page's code) loads once
 * the first screen is painted, never in its way, and only when there is a session to restore: signed
 * out, the sign-in screen loads it when it sends.
 */
export const sessao = criarSessaoStore(
  () => import('./backend').then((m) => m.backend),
  { haSessaoSalva: () => depoisDoPrimeiroQuadro().then(haSessaoSalva), clienteCarregado },
);

export function useSessao(): EstadoSessao {
  return useSyncExternalStore(sessao.assinar, sessao.obter);
}
