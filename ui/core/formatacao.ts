/** Money arrives as a number or a numeric string; absent or unreadable counts as 0. */
export function paraNumero(valor: unknown): number {
  if (typeof valor === 'number') return Number.isFinite(valor) ? valor : 0;
  if (typeof valor === 'string' && valor.trim() !== '') {
    const n = Number(valor);
    return Number.isFinite(n) ? n : 0;
  }
  return 0;
}

const reais = new Intl.NumberFormat('pt-BR', { style: 'currency', currency: 'BRL' });

export function formatarMoeda(valor: unknown): string {
  // Intl puts a no-break space after "R$"; a plain space prints and compares more predictably.
  return reais.format(paraNumero(valor)).replace(/\u00a0/g, ' ');
}
