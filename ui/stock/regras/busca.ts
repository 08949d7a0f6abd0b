/**
 * The text a list search sends to the backend, or null for no text filter. Commas, parentheses and
 * percent signs would break the filter's grammar or act as wildcards; a backslash escapes in LIKE.
 */
export function termoDeBusca(texto: string): string | null {
  const limpo = texto.replace(/[,()%\\]/g, ' ').trim();
  return limpo.length >= 2 ? limpo : null;
}
