import { expect, test, type Page } from '@playwright/test';
import { entrar, novaLoja, sql, type Loja } from '../../e2e/loja';

const arquivo = (page: Page) => page.getByLabel('Arquivo CSV de clientes');
const contar = (loja: Loja) => Number(sql(`select count(*) from clientes where tenant_id = :'t'`, { t: loja.tenantId }));

function planilha(n: number, telefone = (i: number) => `119${String(10_000_000 + i)}`): string {
  const linhas = Array.from({ length: n }, (_, i) => `Cliente ${i + 1};${telefone(i)}`);
  return ['Nome;Celular', ...linhas].join('\r\n');
}

/** Counts the page's inserts into clientes, and how many rows each carried. */
function contarLotes(page: Page): number[] {
  const lotes: number[] = [];
  page.on('request', (r) => {
    if (r.method() === 'POST' && /\/rest\/v1\/clientes(\?|$)/.test(r.url())) lotes.push((r.postDataJSON() as unknown[]).length);
  });
  return lotes;
}

test('450 ready rows go in batches of 200, 200 and 50; the panel empties and the same file can be chosen again', async ({ page }) => {
  const loja = await novaLoja();
  await entrar(page, loja, '/configuracoes');
  await page.getByRole('tab', { name: 'Backup e importação' }).click(); // the settings open on their first tab
  await expect(page.getByRole('tab', { name: 'Backup e importação' })).toHaveAttribute('aria-selected', 'true');
  const lotes = contarLotes(page);
  const csv = { name: 'clientes.csv', mimeType: 'text/csv', buffer: Buffer.from(planilha(450)) };

  await arquivo(page).setInputFiles(csv);
  await expect(page.getByRole('button', { name: 'clientes.csv' })).toBeVisible();
  await expect(page.getByText('e mais 442 linhas.')).toBeVisible();
  await expect(page.getByRole('table').getByRole('row')).toHaveCount(9);
  await page.getByRole('button', { name: 'Importar 450 clientes' }).click();
  await expect(page.getByText('450 clientes importados.')).toBeVisible();
  expect(lotes).toEqual([200, 200, 50]);
  expect(contar(loja)).toBe(450);
  await expect(page.getByRole('button', { name: 'Escolher arquivo CSV' })).toBeVisible();
  await expect(page.getByRole('table')).toHaveCount(0);

  // Chosen again: every phone is in the store now, nothing is offered.
  await arquivo(page).setInputFiles(csv);
  await expect(page.getByText('450 serão pulados')).toBeVisible();
  await expect(page.getByRole('cell', { name: 'telefone já cadastrado' })).toHaveCount(8);
  await expect(page.getByRole('button', { name: 'Importar 0 clientes' })).toBeDisabled();
});

test('preview: a Windows-1252 file, tidied names, skipped rows with their reasons, an invalid CPF dropped', async ({ page }) => {
  const loja = await novaLoja();
  await loja.api.from('clientes').insert({ tenant_id: loja.tenantId, nome: 'Já Existe', telefone: '11922223333' });
  await entrar(page, loja, '/configuracoes');
  await page.getByRole('tab', { name: 'Backup e importação' }).click(); // the settings open on their first tab

  const texto = [
    'Nome completo;Telefone;CPF;Observação',
    'JOÃO DA SILVA;+55 (11) 98888-7777;529.982.247-25;cliente desde a loja antiga',
    'joão da silva;5511988887777;;',
    'Bia;(11) 9888-777;;',
    ' X ;11911112222;;',
    'Carla Souza;11922223333;;',
    'Duda Reis;11988887777;111.222.333-44;',
    'Eva Lins;11944445555;;',
    'Outro Nome;11944445555;;',
    'Fábio Luz;1198888777711988887777;;',
  ].join('\r\n');
  const lotes = contarLotes(page);
  await arquivo(page).setInputFiles({ name: 'antigo.csv', mimeType: 'text/csv', buffer: Buffer.from(texto, 'latin1') });

  const situacao = page.getByRole('table').getByRole('row');
  await expect(situacao).toHaveCount(9);
  await expect(page.getByText('e mais 1 linha.')).toBeVisible();
  await expect(page.getByText('6 serão pulados')).toBeVisible();
  await expect(situacao.nth(1).getByRole('cell')).toHaveText(['João da Silva', '5511988887777', '529.982.247-25', 'ok']);
  const esperado = [
    'repetido na planilha',
    'telefone incompleto',
    'sem nome',
    'telefone já cadastrado',
    'ok',
    'ok',
    'telefone repetido na planilha',
  ];
  for (const [i, s] of esperado.entries()) await expect(situacao.nth(i + 2).getByRole('cell').nth(3)).toHaveText(s);
  await expect(situacao.nth(6).getByRole('cell').nth(2)).toHaveText('—'); // CPF with wrong check digits

  await page.getByRole('button', { name: 'Importar 3 clientes' }).click();
  await expect(page.getByText('3 clientes importados.')).toBeVisible();
  expect(lotes).toEqual([3]);
  expect(sql(`select string_agg(concat_ws('|', nome, telefone, cpf, observacao), ',' order by telefone) from clientes where tenant_id = :'t'`, { t: loja.tenantId })).toBe(
    'Já Existe|11922223333,Eva Lins|11944445555,Duda Reis|11988887777,João da Silva|5511988887777|52998224725|cliente desde a loja antiga',
  );
});

test('a file without a phone column says what it found and sends nothing', async ({ page }) => {
  const loja = await novaLoja();
  await entrar(page, loja, '/configuracoes');
  await page.getByRole('tab', { name: 'Backup e importação' }).click(); // the settings open on their first tab
  const lotes = contarLotes(page);
  await arquivo(page).setInputFiles({ name: 'contatos.csv', mimeType: 'text/csv', buffer: Buffer.from('Nome,E-mail\nAna,a@b.com') });
  await expect(page.getByRole('alert')).toHaveText('A planilha precisa de uma coluna de nome e uma de telefone. Encontrei: nome, e-mail.');
  await expect(page.getByRole('button', { name: 'contatos.csv' })).toBeVisible();
  await expect(page.getByRole('button', { name: /^Importar/ })).toHaveCount(0);
  expect(lotes).toEqual([]);
});

test('a batch refused by the store stops the import; checked again, "Importar" sends the rest', async ({ page }) => {
  const loja = await novaLoja();
  await entrar(page, loja, '/configuracoes');
  await page.getByRole('tab', { name: 'Backup e importação' }).click(); // the settings open on their first tab
  await arquivo(page).setInputFiles({ name: 'clientes.csv', mimeType: 'text/csv', buffer: Buffer.from(planilha(250)) });
  await expect(page.getByRole('button', { name: 'Importar 250 clientes' })).toBeVisible();
  // Someone else takes row 230's phone after the preview was made.
  await loja.api.from('clientes').insert({ tenant_id: loja.tenantId, nome: 'Chegou Antes', telefone: `119${10_000_000 + 229}` });

  await page.getByRole('button', { name: 'Importar 250 clientes' }).click();
  await expect(page.getByRole('alert')).toHaveText('Já existe cliente com esse telefone');
  expect(contar(loja)).toBe(201);
  await page.getByRole('button', { name: 'Importar 49 clientes' }).click();
  await expect(page.getByText('49 clientes importados.')).toBeVisible();
  expect(contar(loja)).toBe(250);
});
