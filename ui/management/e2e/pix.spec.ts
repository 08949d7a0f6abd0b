import { expect, test } from '@playwright/test';
import { crcConfere } from '../../core/pix';
import { novaLoja, type Loja } from '../../e2e/loja';
import { abrir } from './dados';

async function lerPix(loja: Loja) {
  const { data, error } = await loja.api.from('tenants').select('pix_chave, pix_nome, pix_cidade').eq('id', loja.tenantId).single();
  if (error) throw new Error(error.message);
  return data;
}

test('store Pix: each bad field told in Portuguese keeping what was typed, a test code to copy, the key stored as the bank keeps it', async ({
  page,
  context,
}) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const loja = await novaLoja();
  await abrir(page, loja, '/configuracoes', 'Configurações');
  const salvar = page.getByRole('button', { name: 'Salvar', exact: true });
  const chave = page.getByLabel('Chave Pix');

  await page.getByLabel('Nome de quem recebe').fill('Conserta Já Assistência');
  await expect(page.getByText('No app do banco aparece: Conserta Ja Assistencia')).toBeVisible();
  await chave.fill('123.456.789-00');
  await salvar.click();
  await expect(page.getByText('CPF inválido: confira os números (telefone vai com +55 na frente)')).toBeVisible();
  await expect(page.getByText('Informe a cidade')).toBeVisible();
  await expect(chave).toHaveValue('123.456.789-00');
  await expect(page.getByRole('button', { name: 'Copiar código de teste' })).toBeHidden();

  await chave.fill('+55 (11) 98765-4321');
  await page.getByLabel('Cidade', { exact: true }).fill('São Paulo');
  await page.getByRole('button', { name: 'Copiar código de teste' }).click();
  // The copy finishes after the click returns: wait for the clipboard to hold the code on screen.
  const teste = (await page.getByTestId('pix-teste').textContent()) ?? '';
  await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(teste);
  expect(teste).toContain('0114+5511987654321');
  expect(teste).toContain('53039865802BR'); // no amount between currency and country
  expect(crcConfere(teste)).toBe(true);

  await salvar.click();
  await expect(page.getByText('Dados da loja salvos.')).toBeVisible();
  expect(await lerPix(loja)).toEqual({ pix_chave: '+5511987654321', pix_nome: 'Conserta Já Assistência', pix_cidade: 'São Paulo' });
  await page.reload();
  await expect(page.getByLabel('Chave Pix')).toHaveValue('+5511987654321');

  await page.getByLabel('Chave Pix').fill('');
  await page.getByLabel('Nome de quem recebe').fill('');
  await page.getByLabel('Cidade', { exact: true }).fill('');
  await salvar.click();
  await expect(page.getByText('Dados da loja salvos.')).toBeVisible();
  expect(await lerPix(loja)).toEqual({ pix_chave: null, pix_nome: null, pix_cidade: null });
});
