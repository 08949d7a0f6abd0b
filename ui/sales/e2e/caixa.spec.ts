import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test, type Page } from '@playwright/test';
import { entrar, novaLoja, sql, type Loja } from '../../e2e/loja';
import { criarItens, estoqueDe, venderPelaApi } from './balcao';

const lista = (page: Page) => page.getByRole('list', { name: 'Vendas do período' });
const linhaDaVenda = (page: Page, numero: number) =>
  lista(page).getByRole('button', { name: new RegExp(`^nº ${numero}\\b`), expanded: undefined });
const cartao = (page: Page, rotulo: string) => page.getByLabel(rotulo, { exact: true });

/** Moves a sale to a wall-clock time in São Paulo. */
function datar(id: string, quando: string) {
  sql(`update public.vendas set criado_em = (:'quando')::timestamp at time zone 'America/Sao_Paulo' where id = :'id'`, { id, quando });
}

async function loja3(): Promise<{ loja: Loja; ids: Record<string, string> }> {
  const loja = await novaLoja();
  const ids = await criarItens(loja, [
    { nome: 'Capa', sku: 'CAPA', preco: 10, estoque: 10 },
    { nome: 'Cabo', sku: 'CABO', preco: 30, estoque: 10 },
  ]);
  return { loja, ids };
}

