import { expect, test, type Page } from '@playwright/test';
import { entrar, novaLoja, perderPrimeiraResposta, sql, type Loja } from '../../e2e/loja';
import { bipar, criarItens, esperarCarrinho, estoqueDe, vendasDaLoja } from './balcao';

const ITENS = [
  { nome: 'Capa Silicone A10', sku: '7891000000011', preco: 25, estoque: 5 },
  { nome: 'Cabo USB-C', sku: '7891000000028', preco: 19.9, estoque: 1 },
  { nome: 'Película 3D', sku: 'PEL-3D', preco: 0.1, estoque: 10 },
  { nome: 'Carregador Velho', sku: '7891000000035', preco: 30, estoque: 2, ativo: false },
];

async function abrir(page: Page): Promise<{ loja: Loja; ids: Record<string, string> }> {
  const loja = await novaLoja();
  const ids = await criarItens(loja, ITENS);
  await entrar(page, loja, '/pdv');
  await expect(page.getByRole('heading', { name: 'Venda de balcão' })).toBeVisible();
  await expect(page.getByLabel('Buscar produto')).toBeFocused();
  return { loja, ids };
}

const carrinho = (page: Page) => page.getByRole('region', { name: 'Carrinho' });
const finalizar = (page: Page) => carrinho(page).getByRole('button', { name: /^Finalizar / });

test('the reader: a code twice, CR LF, codes back to back, unknown and inactive codes, a name then Enter', async ({ page }) => {
  await abrir(page);
  const campo = page.getByLabel('Buscar produto');

  await bipar(page, '7891000000011');
  await bipar(page, '7891000000011');
  await esperarCarrinho(page, { 'Capa Silicone A10': 2 });

  // CR LF: two Enters; then another code at once, typed before the first answer.
  await bipar(page, '7891000000028', 2);
  await bipar(page, 'PEL-3D');
  await esperarCarrinho(page, { 'Capa Silicone A10': 2, 'Cabo USB-C': 1, 'Película 3D': 1 });

  for (const codigo of ['0000000000000', '7891000000035']) {
    await bipar(page, codigo);
    await expect(campo).toHaveValue(codigo);
    await expect(page.getByText('Nada com esse nome ou código.')).toBeVisible();
    await campo.fill('');
  }
  await esperarCarrinho(page, { 'Capa Silicone A10': 2, 'Cabo USB-C': 1, 'Película 3D': 1 });

  // A name: the list for that text shows, and Enter takes its first row.
  await campo.fill('silicone');
  await expect(page.getByRole('list', { name: 'Produtos' }).getByRole('button')).toHaveCount(1);
  await campo.press('Enter');
  await esperarCarrinho(page, { 'Capa Silicone A10': 3, 'Cabo USB-C': 1, 'Película 3D': 1 });
  await expect(campo).toBeFocused();
  await expect(campo).toHaveValue('');
});

test('above the balance warns and sells, stock goes negative; "−" to zero; a cleared price is 0', async ({ page }) => {
  const { loja, ids } = await abrir(page);
  await bipar(page, '7891000000028');
  await bipar(page, '7891000000028');
  await bipar(page, '7891000000011');
  await esperarCarrinho(page, { 'Cabo USB-C': 2, 'Capa Silicone A10': 1 });
  await expect(carrinho(page).getByText('Estoque registrado: 1. A venda passa mesmo assim — depois confira a prateleira.')).toBeVisible();

  await carrinho(page).getByRole('button', { name: 'Menos um Capa Silicone A10' }).click();
  await esperarCarrinho(page, { 'Cabo USB-C': 2 });
  await expect(page.getByLabel('Buscar produto')).toBeFocused();

  await bipar(page, 'PEL-3D');
  const preco = carrinho(page).getByLabel('Preço de Película 3D');
  await expect(preco).toHaveValue('0,10');
  await preco.fill('');
  await expect(preco).toHaveValue('');
  await expect(carrinho(page).getByTestId('soma-total')).toHaveText('R$ 39,80');

  await finalizar(page).click();
  await expect(page.getByRole('heading', { name: /^Venda nº \d+ registrada$/ })).toBeVisible();
  expect(await estoqueDe(loja, ids['Cabo USB-C']!)).toBe(-1);
  const [venda] = await vendasDaLoja(loja);
  expect(venda!.itens).toEqual([
    { descricao: 'Cabo USB-C', quantidade: 2, preco_unit: 19.9 },
    { descricao: 'Película 3D', quantidade: 1, preco_unit: 0 },
  ]);
});

