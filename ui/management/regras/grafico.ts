import { formatarMoeda } from '../../core/formatacao';
import type { DiaResumo } from './resumo';

/** Scale of the day chart: the largest day total, never below 1. */
export function escalaGrafico(dias: readonly DiaResumo[]): number {
  return Math.max(1, ...dias.map((d) => d.valor + d.balcao));
}

/** A part's height in percent of the plot: nothing for 0 or less, at least 1.5 % for any amount. */
export function alturaParte(valor: number, escala: number): number {
  if (!(valor > 0)) return 0;
  return Math.max(1.5, (valor / escala) * 100);
}

/** Every k-th bar carries its day label, from the first: at most about eight labels. */
export function passoRotulos(quantos: number): number {
  return Math.max(1, Math.ceil(quantos / 8));
}

export function mostraRotulo(indice: number, quantos: number): boolean {
  return indice % passoRotulos(quantos) === 0;
}

/** "yyyy-MM-dd" → "dd/MM". */
export function diaCurto(dia: string): string {
  const m = /^\d{4}-(\d{2})-(\d{2})/.exec(dia);
  return m ? `${m[2]}/${m[1]}` : dia;
}

/** A bar's accessible name; the split only when the period has counter amounts. */
export function nomeBarra(d: DiaResumo, comBalcao: boolean): string {
  const base = `${diaCurto(d.dia)}: ${formatarMoeda(d.valor + d.balcao)}`;
  return comBalcao ? `${base}, sendo ${formatarMoeda(d.valor)} em serviço e ${formatarMoeda(d.balcao)} no balcão` : base;
}

/** Width in percent of a top-list bar: its count as a share of the list's largest (or of 1). */
export function larguraBarra(quantas: number, linhas: readonly { quantas: number }[]): number {
  const maior = Math.max(1, ...linhas.map((l) => l.quantas));
  return Math.max(0, Math.min(100, (quantas / maior) * 100));
}
