import { useEffect, useRef, useState } from 'react';
import { traduzirErro } from '../../core/erros';

const SUCESSO_MS = 2500;

/** One tab's save: busy while it runs, the translated error until the next attempt, a short success note. */
export function useGravacao() {
  const [gravando, setGravando] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const [sucesso, setSucesso] = useState(false);
  const relogio = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(relogio.current), []);

  async function gravar(escrever: () => Promise<void>) {
    setGravando(true);
    setErro(null);
    setSucesso(false);
    try {
      await escrever();
      setSucesso(true);
      window.clearTimeout(relogio.current);
      relogio.current = window.setTimeout(() => setSucesso(false), SUCESSO_MS);
    } catch (e) {
      setErro(traduzirErro(e));
    } finally {
      setGravando(false);
    }
  }

  return { gravando, erro, sucesso, gravar, setErro };
}
