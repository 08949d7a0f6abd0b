import { useEffect, useState } from 'react';

const CONSULTA = '(min-width: 1024px)';

/** Wide windows get tables, narrow ones cards; only one of them is rendered. */
export function useTelaLarga(): boolean {
  const [larga, setLarga] = useState(() => window.matchMedia(CONSULTA).matches);
  useEffect(() => {
    const mq = window.matchMedia(CONSULTA);
    const mudou = () => setLarga(mq.matches);
    mq.addEventListener('change', mudou);
    return () => mq.removeEventListener('change', mudou);
  }, []);
  return larga;
}
