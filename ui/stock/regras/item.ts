import { lerMoeda, moedaParaCampo } from '../../core/formatacao';
import type { TipoItem } from '../../core/vocabulario';

export interface ItemLido {
  id: string;
  nome: string;
  sku: string | null;
  tipo: string;
  estoque: number;
  estoque_minimo: number;
  custo: unknown;
  preco: unknown;
  ativo: boolean;
}

export interface FormItem {
  tipo: TipoItem;
  nome: string;
  sku: string;
  /** The initial quantity when creating; the balance, read-only, when editing. */
  estoque: string;
  minimo: string;
  custo: string;
  preco: string;
}

export function formItem(item: ItemLido | null): FormItem {
  if (!item) return { tipo: 'peca', nome: '', sku: '', estoque: '', minimo: '0', custo: '', preco: '' };
  return {
    tipo: item.tipo === 'produto' ? 'produto' : 'peca',
    nome: item.nome,
    sku: item.sku ?? '',
    estoque: String(item.estoque),
    minimo: String(item.estoque_minimo),
    custo: moedaParaCampo(item.custo as number | string | null),
    preco: moedaParaCampo(item.preco as number | string | null),
  };
}

export interface RegistroItem {
  nome: string;
  sku: string | null;
  tipo: TipoItem;
  estoque_minimo: number;
  custo: number;
  preco: number;
}

/** The record to save, or the message that stops it. The balance is never part of it. */
export function registroItem(f: FormItem): { erro: string } | { registro: RegistroItem } {
  const nome = f.nome.trim();
  if (nome.length < 2) return { erro: 'Informe o nome do item' };
  return {
    registro: {
      nome,
      sku: f.sku.trim() || null,
      tipo: f.tipo,
      estoque_minimo: Math.max(Number(f.minimo || '0'), 0),
      custo: lerMoeda(f.custo),
      preco: lerMoeda(f.preco),
    },
  };
}

/** The initial quantity of a new item, 0 when empty. */
export const quantidadeInicial = (f: FormItem) => Number(f.estoque || '0');
