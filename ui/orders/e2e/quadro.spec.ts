import { expect, test } from '@playwright/test';
import { criarOrdem, entrar, lerOrdem, novaLoja, sql } from '../../e2e/loja';

test('an order opened at the counter shows on the board with the success alert', async ({ page }) => {
  const loja = await novaLoja();
  await entrar(page, loja, '/os/nova');
  await page.getByLabel('Nome', { exact: true }).fill('maria DA silva');
  await page.getByLabel('Telefone', { exact: true }).fill('11987650001');
  await page.getByLabel('Marca').fill('Motorola');
  await page.getByLabel('Modelo').fill('G8 Power');
  await page.getByLabel('Defeito relatado').fill('Tela trincada no canto');
  await page.getByRole('group', { name: 'Estado de tela' }).getByRole('button', { name: 'Avariado' }).click();
  await page.getByRole('button', { name: 'Abrir OS' }).click();

  await expect(page).toHaveURL(/#\/ordens$/);
  await expect(page.getByText(/^OS nº \d+ aberta\.$/)).toBeVisible();
  const linha = page.getByRole('row').filter({ hasText: 'Maria da Silva' });
  await expect(linha).toContainText('Motorola G8 Power');
  await expect(linha.locator('[data-status="orcamento"]')).toHaveText('Orçamento');
});

test('an order moves by its selector and by dragging its card', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja, { nome: 'Bruno Dias' });
  await entrar(page, loja, '/ordens');

  await page.getByRole('combobox', { name: `Status da OS ${os.numero}` }).selectOption('aprovado');
  await expect.poll(async () => (await lerOrdem(loja, os.id)).status).toBe('aprovado');

  await page.getByRole('button', { name: 'Quadro' }).click();
  const cartao = page.locator(`li[data-ordem="${os.numero}"]`);
  await expect(page.locator('[data-coluna="aprovado"]')).toContainText('Bruno Dias');
  await cartao.dragTo(page.locator('[data-coluna="em_reparo"]'));
  await expect(page.locator('[data-coluna="em_reparo"]')).toContainText('Bruno Dias');
  await expect.poll(async () => (await lerOrdem(loja, os.id)).status).toBe('em_reparo');

  // A drop on its own column writes nothing.
  const historicoAntes = sql(`select count(*) from ordem_historico where ordem_id = :'id'`, { id: os.id });
  await page.locator(`li[data-ordem="${os.numero}"]`).dragTo(page.locator('[data-coluna="em_reparo"]'));
  await page.getByRole('button', { name: 'Atualizar' }).click();
  await expect(page.getByRole('button', { name: 'Atualizar' })).toBeEnabled();
  expect(sql(`select count(*) from ordem_historico where ordem_id = :'id'`, { id: os.id })).toBe(historicoAntes);
});

test('a move the store refuses comes back to its old status with the backend message', async ({ page }) => {
  const loja = await novaLoja();
  const regra = await loja.api.from('tenants').update({ exigir_entrada: true }).eq('id', loja.tenantId).select('id');
  expect(regra.data).toHaveLength(1);
  const os = await criarOrdem(loja, { nome: 'Carla Reis' });
  await entrar(page, loja, '/ordens');

  const seletor = page.getByRole('combobox', { name: `Status da OS ${os.numero}` });
  await seletor.selectOption('em_reparo');
  await expect(page.getByRole('alert')).toContainText('checklist');
  await expect(seletor).toHaveValue('orcamento');
  expect((await lerOrdem(loja, os.id)).status).toBe('orcamento');
});

