import { useEffect, useState } from 'react';

/**
 * False until `ms` have passed since the caller mounted. Busy indicators animate only once a wait is
 * long enough to be noticed: a running animation makes the engine paint every frame, which on a
 * machine without a GPU competes with loading what the person is waiting for.
 */
export function useDepoisDe(ms: number): boolean {
  const [passou, setPassou] = useState(false);
  useEffect(() => {
    const relogio = setTimeout(() => setPassou(true), ms);
    return () => clearTimeout(relogio);
  }, [ms]);
  return passou;
}
