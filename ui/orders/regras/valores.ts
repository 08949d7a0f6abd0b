/** The largest amount a money field holds: R$ 9.999.999,99. */
export const MAXIMO_CENTAVOS = 999_999_999;

/**
 * A typed price in whole cents, or null when it cannot be read. The first comma is the decimal point
 * ("12,50" and "12.5" are both 1250); empty is 0. More than two decimals is refused rather than rounded:
 * "1.234" is more likely one thousand than R$ 1,23.
 */
export function lerValor(texto: string): number | null {
  const t = texto.trim().replace(',', '.');
  if (t === '') return 0;
  if (!/^\d*\.?\d{0,2}$/.test(t) || t === '.') return null;
  const [inteiros = '', decimais = ''] = t.split('.');
  const centavos = Number(inteiros || '0') * 100 + Number(decimais.padEnd(2, '0'));
  return centavos <= MAXIMO_CENTAVOS ? centavos : null;
}

/** A catalogue price (reais, number or numeric text) as the "Valor" field shows it: "45,00". */
export function valorParaCampo(reais: number | string | null | undefined): string {
  const n = Number(reais ?? 0);
  if (!Number.isFinite(n)) return '';
  return (Math.round(n * 100) / 100).toFixed(2).replace('.', ',');
}

export const QUANTIDADE_MAXIMA = 9999;

/** A part line's quantity: a whole number from 1 to 9999, else the message that says what is wrong. */
export function lerQuantidade(texto: string): { quantidade: number } | { erro: string } {
  const t = texto.trim();
  if (t === '' || (/^-?\d+$/.test(t) && Number(t) < 1)) return { erro: 'A quantidade tem que ser pelo menos 1' };
  if (!/^\d+$/.test(t) || Number(t) > QUANTIDADE_MAXIMA) {
    return { erro: `A quantidade tem que ser um número inteiro até ${QUANTIDADE_MAXIMA}` };
  }
  return { quantidade: Number(t) };
}
