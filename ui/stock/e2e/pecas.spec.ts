import { expect, test, type Page } from '@playwright/test';
import { entrar, novaLoja, perderPrimeiraResposta, sql } from '../../e2e/loja';
import { criarItem, lerItem } from './itens';

const dialogo = (page: Page, nome: string) => page.getByRole('dialog', { name: nome });
const linha = (page: Page, nome: string) => page.getByRole('row').filter({ hasText: nome });
const cartao = (page: Page, titulo: string) => page.getByRole('region', { name: titulo });

test('a new item with its initial quantity, its first statement line, and an edit that never sends the balance', async ({ page }) => {
  const loja = await novaLoja();
  await entrar(page, loja, '/pecas');
  await expect(page.getByText('Nenhum item cadastrado ainda.')).toBeVisible();
  await page.getByRole('button', { name: 'Cadastrar o primeiro' }).click();

  const novo = dialogo(page, 'Novo item');
  await expect(novo.getByLabel('Nome')).toBeFocused();
  await novo.getByRole('button', { name: /Produto de revenda/ }).click();
  await novo.getByLabel('Nome').fill('Capa A10');
  await novo.getByLabel('Código (SKU)').fill(' CP-A10 ');
  await novo.getByLabel('Quantidade inicial').fill('7x');
  await expect(novo.getByLabel('Quantidade inicial')).toHaveValue('7');
  await novo.getByLabel('Custo').fill('400');
  await novo.getByLabel('Preço de venda').fill('1990');
  await expect(novo).toContainText('Margem de 398% — R$\u00a015,90 por unidade.');
  await novo.getByRole('button', { name: 'Salvar' }).click();
  await expect(novo).toBeHidden();

  const capa = linha(page, 'Capa A10');
  await expect(capa).toContainText('CP-A10');
  await expect(capa).toContainText('revenda');
  await expect(capa).toContainText('398%');
  await expect(cartao(page, 'Valor em estoque')).toContainText('R$\u00a028,00');

  await page.getByRole('button', { name: 'Entrada e conferência de Capa A10' }).click();
  const estoque = dialogo(page, 'Capa A10');
  await expect(estoque.getByTestId('saldo')).toHaveText('7');
  await expect(estoque.getByRole('region', { name: 'Extrato do item' }).getByRole('listitem')).toHaveCount(1);
  await expect(estoque.getByRole('region', { name: 'Extrato do item' })).toContainText('+7');
  await estoque.getByRole('button', { name: 'Fechar' }).first().click();

  await page.getByRole('button', { name: 'Editar Capa A10' }).click();
  const editar = dialogo(page, 'Editar item');
  await expect(editar.getByLabel('Estoque atual')).toHaveValue('7');
  await expect(editar).toContainText('O saldo não se digita mais aqui.');
  await editar.getByLabel('Nome').fill('Capa A10 Azul');
  const pedido = page.waitForRequest((r) => r.method() === 'PATCH' && r.url().includes('/rest/v1/pecas'));
  await editar.getByRole('button', { name: 'Salvar' }).click();
  const corpo = (await pedido).postDataJSON() as Record<string, unknown>;
  expect(corpo).not.toHaveProperty('estoque');
  expect(corpo).toMatchObject({ nome: 'Capa A10 Azul', sku: 'CP-A10', tipo: 'produto', custo: 4, preco: 19.9 });
  await expect(linha(page, 'Capa A10 Azul')).toBeVisible();
});

test('a code already in use is refused in the open dialog, keeping what was typed', async ({ page }) => {
  const loja = await novaLoja();
  await criarItem(loja, { nome: 'Bateria G8', sku: 'BAT-G8' });
  await entrar(page, loja, '/pecas');
  await page.getByRole('button', { name: 'Novo item' }).click();
  const novo = dialogo(page, 'Novo item');
  await novo.getByLabel('Nome').fill('Bateria G8 Plus');
  await novo.getByLabel('Código (SKU)').fill('BAT-G8');
  await novo.getByRole('button', { name: 'Salvar' }).click();
  await expect(novo.getByRole('alert')).toHaveText('Já existe peça com esse sku');
  await expect(novo.getByLabel('Nome')).toHaveValue('Bateria G8 Plus');
  await novo.getByLabel('Nome').fill('x');
  await novo.getByRole('button', { name: 'Salvar' }).click();
  await expect(novo.getByRole('alert')).toHaveText('Informe o nome do item');
});

