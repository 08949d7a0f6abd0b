import type { EscolhaPeriodo } from '../../core/periodos';

/** A custom period whose start is after its end would read as a quiet one: it is refused instead. */
export function erroDoPeriodo(escolha: EscolhaPeriodo, inicial: string, final: string): string | null {
  if (escolha !== 'personalizado' || !inicial || !final) return null;
  return inicial > final ? 'A data inicial é depois da data final.' : null;
}
