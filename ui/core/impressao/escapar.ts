/** Text for an HTML document: an absent value is empty, and the four characters that open markup are escaped. */
export function escaparHtml(valor: string | number | null | undefined): string {
  if (valor === null || valor === undefined) return '';
  return String(valor)
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

/** Escaped text whose line feeds are kept as line breaks. */
export function escaparLinhas(valor: string | null | undefined): string {
  return escaparHtml(valor).replace(/\r\n|\r|\n/g, '<br>');
}
