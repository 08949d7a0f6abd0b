/**
 * A search term as it may enter a backend filter: commas, parentheses, percent signs and backslashes
 * would break or widen the filter, so they become blanks. Under 2 characters there is no term.
 */
export function limparTermo(texto: string): string {
  const limpo = texto.replace(/[,()%\\]/g, ' ').trim();
  return limpo.length >= 2 ? limpo : '';
}