test('"Hoje" is the local day; cards leave cancelled sales out; receiving lowers only "A receber"', async ({ page }) => {
  const { loja, ids } = await loja3();
  const capa = { peca_id: ids.Capa!, quantidade: 1, preco_unit: 10 };
  const ontem = await venderPelaApi(loja, [capa]);
  const fiado = await venderPelaApi(loja, [{ peca_id: ids.Cabo!, quantidade: 1, preco_unit: 30 }], { pago: false, forma: null });
  const cancelada = await venderPelaApi(loja, [{ ...capa, quantidade: 2 }], { forma: 'dinheiro' });
  await loja.api.rpc('cancelar_venda', { p_venda_id: cancelada.id });
  // 23:00 on the 14th is already the 15th in UTC: a UTC day, or a local date read as UTC, takes it in.
  datar(ontem.id, '2025-03-14 23:00');
  datar(fiado.id, '2025-03-15 20:00');
  datar(cancelada.id, '2025-03-15 22:15');
  await page.clock.setFixedTime(new Date('2025-03-15T22:30:00-03:00'));

  await entrar(page, loja, '/vendas');
  await expect(page.getByRole('heading', { name: 'Vendas de balcão' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Hoje' })).toHaveAttribute('aria-pressed', 'true');
  await expect(lista(page).getByRole('button', { expanded: false })).toHaveText([
    new RegExp(`^nº ${cancelada.numero}Consumidor15/03/2025 às 22:15 · Dinheirocancelada`),
    new RegExp(`^nº ${fiado.numero}Consumidor15/03/2025 às 20:00a receberR\\$\\s30,00$`),
  ]);
  await expect(cartao(page, 'Vendas')).toHaveText('1');
  await expect(cartao(page, 'Entrou')).toHaveText('R$ 30,00');
  await expect(cartao(page, 'A receber')).toHaveText('R$ 30,00');

  await page.getByRole('button', { name: 'Últimos 7 dias' }).click();
  await expect(lista(page).getByRole('button', { expanded: false })).toHaveCount(3);
  await expect(cartao(page, 'Entrou')).toHaveText('R$ 40,00');

  await linhaDaVenda(page, fiado.numero).click();
  await page.getByRole('button', { name: 'Cartão de crédito' }).click();
  await expect(cartao(page, 'A receber')).toHaveText('R$ 0,00');
  await expect(cartao(page, 'Entrou')).toHaveText('R$ 40,00');
  await expect(linhaDaVenda(page, fiado.numero)).toContainText('Cartão de crédito');
  await expect(page.getByText('Receber em:')).toHaveCount(0);

  await page.getByRole('button', { name: 'Mês passado' }).click();
  await expect(page.getByText('Nenhuma venda no período.')).toBeVisible();
});

test('cancelling with and without a reason puts stock back once; a stale page is refused; lines are read once', async ({ page, context }) => {
  const { loja, ids } = await loja3();
  const comDesconto = await venderPelaApi(
    loja,
    [
      { peca_id: ids.Capa!, quantidade: 2, preco_unit: 10 },
      { peca_id: ids.Cabo!, quantidade: 1, preco_unit: 1 },
    ],
    { desconto: 1 },
  );
  const simples = await venderPelaApi(loja, [{ peca_id: ids.Cabo!, quantidade: 3, preco_unit: 30 }]);
  const leituras: string[] = [];
  page.on('request', (r) => {
    if (r.url().includes('/rest/v1/venda_itens')) leituras.push(r.url());
  });
  await entrar(page, loja, '/vendas');

  const linha = linhaDaVenda(page, comDesconto.numero);
  await linha.click();
  await expect(page.getByText('Desconto de R$ 1,00 sobre R$ 21,00.')).toBeVisible();
  await expect(lista(page).getByText('2 × R$ 10,00')).toBeVisible();
  await linha.click();
  await expect(page.getByText('Desconto de R$ 1,00 sobre R$ 21,00.')).toHaveCount(0);
  await linha.click();
  await expect(lista(page).getByText('2 × R$ 10,00')).toBeVisible();
  expect(leituras).toHaveLength(1);

  await page.getByRole('button', { name: 'Cancelar venda' }).click();
  const dialogo = page.getByRole('dialog', { name: `Cancelar a venda nº ${comDesconto.numero}` });
  await dialogo.getByLabel('Motivo').fill('Cliente desistiu');
  await dialogo.getByRole('button', { name: 'Cancelar a venda' }).click();
  await expect(dialogo).toBeHidden();
  await expect(lista(page).getByText(/^Cancelada em \d\d\/\d\d\/\d{4} às \d\d:\d\d — Cliente desistiu\. Os produtos voltaram para o estoque\.$/)).toBeVisible();
  expect([await estoqueDe(loja, ids.Capa!), await estoqueDe(loja, ids.Cabo!)]).toEqual([10, 7]);

  // Another computer still shows the second sale as it was; this one cancels it without a reason.
  const velha = await context.newPage();
  await velha.goto(page.url());
  await linhaDaVenda(velha, simples.numero).click();
  await linhaDaVenda(page, simples.numero).click();
  await page.getByRole('button', { name: 'Cancelar venda' }).click();
  await page.getByRole('dialog').getByRole('button', { name: 'Cancelar a venda' }).click();
  await expect(lista(page).getByText(/^Cancelada em \d\d\/\d\d\/\d{4} às \d\d:\d\d\. Os produtos voltaram para o estoque\.$/)).toBeVisible();
  expect(await estoqueDe(loja, ids.Cabo!)).toBe(10);
  const { data } = await loja.api.from('vendas').select('numero, cancelada_motivo').order('numero');
  expect(data).toEqual([
    { numero: comDesconto.numero, cancelada_motivo: 'Cliente desistiu' },
    { numero: simples.numero, cancelada_motivo: null },
  ]);

  await velha.getByRole('button', { name: 'Cancelar venda' }).click();
  const dialogoVelho = velha.getByRole('dialog');
  await dialogoVelho.getByRole('button', { name: 'Cancelar a venda' }).click();
  await expect(dialogoVelho.getByRole('alert')).toHaveText('Esta venda já foi cancelada.');
  await dialogoVelho.getByRole('button', { name: 'Voltar' }).click();
  await expect(velha.getByRole('alert')).toHaveText('Esta venda já foi cancelada.');
  expect(await estoqueDe(loja, ids.Cabo!)).toBe(10);
});

/** The print frame's document, printed by Chromium on its own paper and read back by poppler. */
async function cupomEmPdf(page: Page, n: number): Promise<{ texto: string; largura: number }> {
  const quadros = page.locator('iframe[srcdoc]');
  await expect(quadros).toHaveCount(n);
  const quadro = quadros.nth(n - 1);
  // The frame writes the roll's measured height into the document once it has loaded.
  await expect.poll(() => quadro.evaluate((q: HTMLIFrameElement) => !!q.contentDocument?.querySelector('style[data-papel]'))).toBe(true);
  const html = await quadro.evaluate((q: HTMLIFrameElement) => `<!DOCTYPE html>${q.contentDocument!.documentElement.outerHTML}`);
  const outra = await page.context().newPage();
  await outra.setContent(html);
  const pdf = await outra.pdf({ preferCSSPageSize: true });
  await outra.close();
  const caminho = join(mkdtempSync(join(tmpdir(), 'kelvora-cupom-')), 'cupom.pdf');
  writeFileSync(caminho, pdf);
  const info = execFileSync('pdfinfo', [caminho], { encoding: 'utf8' });
  return {
    largura: Number(/Page size:\s+([\d.]+) x/.exec(info)![1]),
    texto: execFileSync('pdftotext', ['-layout', caminho, '-'], { encoding: 'utf8' }),
  };
}

test('the reprinted receipt: a 72 mm PDF at the sale\'s own time, "VALOR EM ABERTO" only when unpaid', async ({ page }) => {
  const { loja, ids } = await loja3();
  const paga = await venderPelaApi(loja, [{ peca_id: ids.Capa!, quantidade: 2, preco_unit: 10 }], { desconto: 1.5, forma: 'debito' });
  const aberta = await venderPelaApi(loja, [{ peca_id: ids.Cabo!, quantidade: 1, preco_unit: 30 }], { pago: false, forma: null });
  sql(
    `update public.vendas set criado_em = date_trunc('day', now() at time zone 'America/Sao_Paulo') at time zone 'America/Sao_Paulo' + interval '61 seconds' where id = :'id'`,
    { id: paga.id },
  );
  await entrar(page, loja, '/vendas');

  await linhaDaVenda(page, paga.numero).click();
  await page.getByRole('button', { name: 'Cupom' }).click();
  const pdf = await cupomEmPdf(page, 1);
  expect(pdf.largura).toBeCloseTo((72 / 25.4) * 72, 0);
  const texto = pdf.texto.replace(/\s+/g, ' ');
  for (const parte of [`Venda ${paga.numero}`, 'às 00:01', 'Capa', '2 × R$ 10,00', 'R$ 20,00', 'Desconto \u2212 R$ 1,50', 'R$ 18,50', 'Cartão de débito', 'Pago', 'DOCUMENTO NÃO FISCAL', 'Não substitui nota fiscal.']) {
    expect(texto).toContain(parte);
  }
  expect(texto).not.toContain('VALOR EM ABERTO');

  await linhaDaVenda(page, aberta.numero).click();
  await page.getByRole('button', { name: 'Cupom' }).click();
  const outro = (await cupomEmPdf(page, 2)).texto.replace(/\s+/g, ' ');
  for (const parte of ['Não informado', 'Em aberto', 'VALOR EM ABERTO']) expect(outro).toContain(parte);
  expect(outro).not.toContain('Desconto');
});