test('orders are delivered from the board, paid and unpaid', async ({ page }) => {
  const loja = await novaLoja();
  const paga = await criarOrdem(loja, { nome: 'Davi Paga', orcamento: 150 });
  const aberta = await criarOrdem(loja, { nome: 'Eva Aberta', orcamento: 80 });
  await entrar(page, loja, '/ordens');

  await page.getByRole('combobox', { name: `Status da OS ${paga.numero}` }).selectOption('entregue');
  const dialogo = page.getByRole('dialog', { name: `Entregar a OS nº ${paga.numero}` });
  await dialogo.getByRole('button', { name: 'Dinheiro' }).click();
  await dialogo.getByLabel('Desconto').fill('1000');
  await expect(dialogo.getByTestId('total-a-cobrar')).toHaveText(/140,00/);
  await dialogo.getByRole('button', { name: 'Entregar e receber' }).click();
  await expect(dialogo).toBeHidden();
  await expect(page.getByRole('row').filter({ hasText: 'Davi Paga' })).toContainText('pago');

  await page.getByRole('combobox', { name: `Status da OS ${aberta.numero}` }).selectOption('entregue');
  const outro = page.getByRole('dialog', { name: `Entregar a OS nº ${aberta.numero}` });
  await outro.getByLabel('Recebido agora').uncheck();
  await outro.getByRole('button', { name: 'Entregar e deixar a receber' }).click();
  await expect(outro).toBeHidden();
  await expect(page.getByRole('row').filter({ hasText: 'Eva Aberta' })).toContainText('a receber');

  expect(await lerOrdem(loja, paga.id)).toMatchObject({ status: 'entregue', pago: true, forma_pagamento: 'dinheiro', desconto: 10 });
  expect(await lerOrdem(loja, aberta.id)).toMatchObject({ status: 'entregue', pago: false, forma_pagamento: 'pix' });

  // Cancelling the dialog changes nothing.
  const terceira = await criarOrdem(loja, { nome: 'Fábio Fica' });
  await page.getByRole('button', { name: 'Atualizar' }).click();
  await page.getByRole('combobox', { name: `Status da OS ${terceira.numero}` }).selectOption('entregue');
  await page.getByRole('dialog').getByRole('button', { name: 'Cancelar' }).click();
  await expect(page.getByRole('combobox', { name: `Status da OS ${terceira.numero}` })).toHaveValue('orcamento');
  expect((await lerOrdem(loja, terceira.id)).status).toBe('orcamento');
});

test('delivered orders stay on the board for 30 days and late ones are marked', async ({ page }) => {
  const loja = await novaLoja();
  const recente = await criarOrdem(loja, { nome: 'Gil Recente' });
  const antiga = await criarOrdem(loja, { nome: 'Hugo Antigo' });
  const semData = await criarOrdem(loja, { nome: 'Ivo Sem Data' });
  const atrasada = await criarOrdem(loja, { nome: 'Júlia Atrasada' });
  const emDia = await criarOrdem(loja, { nome: 'Lia Em Dia' });
  sql(
    `update ordens set status = 'entregue' where id in (:'a', :'b', :'c');
     update ordens set data_entrega = now() - interval '29 days' where id = :'a';
     update ordens set data_entrega = now() - interval '31 days' where id = :'b';
     set session_replication_role = replica; -- so no trigger stamps the delivery back
     update ordens set data_entrega = null where id = :'c';
     set session_replication_role = origin;
     update ordens set data_previsao = now() - interval '1 hour' where id = :'d';
     update ordens set data_previsao = now() + interval '1 day' where id = :'e';`,
    { a: recente.id, b: antiga.id, c: semData.id, d: atrasada.id, e: emDia.id },
  );
  await entrar(page, loja, '/ordens');

  await expect(page.getByRole('row').filter({ hasText: 'Gil Recente' })).toBeVisible();
  await expect(page.getByText('Hugo Antigo')).toHaveCount(0);
  await expect(page.getByText('Ivo Sem Data')).toHaveCount(0);
  await expect(page.getByRole('row').filter({ hasText: 'Júlia Atrasada' })).toContainText('(atrasada)');
  await expect(page.getByRole('row').filter({ hasText: 'Lia Em Dia' })).not.toContainText('(atrasada)');

  await page.getByRole('button', { name: 'Quadro' }).click();
  await expect(page.locator(`li[data-ordem="${atrasada.numero}"]`)).toContainText('Atrasada');
  await expect(page.locator(`li[data-ordem="${emDia.numero}"]`)).not.toContainText('Atrasada');
});

