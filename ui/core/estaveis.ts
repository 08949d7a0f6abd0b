/** Same JSON value: what a backend row holds (objects, arrays, text, numbers, booleans, null). */
export function mesmoValor(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const ka = Object.keys(a);
  if (ka.length !== Object.keys(b).length) return false;
  for (const k of ka) {
    if (!Object.hasOwn(b, k)) return false;
    if (!mesmoValor((a as Record<string, unknown>)[k], (b as Record<string, unknown>)[k])) return false;
  }
  return true;
}

/**
 * A list read again, with each row that did not change replaced by the object already held, and the
 * held list itself when nothing changed at all: memoised rows, indexes kept per row object and React's
 * bail-out on the same state then skip everything a quiet reload did not touch.
 */
export function manterIguais<T extends { id: unknown }>(anteriores: readonly T[], novas: readonly T[]): readonly T[] {
  const porId = new Map<unknown, T>();
  for (const a of anteriores) porId.set(a.id, a);
  let mudou = anteriores.length !== novas.length;
  const resultado = novas.map((nova, i) => {
    const anterior = porId.get(nova.id);
    if (anterior !== undefined && mesmoValor(anterior, nova)) {
      if (anteriores[i] !== anterior) mudou = true;
      return anterior;
    }
    mudou = true;
    return nova;
  });
  return mudou ? resultado : anteriores;
}
