/** Rows the counter search lists at most. */
export const LINHAS_BUSCA = 12;

/**
 * The text that enters the backend filter: commas, parentheses, percent signs and backslashes would
 * break or widen it, so they become blanks; a term shorter than 2 characters filters nothing ('').
 */
export function termoDaBusca(texto: string): string {
  const termo = texto.replace(/[,()%\\]/g, ' ').trim();
  return termo.length >= 2 ? termo : '';
}
