import { useState } from 'react';

/**
 * A tab's draft of stored values. It starts over only when those values change: the store row is
 * read again on every token refresh and whenever the window comes back, and a re-read with the same
 * values must not wipe what is being typed.
 */
export function useRascunho<T>(armazenado: T): [T, (mudar: (atual: T) => T) => void, () => void] {
  const chave = JSON.stringify(armazenado);
  const [estado, setEstado] = useState({ chave, valor: armazenado });
  const valor = estado.chave === chave ? estado.valor : armazenado;
  const mudar = (f: (atual: T) => T) =>
    setEstado((e) => ({ chave, valor: f(e.chave === chave ? e.valor : armazenado) }));
  // After a save the tab shows what is stored, even when the stored values came out the same.
  const descartar = () => setEstado({ chave: '', valor: armazenado });
  return [valor, mudar, descartar];
}
