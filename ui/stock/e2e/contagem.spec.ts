import { expect, test, type Page } from '@playwright/test';
import { entrar, novaLoja } from '../../e2e/loja';
import { criarItem, lerItem } from './itens';

function abrir(page: Page, nome: string) {
  return page.getByRole('button', { name: `Entrada e conferência de ${nome}` }).click();
}

test('entry with supplier, entry with the cost emptied, then counts: equal, surplus and a loss', async ({ page }) => {
  const loja = await novaLoja();
  const id = await criarItem(loja, { nome: 'Tela A20', estoque: 2, custo: 30 });
  await entrar(page, loja, '/pecas');
  await abrir(page, 'Tela A20');
  const d = page.getByRole('dialog', { name: 'Tela A20' });
  const saldo = d.getByTestId('saldo');
  const extrato = d.getByRole('region', { name: 'Extrato do item' }).getByRole('listitem');
  await expect(saldo).toHaveText('2');
  await expect(d.getByLabel('Quantidade que chegou')).toBeFocused();
  await expect(d.getByLabel('Custo por unidade')).toHaveValue('30,00');

  await d.getByRole('button', { name: 'Dar entrada' }).last().click();
  await expect(d.getByRole('alert')).toHaveText('Informe quantas unidades chegaram.');
  await d.getByLabel('Quantidade que chegou').fill('5');
  await d.getByLabel('Custo por unidade').fill('3250');
  await d.getByLabel('Fornecedor').fill(' Distribuidora Sul ');
  await d.getByLabel('Observação').fill('nota 12');
  await d.getByRole('button', { name: 'Dar entrada' }).last().click();
  await expect(d.getByRole('status').filter({ hasText: 'em estoque' })).toHaveText('5 unidades em estoque.');
  await expect(saldo).toHaveText('7');
  await expect(extrato.first()).toContainText('+5');
  await expect(extrato.first()).toContainText('Entrada · Distribuidora Sul');
  await expect(extrato.first()).toContainText('nota 12');
  await expect(extrato.first()).toContainText('R$\u00a032,50 ·');
  await expect(d.getByLabel('Quantidade que chegou')).toHaveValue('');
  await expect(d.getByLabel('Fornecedor')).toHaveValue(' Distribuidora Sul ');
  await expect(page.getByRole('row').filter({ hasText: 'Tela A20' })).toContainText('R$\u00a032,50');

  await d.getByLabel('Custo por unidade').fill('');
  await d.getByLabel('Quantidade que chegou').fill('1');
  await d.getByRole('button', { name: 'Dar entrada' }).last().click();
  await expect(d.getByText('1 unidade em estoque.')).toBeVisible();
  await expect(saldo).toHaveText('8');
  expect((await lerItem(loja, id)).custo).toBe(32.5);

  await d.getByRole('button', { name: /Conferir/ }).click();
  await expect(d.getByLabel('Quantidade contada')).toBeFocused();
  await d.getByRole('button', { name: 'Registrar contagem' }).click();
  await expect(d.getByRole('alert')).toHaveText('Informe quantas unidades você contou.');
  await d.getByLabel('Quantidade contada').fill('8');
  await expect(d.getByText('Vai registrar')).toBeHidden();
  await d.getByRole('button', { name: 'Registrar contagem' }).click();
  await expect(d.getByText('A contagem bateu com o sistema; nada mudou.')).toBeVisible();

  await d.getByLabel('Quantidade contada').fill('10');
  await expect(d.getByText('Vai registrar uma diferença de')).toContainText('+2 — tem mais do que o sistema sabia.');
  await expect(d.getByLabel('Foi perda, não erro de contagem')).toBeHidden();
  await d.getByRole('button', { name: 'Registrar contagem' }).click();
  await expect(d.getByText('Diferença de +2 registrada.')).toBeVisible();
  await expect(saldo).toHaveText('10');
  await expect(extrato.first()).toContainText('Acerto de inventário');

  await d.getByLabel('Quantidade contada').fill('0');
  await expect(d.getByText('Vai registrar uma diferença de')).toContainText('-10 — está faltando produto.');
  await d.getByLabel('Foi perda, não erro de contagem').check();
  await d.getByLabel('Observação').fill('caiu da bancada');
  await d.getByRole('button', { name: 'Registrar contagem' }).click();
  await expect(d.getByText('Diferença de -10 registrada.')).toBeVisible();
  await expect(saldo).toHaveText('0');
  await expect(extrato.first()).toContainText('Perda');
  await expect(extrato.first()).toContainText('caiu da bancada');
  expect((await lerItem(loja, id)).estoque).toBe(0);
});