test('search by name and code, type filter and inactive items; the cards follow the list', async ({ page }) => {
  const loja = await novaLoja();
  await criarItem(loja, { nome: 'Tela G8', sku: 'TL-G8', estoque: 2, minimo: 3, custo: 10 });
  await criarItem(loja, { nome: 'Película 3D', sku: 'PEL-3D', estoque: 10, custo: 1.5, tipo: 'produto' });
  const conector = await criarItem(loja, { nome: 'Conector USB-C', custo: 4 });
  // Sold without stock: the balance goes below zero.
  const venda = await loja.api.rpc('registrar_venda', { p_itens: [{ peca_id: conector, quantidade: 2, preco_unit: 9 }] });
  expect(venda.error).toBeNull();
  await entrar(page, loja, '/pecas');

  await expect(page.getByRole('row')).toHaveCount(4);
  await expect(cartao(page, 'Valor em estoque')).toContainText('R$\u00a035,00');
  await expect(cartao(page, 'Abaixo do mínimo')).toContainText('2');
  await expect(cartao(page, 'Itens ativos')).toContainText('3');

  const busca = page.getByRole('searchbox', { name: 'Buscar no estoque' });
  await busca.fill('pel-3');
  await expect(page.getByRole('row')).toHaveCount(2);
  await expect(linha(page, 'Película 3D')).toBeVisible();
  await expect(cartao(page, 'Itens ativos')).toContainText('1');
  await busca.fill('t,');
  await expect(page.getByRole('row')).toHaveCount(4);
  await busca.fill('tela');
  await expect(page.getByRole('row')).toHaveCount(2);
  await busca.fill('nada disso');
  await expect(page.getByText('Nada com esse nome ou código.')).toBeVisible();
  await page.getByRole('button', { name: 'Limpar busca' }).click();

  await page.getByRole('button', { name: 'Produtos', exact: true }).click();
  await expect(page.getByRole('row')).toHaveCount(2);
  await expect(cartao(page, 'Valor em estoque')).toContainText('R$\u00a015,00');
  await page.getByRole('button', { name: 'Tudo', exact: true }).click();

  await page.getByRole('button', { name: 'Desativar Conector USB-C' }).click();
  await expect(linha(page, 'Conector USB-C')).toBeHidden();
  expect((await lerItem(loja, conector)).ativo).toBe(false);
  await page.getByLabel('Mostrar inativos').check();
  await expect(linha(page, 'Conector USB-C')).toContainText('(inativo)');
  await expect(cartao(page, 'Itens ativos')).toContainText('2');
  await page.getByRole('button', { name: 'Reativar Conector USB-C' }).click();
  await expect(linha(page, 'Conector USB-C')).not.toContainText('(inativo)');
  expect((await lerItem(loja, conector)).ativo).toBe(true);
});

test('a new item whose answer was lost, saved again, is one item with one entry', async ({ page }) => {
  const loja = await novaLoja();
  await entrar(page, loja, '/pecas');
  const perdidas = await perderPrimeiraResposta(page, '**/rest/v1/pecas*');
  await page.getByRole('button', { name: 'Cadastrar o primeiro' }).click();
  const novo = dialogo(page, 'Novo item');
  await novo.getByLabel('Nome').fill('Bateria G8');
  await novo.getByLabel('Quantidade inicial').fill('3');
  await novo.getByRole('button', { name: 'Salvar' }).click();
  await expect(novo.getByRole('alert')).toContainText('Sem conexão com o servidor');
  expect(perdidas()).toBe(1);

  await novo.getByRole('button', { name: 'Salvar' }).click();
  await expect(novo).toBeHidden();
  await expect(linha(page, 'Bateria G8')).toHaveCount(1);
  const consulta = `select count(*) || ',' || (select string_agg(m.quantidade::text, ',') from estoque_movimentos m where m.tenant_id = :'t')
                    from pecas where tenant_id = :'t'`;
  expect(sql(consulta, { t: loja.tenantId })).toBe('1,3');
});
