import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { expect, test, type Page } from '@playwright/test';
import { criarOrdem, diaDaLoja, entrar, lerOrdem, novaLoja, sql } from '../../e2e/loja';

test('delivered from the detail page, unpaid and then paid', async ({ page }) => {
  const loja = await novaLoja();
  const a = await criarOrdem(loja, { nome: 'Ana Prado', orcamento: 200 });
  await entrar(page, loja, `/os/${a.id}`);
  await page.getByRole('combobox', { name: 'Status da OS' }).selectOption('entregue');
  const dialogo = page.getByRole('dialog', { name: `Entregar a OS nº ${a.numero}` });
  await dialogo.getByRole('button', { name: 'Cartão de crédito' }).click();
  await dialogo.getByLabel('Recebido agora').uncheck();
  await expect(dialogo).toContainText('A OS fica entregue e em aberto, na lista de a receber.');
  await dialogo.getByRole('button', { name: 'Entregar e deixar a receber' }).click();
  await expect(dialogo).toBeHidden();
  await expect(page.getByRole('combobox', { name: 'Status da OS' })).toHaveValue('entregue');
  expect(await lerOrdem(loja, a.id)).toMatchObject({ status: 'entregue', pago: false, forma_pagamento: 'credito' });

  const b = await criarOrdem(loja, { nome: 'Beto Prado', orcamento: 200 });
  await page.goto(`/#/os/${b.id}`);
  await page.getByRole('combobox', { name: 'Status da OS' }).selectOption('entregue');
  const outro = page.getByRole('dialog', { name: `Entregar a OS nº ${b.numero}` });
  await outro.getByRole('button', { name: 'Entregar e receber' }).click();
  await expect(outro).toBeHidden();
  expect(await lerOrdem(loja, b.id)).toMatchObject({ status: 'entregue', pago: true, forma_pagamento: 'pix' });
  await expect(page.getByRole('region', { name: 'Histórico' })).toContainText('Entregue');
});

test('report and discount are saved and survive a reload caused by another change', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja, { nome: 'Caio Lima', orcamento: 300 });
  await entrar(page, loja, `/os/${os.id}`);
  const laudo = page.getByLabel('Laudo técnico');
  const desconto = page.getByRole('region', { name: 'Valores' }).getByLabel('Desconto');
  await laudo.fill('Conector de carga trocado');
  await desconto.fill('2500');
  await expect(desconto).toHaveValue('25,00');

  // another change reloads the page silently; the unsaved drafts stay
  await page.getByRole('combobox', { name: 'Status da OS' }).selectOption('aprovado');
  await expect(page.getByRole('region', { name: 'Histórico' })).toContainText('Aprovado');
  await expect(laudo).toHaveValue('Conector de carga trocado');
  await expect(desconto).toHaveValue('25,00');
  await expect(page.getByTestId('valor-total')).toHaveText(/300,00/);

  await page.getByRole('button', { name: 'Salvar' }).click();
  await expect(page.getByTestId('valor-total')).toHaveText(/275,00/);
  expect(await lerOrdem(loja, os.id)).toMatchObject({ laudo_tecnico: 'Conector de carga trocado', desconto: 25 });

  await page.reload();
  await expect(page.getByLabel('Laudo técnico')).toHaveValue('Conector de carga trocado');
  await expect(page.getByRole('region', { name: 'Valores' }).getByLabel('Desconto')).toHaveValue('25,00');
});

test('a delivery discount is what a later save keeps', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja, { nome: 'Davi Lima', orcamento: 100 });
  await entrar(page, loja, `/os/${os.id}`);
  await page.getByRole('combobox', { name: 'Status da OS' }).selectOption('entregue');
  const dialogo = page.getByRole('dialog');
  await dialogo.getByLabel('Desconto').fill('1500');
  await dialogo.getByRole('button', { name: 'Entregar e receber' }).click();
  await expect(dialogo).toBeHidden();
  await expect(page.getByRole('region', { name: 'Valores' }).getByLabel('Desconto')).toHaveValue('15,00');
  await page.getByLabel('Laudo técnico').fill('Limpeza');
  await page.getByRole('button', { name: 'Salvar' }).click();
  // the total read 85,00 before the save too: wait on the row itself
  await expect.poll(() => lerOrdem(loja, os.id)).toMatchObject({ desconto: 15, laudo_tecnico: 'Limpeza' });
  await expect(page.getByTestId('valor-total')).toHaveText(/85,00/);
});

