import { paraNumero } from '../../core/formatacao';

/** Money from the backend (number or numeric text) in whole cents: sums and ratios stay exact. */
export function centavos(valor: unknown): number {
  return Math.round(paraNumero(valor) * 100);
}

export const reaisDe = (c: number) => c / 100;
