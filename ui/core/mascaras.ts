import { soDigitos } from './texto';

/** Typing masks: each is applied to the whole field on every change. */

export function mascaraTelefone(texto: string): string {
  const d = soDigitos(texto).slice(0, 11);
  if (d.length <= 2) return d;
  if (d.length <= 6) return `(${d.slice(0, 2)}) ${d.slice(2)}`;
  if (d.length <= 10) return `(${d.slice(0, 2)}) ${d.slice(2, 6)}-${d.slice(6)}`;
  return `(${d.slice(0, 2)}) ${d.slice(2, 7)}-${d.slice(7)}`;
}

/** Puts `sep[i]` after position `corte[i]` when more digits follow, and "-" before the check digits. */
function mascaraDocumento(d: string, cortes: [number, string][], total: number): string {
  const corpo = d.length >= total - 1 ? d.slice(0, total - 2) : d;
  const verificador = d.slice(corpo.length);
  let saida = '';
  let inicio = 0;
  for (const [corte, sep] of cortes) {
    if (corpo.length <= corte) break;
    saida += corpo.slice(inicio, corte) + sep;
    inicio = corte;
  }
  saida += corpo.slice(inicio);
  return verificador ? `${saida}-${verificador}` : saida;
}

export function mascaraCpf(texto: string): string {
  return mascaraDocumento(soDigitos(texto).slice(0, 11), [[3, '.'], [6, '.']], 11);
}

export function mascaraCnpj(texto: string): string {
  return mascaraDocumento(soDigitos(texto).slice(0, 14), [[2, '.'], [5, '.'], [8, '/']], 14);
}

/** Cents typed from the right: "5" → "0,05", "123" → "1,23"; at most 9 digits. */
export function mascaraMoeda(texto: string): string {
  const d = soDigitos(texto).slice(0, 9).replace(/^0+(?=\d)/, '').padStart(3, '0');
  const inteiros = d.slice(0, -2).replace(/\B(?=(\d{3})+$)/g, '.');
  return `${inteiros},${d.slice(-2)}`;
}

export function lerMoeda(texto: string | null | undefined): number {
  const d = soDigitos(texto);
  return d ? Number(d) / 100 : 0;
}

export function moedaParaCampo(valor: number | string | null | undefined): string {
  const n = typeof valor === 'string' ? (valor.trim() === '' ? Number.NaN : Number(valor)) : Number(valor ?? Number.NaN);
  if (!Number.isFinite(n) || n === 0) return '';
  return mascaraMoeda(String(Math.round(Math.abs(n) * 100)));
}