test('3 × R$ 0,10 less R$ 1,00 registers at R$ 0,00; unpaid; the method stays after "Nova venda"', async ({ page }) => {
  const { loja } = await abrir(page);
  for (let i = 0; i < 3; i++) await bipar(page, 'PEL-3D');
  await esperarCarrinho(page, { 'Película 3D': 3 });
  await carrinho(page).getByLabel('Desconto').fill('100');
  await expect(carrinho(page).getByTestId('soma-total')).toHaveText('R$ 0,00');
  await carrinho(page).getByRole('button', { name: 'Dinheiro' }).click();
  await carrinho(page).getByLabel('Recebido agora').uncheck();
  await expect(carrinho(page).getByText('Fica na lista de a receber até alguém dar baixa.')).toBeVisible();
  await finalizar(page).click();

  await expect(page.getByTestId('resumo-venda')).toHaveText('R$ 0,00 · Dinheiro · a receber');
  expect(await vendasDaLoja(loja)).toMatchObject([{ subtotal: 0.3, desconto: 0.3, total: 0, forma_pagamento: 'dinheiro', pago: false }]);

  await page.getByRole('button', { name: 'Nova venda' }).click();
  await expect(page.getByLabel('Buscar produto')).toBeFocused();
  await expect(carrinho(page).getByText('Nada no carrinho.')).toBeVisible();
  await bipar(page, 'PEL-3D');
  await expect(carrinho(page).getByRole('button', { name: 'Dinheiro' })).toHaveAttribute('aria-pressed', 'true');
  await expect(carrinho(page).getByLabel('Recebido agora')).toBeChecked();
  await expect(carrinho(page).getByLabel('Desconto')).toHaveValue('');
});

test('a double click on "Finalizar" registers one sale; a refusal keeps the cart', async ({ page }) => {
  const { loja, ids } = await abrir(page);
  await bipar(page, '7891000000011');
  await esperarCarrinho(page, { 'Capa Silicone A10': 1 });
  await finalizar(page).dblclick();
  await expect(page.getByRole('heading', { name: /^Venda nº \d+ registrada$/ })).toBeVisible();
  expect(await vendasDaLoja(loja)).toHaveLength(1);

  await page.getByRole('button', { name: 'Nova venda' }).click();
  await bipar(page, '7891000000011');
  await esperarCarrinho(page, { 'Capa Silicone A10': 1 });
  await carrinho(page).getByRole('button', { name: 'Cartão de débito' }).click();
  // The item is gone from the store meanwhile: the backend refuses the line.
  sql('delete from public.pecas where id = :\'id\'', { id: ids['Capa Silicone A10']! });
  await finalizar(page).click();
  await expect(page.getByRole('alert')).toHaveText('Item não encontrado no estoque desta loja.');
  await esperarCarrinho(page, { 'Capa Silicone A10': 1 });
  await expect(carrinho(page).getByRole('button', { name: 'Cartão de débito' })).toHaveAttribute('aria-pressed', 'true');
  await expect(finalizar(page)).toBeEnabled();
  expect(await vendasDaLoja(loja)).toHaveLength(1);
});

test('a sale whose answer was lost, finished again, is registered once; a changed cart is another sale', async ({ page }) => {
  const { loja, ids } = await abrir(page);
  const perdidas = await perderPrimeiraResposta(page, '**/rest/v1/rpc/registrar_venda');
  await bipar(page, '7891000000011');
  await esperarCarrinho(page, { 'Capa Silicone A10': 1 });
  await finalizar(page).click();
  await expect(page.getByRole('alert')).toContainText('Sem conexão com o servidor');
  expect(perdidas()).toBe(1);
  expect(await vendasDaLoja(loja)).toHaveLength(1);

  await finalizar(page).click();
  await expect(page.getByRole('heading', { name: 'Venda nº 1 registrada' })).toBeVisible();
  expect(await vendasDaLoja(loja)).toHaveLength(1);
  expect(await estoqueDe(loja, ids['Capa Silicone A10']!)).toBe(4);

  await page.getByRole('button', { name: 'Nova venda' }).click();
  await bipar(page, '7891000000011');
  await esperarCarrinho(page, { 'Capa Silicone A10': 1 });
  await finalizar(page).click();
  await expect(page.getByRole('heading', { name: 'Venda nº 2 registrada' })).toBeVisible();
  expect(await estoqueDe(loja, ids['Capa Silicone A10']!)).toBe(3);
});
