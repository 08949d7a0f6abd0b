// What the management suites put into a fresh store: orders moved and dated by SQL, items and sales
// through the API as the screens would find them.
import { expect, type Page } from '@playwright/test';
import { criarOrdem, entrar, sql, type Loja, type NovaOrdem } from '../../e2e/loja';

/** An order in a status, its history (and so its waiting time) moved `horas` back. */
export async function ordemParada(loja: Loja, status: string, horas: number, o: NovaOrdem = {}) {
  const ordem = await criarOrdem(loja, o);
  sql(
    `update public.ordens set status = :'status' where id = :'id';
     update public.ordem_historico set criado_em = now() - make_interval(hours => :horas) where ordem_id = :'id';`,
    { id: ordem.id, status, horas: String(horas) },
  );
  return ordem;
}

/** An item, for sales and stock lists. */
export async function criarItem(loja: Loja, i: { nome: string; estoque?: number; minimo?: number; tipo?: 'peca' | 'produto'; custo?: number }) {
  const { data, error } = await loja.api
    .from('pecas')
    .insert({ nome: i.nome, preco: 10, custo: i.custo ?? 0, estoque: i.estoque ?? 10, estoque_minimo: i.minimo ?? 0, tipo: i.tipo ?? 'produto' })
    .select('id')
    .single();
  if (error) throw new Error(`pecas: ${error.message}`);
  return data.id as string;
}

/** A counter sale through the procedure the counter calls. */
export async function vender(loja: Loja, pecaId: string, valor: number, v: { pago?: boolean; forma?: string | null } = {}) {
  const { data, error } = await loja.api.rpc('registrar_venda', {
    p_itens: [{ peca_id: pecaId, quantidade: 1, preco_unit: valor }],
    p_desconto: 0,
    p_forma_pagamento: v.forma === undefined ? 'pix' : v.forma,
    p_pago: v.pago ?? true,
  });
  if (error) throw new Error(`registrar_venda: ${error.message}`);
  const linha = (data as { venda_id: string; numero: number }[])[0]!;
  return { id: linha.venda_id, numero: linha.numero };
}

/** Opens a screen signed in and waits for its title; a cold page server compiles the feature first. */
export async function abrir(page: Page, loja: Loja, rota: string, titulo: string) {
  await entrar(page, loja, rota);
  await expect(page.getByRole('heading', { name: titulo, level: 1 })).toBeVisible({ timeout: 60_000 });
}
