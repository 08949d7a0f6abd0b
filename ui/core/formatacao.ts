import { soDigitos } from './texto';

export * from './texto';
export * from './datas';
export * from './mascaras';
export * from './cpf';

/** Money arrives as a number or a numeric string; absent or unreadable counts as 0. */
export function paraNumero(valor: unknown): number {
  if (typeof valor === 'number') return Number.isFinite(valor) ? valor : 0;
  if (typeof valor === 'string' && valor.trim() !== '') {
    const n = Number(valor);
    return Number.isFinite(n) ? n : 0;
  }
  return 0;
}

/** Money from the backend (number or numeric text) in whole cents: sums and ratios stay exact. */
export function centavos(valor: unknown): number {
  return Math.round(paraNumero(valor) * 100);
}

export const reaisDe = (c: number) => c / 100;

const reais = new Intl.NumberFormat('pt-BR', { style: 'currency', currency: 'BRL' });

/** "R$ 1.234,50", with the no-break space that Intl puts after the symbol. */
export function formatarMoeda(valor: unknown): string {
  return reais.format(paraNumero(valor));
}

export function formatarTelefone(texto: string | null | undefined): string {
  if (!texto) return '—';
  const d = soDigitos(texto);
  if (d.length === 11) return `(${d.slice(0, 2)}) ${d.slice(2, 7)}-${d.slice(7)}`;
  if (d.length === 10) return `(${d.slice(0, 2)}) ${d.slice(2, 6)}-${d.slice(6)}`;
  return texto;
}

export function formatarDuracao(minutos: number | null | undefined): string {
  if (minutos === null || minutos === undefined || !Number.isFinite(minutos) || minutos <= 0) return '—';
  if (minutos < 60) return `${minutos}min`;
  const h = Math.floor(minutos / 60);
  const m = minutos % 60;
  return m === 0 ? `${h}h` : `${h}h ${m}min`;
}
