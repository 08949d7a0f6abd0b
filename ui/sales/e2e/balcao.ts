// Items and sales for the counter suites, written through the API as the screens would find them.
import { expect, type Page } from '@playwright/test';
import type { Loja } from '../../e2e/loja';

export interface NovoItem {
  nome: string;
  sku?: string | null;
  preco?: number;
  estoque?: number;
  ativo?: boolean;
  tipo?: 'peca' | 'produto';
}

/** Inserts the items; returns their ids by name. */
export async function criarItens(loja: Loja, itens: NovoItem[]): Promise<Record<string, string>> {
  const { data, error } = await loja.api
    .from('pecas')
    .insert(itens.map((i) => ({ nome: i.nome, sku: i.sku ?? null, preco: i.preco ?? 10, estoque: i.estoque ?? 10, ativo: i.ativo ?? true, tipo: i.tipo ?? 'produto' })))
    .select('id, nome');
  if (error) throw new Error(`pecas: ${error.message}`);
  return Object.fromEntries(data.map((l) => [l.nome, l.id]));
}

export async function estoqueDe(loja: Loja, id: string): Promise<number> {
  const { data, error } = await loja.api.from('pecas').select('estoque').eq('id', id).single();
  if (error) throw new Error(error.message);
  return data.estoque;
}

export async function vendasDaLoja(loja: Loja) {
  const { data, error } = await loja.api
    .from('vendas')
    .select('numero, subtotal, desconto, total, forma_pagamento, pago, cancelada_em, cancelada_motivo, itens:venda_itens ( descricao, quantidade, preco_unit )')
    .order('numero')
    // A sale's lines in the order they were written (the cart's); unordered, the database picks.
    .order('criado_em', { referencedTable: 'itens' });
  if (error) throw new Error(error.message);
  return data;
}

/** Registers a sale through the same procedure the counter calls. */
export async function venderPelaApi(
  loja: Loja,
  itens: { peca_id: string; quantidade: number; preco_unit: number }[],
  v: { desconto?: number; forma?: string | null; pago?: boolean } = {},
): Promise<{ id: string; numero: number }> {
  const { data, error } = await loja.api.rpc('registrar_venda', {
    p_itens: itens,
    p_desconto: v.desconto ?? 0,
    p_forma_pagamento: v.forma === undefined ? 'pix' : v.forma,
    p_pago: v.pago ?? true,
  });
  if (error) throw new Error(`registrar_venda: ${error.message}`);
  const linha = data[0]!;
  return { id: linha.venda_id!, numero: linha.numero! };
}

/** Types a code into the search as a reader does, ending with Enter (or CR LF: two Enters). */
export async function bipar(page: Page, codigo: string, enters = 1): Promise<void> {
  const campo = page.getByLabel('Buscar produto');
  await campo.pressSequentially(codigo);
  for (let i = 0; i < enters; i++) await campo.press('Enter');
}

/** The cart's quantities by description, once they match. */
export async function esperarCarrinho(page: Page, esperado: Record<string, number>): Promise<void> {
  const carrinho = page.getByRole('region', { name: 'Carrinho' });
  await expect
    .poll(async () => {
      const linhas = await carrinho.getByRole('listitem').all();
      const lido: Record<string, number> = {};
      for (const l of linhas) {
        const nome = (await l.getByRole('button', { name: /^Tirar / }).getAttribute('aria-label'))!.replace(/^Tirar (.*) do carrinho$/, '$1');
        lido[nome] = Number(await l.getByTestId('quantidade').textContent());
      }
      return lido;
    })
    .toEqual(esperado);
}