test('an unlock code cleared after the delivery reads as cleared, a device without a lock as none', async ({ page }) => {
  const loja = await novaLoja();
  const entregue = await criarOrdem(loja, { senhaTipo: 'numerica', senhaValor: '4321' });
  const semSenha = await criarOrdem(loja);
  sql(
    `update ordens set status = 'entregue' where id in (:'a', :'b');
     update ordens set data_entrega = now() - interval '31 days' where id in (:'a', :'b');
     select apagar_senhas_vencidas();`,
    { a: entregue.id, b: semSenha.id },
  );
  await entrar(page, loja, `/os/${entregue.id}`);
  const aparelho = page.getByRole('region', { name: 'Aparelho' });
  await expect(aparelho).toContainText('Senha apagada após a entrega');
  await expect(aparelho).not.toContainText('4321');
  await page.goto(`/#/os/${semSenha.id}`);
  await expect(page.getByRole('heading', { level: 1 })).toHaveText(`OS nº ${semSenha.numero}`);
  await expect(page.getByRole('region', { name: 'Aparelho' })).toContainText('Sem senha');
});

test('a technician is assigned and cleared', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja);
  await entrar(page, loja, `/os/${os.id}`);
  const tecnico = page.getByRole('combobox', { name: 'Técnico responsável' });
  await expect(tecnico.locator('option')).toHaveCount(2);
  await tecnico.selectOption({ label: loja.nomeUsuario });
  await expect.poll(async () => (await lerOrdem(loja, os.id)).tecnico_id).toBe(loja.sessao.user.id);
  await tecnico.selectOption({ label: 'Ninguém atribuído' });
  await expect.poll(async () => (await lerOrdem(loja, os.id)).tecnico_id).toBeNull();
  await expect(tecnico).toHaveValue('');
});

test('a warranty return opened from a delivered order links both ways', async ({ page }) => {
  const loja = await novaLoja();
  const origem = await criarOrdem(loja, { nome: 'Elisa Rocha', orcamento: 120, garantia: 90 });
  sql(`update ordens set status = 'entregue', pago = true where id = :'id'`, { id: origem.id });
  const entrega = new Date(String((await lerOrdem(loja, origem.id)).data_entrega));
  const fimTexto = diaDaLoja(entrega, 90).split('-').reverse().join('/');

  await entrar(page, loja, `/os/${origem.id}`);
  const garantia = page.getByRole('region', { name: 'Garantia' });
  await expect(garantia).toContainText(`Garantia até ${fimTexto}`);
  await garantia.getByRole('button', { name: 'Abrir OS de garantia' }).click();
  const dialogo = page.getByRole('dialog', { name: `Retorno da OS nº ${origem.numero}` });
  await dialogo.getByRole('button', { name: 'Abrir OS de garantia' }).click();

  await expect(page.getByRole('heading', { name: `OS nº ${origem.numero + 1}` })).toBeVisible();
  const retorno = page.getByRole('region', { name: 'Garantia' });
  await expect(retorno).toContainText('Retorno em garantia');
  await expect(page.getByText('retorno em garantia', { exact: true })).toBeVisible();
  await expect(page.getByRole('combobox', { name: 'Status da OS' })).toHaveValue('em_reparo');
  await retorno.getByRole('link', { name: `OS nº ${origem.numero}` }).click();
  await expect(page).toHaveURL(new RegExp(`#/os/${origem.id}$`));
  // the origin is not a return itself
  await expect(page.getByRole('region', { name: 'Garantia' })).not.toContainText('Retorno em garantia');
  const { data } = await loja.api.from('ordens').select('ordem_origem_id').eq('numero', origem.numero + 1).single();
  expect(data).toEqual({ ordem_origem_id: origem.id });
});

test('an expired warranty still opens a return', async ({ page }) => {
  const loja = await novaLoja();
  const origem = await criarOrdem(loja, { garantia: 30 });
  sql(
    `update ordens set status = 'entregue' where id = :'id';
     update ordens set data_entrega = now() - interval '31 days' where id = :'id';`,
    { id: origem.id },
  );
  await entrar(page, loja, `/os/${origem.id}`);
  const garantia = page.getByRole('region', { name: 'Garantia' });
  await expect(garantia).toContainText('Garantia vencida em');
  await expect(garantia).toContainText('O prazo passou.');
  await garantia.getByRole('button', { name: 'Abrir OS de garantia' }).click();
  await page.getByRole('dialog').getByLabel('O que voltou a acontecer').fill('Parou de carregar de novo');
  await page.getByRole('dialog').getByRole('button', { name: 'Abrir OS de garantia' }).click();
  await expect(page.getByText('Parou de carregar de novo')).toBeVisible();
});