test('search finds by digits, IMEI from four digits and text without accents; Enter opens', async ({ page }) => {
  const loja = await novaLoja();
  // numbers are 1..n in a fresh store; order 12 is created so that "12" appears in a number
  const ordens = [];
  for (let i = 0; i < 12; i++) ordens.push(await criarOrdem(loja, { nome: `Pessoa ${String.fromCharCode(65 + i)}`, telefone: `1190000${String(i).padStart(4, '0')}` }));
  await criarOrdem(loja, { nome: 'Telefone Doze', telefone: '11988812777' });
  await criarOrdem(loja, { nome: 'Modelo Doze', telefone: '11977700001', modelo: 'Redmi 12C' });
  await criarOrdem(loja, { nome: 'Imei Tem', telefone: '11977700002', imei: '356938035643809' });
  const acentuado = await criarOrdem(loja, { nome: 'João Conceição', telefone: '11977700003', defeito: 'Câmera não foca' });
  expect(ordens[11]!.numero).toBe(12);
  await entrar(page, loja, '/ordens');
  const busca = page.getByRole('searchbox', { name: 'Buscar ordens' });
  const linhas = page.locator('tbody tr');
  await expect(linhas).toHaveCount(16);

  await busca.fill('12');
  await expect(linhas).toHaveCount(3);
  for (const nome of ['Pessoa L', 'Telefone Doze', 'Modelo Doze']) await expect(linhas.filter({ hasText: nome })).toHaveCount(1);

  await busca.fill('038');
  await expect(linhas).toHaveCount(0);
  await busca.fill('0356');
  await expect(linhas).toHaveCount(1);
  await expect(linhas).toContainText('Imei Tem');

  // Each term changes what is listed, so no step passes on what the one before left.
  await busca.fill('conceicao');
  await expect(linhas).toHaveCount(1);
  await expect(linhas).toContainText('João Conceição');
  await busca.fill('joao camera');
  await expect(linhas).toHaveCount(0);
  await busca.fill('camera nao');
  await expect(linhas).toHaveCount(1);

  // several match "#1", but Enter opens order 1 itself
  await busca.fill('#1');
  await expect.poll(() => linhas.count()).toBeGreaterThan(1);
  await busca.press('Enter');
  await expect(page).toHaveURL(new RegExp(`#/os/${ordens[0]!.id}$`));
  await expect(page.getByRole('heading', { name: 'OS nº 1' })).toBeVisible();

  await page.goBack();
  await page.getByRole('searchbox', { name: 'Buscar ordens' }).fill('conceicao');
  // The list reads its orders again on coming back; Enter opens what is listed.
  await expect(linhas).toHaveCount(1);
  await page.getByRole('searchbox', { name: 'Buscar ordens' }).press('Enter');
  await expect(page).toHaveURL(new RegExp(`#/os/${acentuado.id}$`));
});

test('the number link and the open button of a row lead to the order', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja, { nome: 'Nina Link' });
  await entrar(page, loja, '/ordens');
  await page.getByRole('row').filter({ hasText: 'Nina Link' }).getByRole('link', { name: String(os.numero), exact: true }).click();
  await expect(page.getByRole('heading', { name: `OS nº ${os.numero}` })).toBeVisible();
  await page.getByRole('button', { name: 'Voltar' }).click();
  await page.getByRole('button', { name: `Abrir a OS ${os.numero}` }).click();
  await expect(page).toHaveURL(new RegExp(`#/os/${os.id}$`));
  await expect(page.getByRole('heading', { name: `OS nº ${os.numero}` })).toBeVisible();
});

