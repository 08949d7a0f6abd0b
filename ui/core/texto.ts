export function soDigitos(texto: string | null | undefined): string {
  return (texto ?? '').replace(/[^0-9]/g, '');
}

function semAcentos(texto: string): string {
  return texto.normalize('NFD').replace(/[\u0300-\u036f]/g, '');
}

/** Accent-blind form for comparing search text. */
export function normalizarBusca(texto: string): string {
  return semAcentos(texto).toLowerCase();
}

export function gerarSlug(texto: string): string {
  return semAcentos(texto)
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, 40);
}

export function primeiraMaiuscula(texto: string): string {
  return texto.charAt(0).toLocaleUpperCase('pt-BR') + texto.slice(1);
}

function palavras(texto: string): string[] {
  return texto.trim().split(/\s+/).filter(Boolean);
}

export function iniciais(nome: string | null | undefined): string {
  const p = palavras(nome ?? '');
  const primeira = p[0];
  if (!primeira) return '?';
  const ultima = p.length > 1 ? p[p.length - 1]! : '';
  return (Array.from(primeira)[0]! + (Array.from(ultima)[0] ?? '')).toLocaleUpperCase('pt-BR');
}

const PARTICULAS = new Set(['de', 'da', 'do', 'das', 'dos', 'e', 'di', 'du', 'van', 'von', 'del']);

/** "JOÃO DA SILVA" and "joão da silva" both become "João da Silva"; "d'ávila" → "D'Ávila". */
export function nomeProprio(nome: string): string {
  return palavras(nome)
    .map((palavra, i) => {
      const baixa = palavra.toLocaleLowerCase('pt-BR');
      if (i > 0 && PARTICULAS.has(baixa)) return baixa;
      return baixa.replace(/(^|['’-])(\p{L})/gu, (_, antes: string, letra: string) => antes + letra.toLocaleUpperCase('pt-BR'));
    })
    .join(' ');
}

/**
 * A search term as it may enter a backend filter: commas, parentheses, percent signs and backslashes
 * would break or widen the filter, so they become blanks. Under 2 characters there is no term (null).
 */
export function termoDeBusca(texto: string): string | null {
  const limpo = texto.replace(/[,()%\\]/g, ' ').trim();
  return limpo.length >= 2 ? limpo : null;
}