test('the tracking QR code decodes to the tracking link', async ({ page }, info) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja, { telefone: '11955557777' });
  const { token_publico } = await lerOrdem(loja, os.id);
  await entrar(page, loja, `/os/${os.id}`);
  const secao = page.getByRole('region', { name: 'Acompanhamento do cliente' });
  const link = await secao.getByTestId('link-acompanhamento').textContent();
  expect(link).toMatch(new RegExp(`/os/${String(token_publico)}$`));

  const qr = secao.getByRole('img', { name: 'QR code para acompanhar a ordem de serviço' });
  await expect(qr).toBeVisible();
  // zbar needs a light border around the code, which has no quiet zone of its own
  await qr.evaluate((el) => ((el.parentElement as HTMLElement).style.padding = '24px'));
  const arquivo = info.outputPath('qr.png');
  writeFileSync(arquivo, await qr.locator('..').screenshot({ scale: 'device' }));
  const lido = execFileSync('zbarimg', ['--raw', '-q', arquivo], { encoding: 'utf8' }).trim();
  expect(lido).toBe(link);

  await expect(secao.getByRole('button', { name: 'WhatsApp' })).toBeVisible();
});

test('a missing order shows the no-order view', async ({ page }) => {
  const loja = await novaLoja();
  await entrar(page, loja, '/os/00000000-0000-0000-0000-000000000000');
  await expect(page.getByRole('alert')).toBeVisible();
  await page.getByRole('button', { name: 'Voltar para as ordens' }).click();
  await expect(page).toHaveURL(/#\/ordens$/);
});

/**
 * Fields inside their <label>: an engine may name them by the whole label with what it holds (a text
 * field's text, a check box's changing note), so none may be.
 */
const camposEmbrulhados = (page: Page) =>
  page.evaluate(() =>
    [...document.querySelectorAll('input, textarea, select')].filter((e) => e.closest('label')).map((e) => e.outerHTML.slice(0, 80)),
  );

test('fields are found by their label alone, before and after they hold text', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja, { nome: 'Rui Rótulo', orcamento: 100 });
  await entrar(page, loja, '/os/nova');
  await expect(page.getByRole('textbox', { name: 'Defeito relatado', exact: true })).toBeVisible();
  expect(await camposEmbrulhados(page)).toEqual([]);

  await page.goto(`/#/os/${os.id}`);
  const laudo = page.getByRole('textbox', { name: 'Laudo técnico', exact: true });
  await expect(laudo).toHaveValue('');
  await laudo.fill('Conector de carga trocado e aparelho testado');
  await expect(page.getByRole('textbox', { name: 'Laudo técnico', exact: true })).toHaveValue(
    'Conector de carga trocado e aparelho testado',
  );
  expect(await camposEmbrulhados(page)).toEqual([]);

  await page.getByRole('combobox', { name: 'Status da OS' }).selectOption('entregue');
  const dialogo = page.getByRole('dialog', { name: `Entregar a OS nº ${os.numero}` });
  for (const marcado of [true, false]) {
    const caixa = dialogo.getByRole('checkbox', { name: 'Recebido agora', exact: true });
    await expect(caixa).toBeChecked({ checked: marcado });
    await caixa.setChecked(!marcado);
  }
  expect(await camposEmbrulhados(page)).toEqual([]);
  await dialogo.getByRole('button', { name: 'Entregar e receber' }).click();
  await expect(dialogo).toBeHidden();

  await page.getByRole('region', { name: 'Garantia' }).getByRole('button', { name: 'Abrir OS de garantia' }).click();
  const retorno = page.getByRole('dialog', { name: `Retorno da OS nº ${os.numero}` });
  const texto = retorno.getByRole('textbox', { name: 'O que voltou a acontecer', exact: true });
  await texto.fill('A tela voltou a piscar');
  await expect(retorno.getByRole('textbox', { name: 'O que voltou a acontecer', exact: true })).toHaveValue('A tela voltou a piscar');
  expect(await camposEmbrulhados(page)).toEqual([]);
});

test('each orders screen has one level-1 heading, its title', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja);
  await entrar(page, loja, '/ordens');
  for (const [rota, titulo] of [
    ['/ordens', 'Ordens de serviço'],
    ['/os/nova', 'Nova OS'],
    [`/os/${os.id}`, `OS nº ${os.numero}`],
  ] as const) {
    await page.goto(`/#${rota}`);
    await expect(page.getByRole('heading', { level: 1 })).toHaveText(titulo);
  }
});
