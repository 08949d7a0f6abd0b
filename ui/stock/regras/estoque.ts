import type { TomAlerta } from '../../core/kit';
import { formatarMoeda } from '../../core/formatacao';
import { centavos, reaisDe } from '../../core/formatacao';

const inteiro = new Intl.NumberFormat('pt-BR', { maximumFractionDigits: 0 });

/** The balance badge: nothing on the shelf, at or under the minimum, or fine. */
export function tomSaldo(estoque: number, minimo: number): TomAlerta {
  if (estoque <= 0) return 'erro';
  if (estoque <= minimo) return 'alerta';
  return 'neutro';
}

/** Margin over cost, on cents (19,90 over 4,00 is 398%; floats give 397%); "—" without both. */
export function margem(custo: unknown, preco: unknown): string {
  const c = centavos(custo);
  const p = centavos(preco);
  if (c <= 0 || p <= 0) return '—';
  return `${inteiro.format(((p - c) * 100) / c)}%`;
}

/** The margin line of the item dialog, or null when cost or price is missing. */
export function linhaMargem(custo: number, preco: number): string | null {
  const texto = margem(custo, preco);
  if (texto === '—') return null;
  return `Margem de ${texto} — ${formatarMoeda(reaisDe(centavos(preco) - centavos(custo)))} por unidade.`;
}

interface LinhaResumo {
  estoque: number;
  estoque_minimo: number;
  custo: unknown;
  ativo: boolean;
}

export interface Resumo {
  /** Stock value at cost, in cents; a negative balance counts as none. */
  valor: number;
  abaixo: number;
  ativos: number;
}

export function resumoEstoque(linhas: readonly LinhaResumo[]): Resumo {
  const r: Resumo = { valor: 0, abaixo: 0, ativos: 0 };
  for (const l of linhas) {
    if (!l.ativo) continue;
    r.ativos++;
    r.valor += centavos(l.custo) * Math.max(l.estoque, 0);
    if (l.estoque <= l.estoque_minimo) r.abaixo++;
  }
  return r;
}

export interface ItemAbaixo {
  id: string;
  nome: string;
  sku: string | null;
  estoque: number;
  estoqueMinimo: number;
}

/** Items at or under their minimum, lowest balance first; equal balances keep the order they came in. */
export function filtrarAbaixoDoMinimo(
  linhas: readonly { id: string; nome: string; sku: string | null; estoque: number; estoque_minimo: number }[],
): ItemAbaixo[] {
  return linhas
    .filter((l) => l.estoque <= l.estoque_minimo)
    .map((l) => ({ id: l.id, nome: l.nome, sku: l.sku, estoque: l.estoque, estoqueMinimo: l.estoque_minimo }))
    .sort((a, b) => a.estoque - b.estoque);
}

/** "1 unidade", "2 unidades". */
export function unidades(n: number): string {
  return `${n} unidade${Math.abs(n) === 1 ? '' : 's'}`;
}

/** Whole units typed in a quantity field: digits only, at most 6 (the columns are 32-bit integers). */
export function digitosQuantidade(texto: string): string {
  return texto.replace(/\D/g, '').slice(0, 6);
}
