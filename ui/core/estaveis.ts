/** Same JSON value: what a backend row holds (objects, arrays, text, numbers, booleans, null). */
export function mesmoValor(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) || Array.isArray(b)) {
    if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (!mesmoValor(a[i], b[i])) return false;
    return true;
  }
  // for...in without key arrays: a reload compares thousands of rows, each allocation shows.
  const x = a as Record<string, unknown>;
  const y = b as Record<string, unknown>;
  let chaves = 0;
  for (const k in x) {
    if (!Object.hasOwn(y, k) || !mesmoValor(x[k], y[k])) return false;
    chaves += 1;
  }
  for (const k in y) if (Object.hasOwn(y, k)) chaves -= 1;
  return chaves === 0;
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