test('F3 from the dashboard lands in the search box, and a second F3 selects what was typed', async ({ page }) => {
  const loja = await novaLoja();
  await criarOrdem(loja, { nome: 'Olga Busca' });
  await entrar(page, loja, '/painel');
  await expect(page.getByRole('heading', { name: 'Painel' })).toBeVisible();

  await page.keyboard.press('F3');
  await expect(page).toHaveURL(/#\/ordens$/);
  const busca = page.getByRole('searchbox', { name: 'Buscar ordens' });
  await expect(busca).toBeFocused();

  await page.keyboard.type('olga');
  await expect(page.locator('tbody tr')).toHaveCount(1);
  await page.getByRole('button', { name: 'Quadro' }).focus();
  await page.keyboard.press('F3');
  await expect(busca).toBeFocused();
  await expect.poll(() => busca.evaluate((e: HTMLInputElement) => [e.selectionStart, e.selectionEnd])).toEqual([0, 4]);
});

test('a store with 1,001 open orders sees all of them, past the 1,000 rows a read returns', async ({ page }) => {
  const loja = await novaLoja();
  // Oldest first on the board: order 1,001 is the newest, the one a single capped read would drop.
  sql(
    `insert into clientes (tenant_id, nome, telefone)
       values (:'t', 'Cliente Mil', '11900000000');
     insert into ordens (tenant_id, cliente_id, defeito_relatado, data_entrada)
       select :'t', (select id from clientes where tenant_id = :'t'), 'Defeito ' || g, now() - (1002 - g) * interval '1 minute'
         from generate_series(1, 1001) g;`,
    { t: loja.tenantId },
  );
  const ultima = sql(`select numero from ordens where tenant_id = :'t' order by data_entrada desc limit 1`, { t: loja.tenantId });
  await entrar(page, loja, '/ordens');

  await expect(page.getByRole('tab', { name: 'Todas 1001', exact: true })).toBeVisible();
  await expect(page.getByRole('tab', { name: 'Orçamento 1001', exact: true })).toBeVisible();
  const busca = page.getByRole('searchbox', { name: 'Buscar ordens' });
  await busca.fill(`#${ultima}`);
  await expect(page.locator(`tr[data-ordem="${ultima}"]`)).toContainText('Defeito 1001');

  await busca.fill('');
  // Only the rows in view are drawn; Tab still walks row after row past them.
  const primeira = page.locator('tbody tr[data-ordem="1"]');
  const porLinha = await primeira.evaluate((tr) => tr.querySelectorAll('a[href], button:not([disabled]), select:not([disabled])').length);
  expect(await page.locator('tbody tr[data-ordem]').count()).toBeLessThan(40);
  await primeira.getByRole('link', { name: '1', exact: true }).focus();
  for (let i = 0; i < porLinha * 40; i++) await page.keyboard.press('Tab');
  await expect.poll(() => page.evaluate(() => document.activeElement?.closest('tr')?.getAttribute('data-ordem'))).toBe('41');

  await page.getByRole('button', { name: 'Quadro' }).click();
  await expect(page.locator('[data-coluna="orcamento"] header')).toHaveText(/Orçamento\s*1001$/);
});

test('a quiet reload reads the orders again only when something on the board changed', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja, { nome: 'Dora Lima' });
  await entrar(page, loja, '/ordens');
  const linha = page.locator(`tr[data-ordem="${os.numero}"]`);
  await expect(linha).toContainText('Dora Lima');
  const leituras: string[] = [];
  page.on('request', (r) => {
    if (r.method() === 'GET' && new URL(r.url()).pathname === '/rest/v1/ordens') leituras.push(r.url());
  });
  const conferidas = () => page.evaluate(() => performance.getEntriesByName('ordens:conferido').length);
  const atualizar = () => page.evaluate(() => window.dispatchEvent(new Event('kelvora:atualizar')));

  await atualizar();
  await expect.poll(conferidas).toBe(1);
  expect(leituras).toEqual([]);

  sql(`update clientes set nome = 'Dora Lima Souza' where id = (select cliente_id from ordens where id = :'id')`, { id: os.id });
  await atualizar();
  await expect(linha).toContainText('Dora Lima Souza');
  expect(leituras).toHaveLength(1);
  expect(await conferidas()).toBe(1);
});