test('a count after a sale made meanwhile is refused with the new balance, then registered against it', async ({ page }) => {
  const loja = await novaLoja();
  const id = await criarItem(loja, { nome: 'Fone P2', estoque: 5, preco: 20 });
  await entrar(page, loja, '/pecas');
  await abrir(page, 'Fone P2');
  const d = page.getByRole('dialog', { name: 'Fone P2' });
  await d.getByRole('button', { name: /Conferir/ }).click();
  await d.getByLabel('Quantidade contada').fill('5');

  const venda = await loja.api.rpc('registrar_venda', { p_itens: [{ peca_id: id, quantidade: 2, preco_unit: 20 }] });
  expect(venda.error).toBeNull();

  await d.getByRole('button', { name: 'Registrar contagem' }).click();
  await expect(d.getByRole('alert')).toHaveText('O saldo mudou enquanto você contava: agora é 3. Confira e registre de novo.');
  await expect(d.getByTestId('saldo')).toHaveText('3');
  await expect(d.getByLabel('Quantidade contada')).toHaveValue('5');
  await expect(d.getByRole('region', { name: 'Extrato do item' })).toContainText('Venda no balcão');
  expect((await lerItem(loja, id)).estoque).toBe(3);

  await d.getByRole('button', { name: 'Registrar contagem' }).click();
  await expect(d.getByText('Diferença de +2 registrada.')).toBeVisible();
  expect((await lerItem(loja, id)).estoque).toBe(5);
});

test('the shopping list totals the restock and opens the stock dialog only for a loaded row', async ({ page }) => {
  const loja = await novaLoja();
  await criarItem(loja, { nome: 'Bateria K10', estoque: 0, minimo: 2, custo: 25 });
  await criarItem(loja, { nome: 'Cabo Lightning', estoque: 1, minimo: 1, custo: 7.5 });
  await criarItem(loja, { nome: 'Capinha', estoque: 9, minimo: 1, custo: 3 });
  await entrar(page, loja, '/pecas');

  const lista = page.getByRole('region', { name: 'Lista de compras' });
  // Bateria: to twice the minimum, 4; Cabo: 1 more to reach 2.
  await expect(lista).toContainText('2 itens precisam de reposição');
  await expect(lista).toContainText('Cerca de R$\u00a0107,50 para repor tudo, pelo último custo pago');
  await lista.getByRole('button', { name: /itens precisam/ }).click();
  await expect(lista.getByRole('button', { name: /Bateria K10/ })).toContainText('tem 0');
  await expect(lista.getByRole('button', { name: /Bateria K10/ })).toContainText('comprar 4');

  await page.getByRole('searchbox', { name: 'Buscar no estoque' }).fill('capinha');
  await expect(page.getByRole('row')).toHaveCount(2);
  await lista.getByRole('button', { name: /Cabo Lightning/ }).click();
  await expect(page.getByRole('dialog')).toBeHidden();

  await page.getByRole('button', { name: 'Limpar busca' }).click();
  await expect(page.getByRole('row')).toHaveCount(4);
  await lista.getByRole('button', { name: /Cabo Lightning/ }).click();
  await expect(page.getByRole('dialog', { name: 'Cabo Lightning' }).getByTestId('saldo')).toHaveText('1');
});
