/** An amount of reais: written with two decimals and a decimal comma, never as text. */
export interface Dinheiro {
  readonly reais: unknown;
}

export function dinheiro(reais: unknown): Dinheiro {
  return { reais };
}

/** One cell of an export: text, a whole number, money, or nothing. */
export type Celula = string | number | Dinheiro | null | undefined;

const SEPARADOR = ';';
const FIM_DE_LINHA = '\r\n';
const BOM = '\uFEFF';

function valorDinheiro(reais: unknown): string {
  const n = typeof reais === 'number' ? reais : typeof reais === 'string' && reais.trim() !== '' ? Number(reais) : Number.NaN;
  // toFixed rounds 1.005 down (binary); cents first keeps what the backend's numeric(12,2) holds.
  return Number.isFinite(n) ? (Math.round(n * 100) / 100).toFixed(2).replace('.', ',') : '0,00';
}

// A spreadsheet takes a text cell starting with these as a formula (LibreOffice turned "=1+1" into 2).
const INICIO_DE_FORMULA = /^[=+\-@\t\r]/;

function campoTexto(texto: string): string {
  const seguro = INICIO_DE_FORMULA.test(texto) ? `'${texto}` : texto;
  return /[";\n\r]/.test(seguro) ? `"${seguro.replaceAll('"', '""')}"` : seguro;
}

function campo(celula: Celula): string {
  if (celula === null || celula === undefined) return '';
  if (typeof celula === 'number') return Number.isFinite(celula) ? String(Math.trunc(celula)) : '';
  if (typeof celula === 'object') return valorDinheiro(celula.reais);
  return campoTexto(celula);
}

/** The export format: UTF-8 with its mark, ";" between fields, CR LF between rows, none after the last. */
export function montarCsv(cabecalho: readonly string[], linhas: readonly (readonly Celula[])[]): string {
  const texto = [cabecalho, ...linhas].map((linha) => linha.map(campo).join(SEPARADOR)).join(FIM_DE_LINHA);
  return BOM + texto;
}
