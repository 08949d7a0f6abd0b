import { useCallback, useEffect, useRef, useState } from 'react';

export interface Carga<T> {
  dados: T | null;
  /** The last load failed: what is shown must not pass for "nothing there". */
  falhou: boolean;
  carregando: boolean;
  recarregar: () => void;
}

/** One block's data: loaded on mount and on `recarregar`; only the newest load's answer counts. */
export function useCarga<T>(carregar: () => Promise<T>): Carga<T> {
  const [dados, setDados] = useState<T | null>(null);
  const [falhou, setFalhou] = useState(false);
  const [carregando, setCarregando] = useState(true);
  const vez = useRef(0);

  const recarregar = useCallback(() => {
    const minha = ++vez.current;
    setCarregando(true);
    carregar().then(
      (d) => {
        if (minha !== vez.current) return;
        setDados(d);
        setFalhou(false);
        setCarregando(false);
      },
      () => {
        if (minha !== vez.current) return;
        setFalhou(true);
        setCarregando(false);
      },
    );
  }, [carregar]);

  useEffect(() => {
    recarregar();
    return () => {
      vez.current += 1; // answers after leaving are dropped
    };
  }, [recarregar]);

  return { dados, falhou, carregando, recarregar };
}
