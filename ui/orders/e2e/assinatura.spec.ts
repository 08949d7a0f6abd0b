import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test, type Page } from '@playwright/test';
import { criarOrdem, entrar, novaLoja, sql, type Loja } from '../../e2e/loja';

const secao = (page: Page) => page.getByRole('region', { name: 'Assinatura do cliente', exact: true });

/** A zigzag across the pad with the mouse. */
async function desenhar(page: Page): Promise<void> {
  const pad = secao(page).getByLabel('Espaço para assinar');
  await pad.scrollIntoViewIfNeeded();
  const caixa = await pad.boundingBox();
  if (!caixa) throw new Error('pad not shown');
  await page.mouse.move(caixa.x + 20, caixa.y + 20);
  await page.mouse.down();
  for (let i = 1; i <= 8; i++) await page.mouse.move(caixa.x + 20 + i * 40, caixa.y + (i % 2 ? caixa.height - 20 : 20), { steps: 4 });
  await page.mouse.up();
}

const assinatura = (ordemId: string) =>
  sql(`select coalesce(assinatura_url, '') || '|' || coalesce(assinado_nome, '') from ordens where id = :'o'`, { o: ordemId }).split('|');

const arquivosGuardados = (ordemId: string) =>
  sql(`select coalesce(string_agg(name, ','), '') from storage.objects where bucket_id = 'ordem-fotos' and name like '%' || :'o' || '%'`, {
    o: ordemId,
  });

/** ImageMagick's reading of the stored file: width, height, the strongest alpha, the stored type. */
async function guardada(loja: Loja, caminho: string): Promise<string> {
  const { data, error } = await loja.api.storage.from('ordem-fotos').download(caminho);
  if (error) throw new Error(error.message);
  const arquivo = join(mkdtempSync(join(tmpdir(), 'kelvora-assinatura-')), 'assinatura.png');
  writeFileSync(arquivo, Buffer.from(await data.arrayBuffer()));
  return `${execFileSync('identify', ['-format', '%m %w %h %[fx:maxima.a]', arquivo], { encoding: 'utf8' })} ${data.type}`;
}

test('signature drawn with the mouse is stored as a 640 × 200 PNG with the name written properly; signing again removes it', async ({
  page,
}) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja, { nome: 'João Cliente' });
  await entrar(page, loja, `/os/${os.id}`);
  const quadro = secao(page);
  const nome = quadro.getByLabel('Quem está assinando');
  const gravar = quadro.getByRole('button', { name: 'Gravar assinatura' });
  const limpar = quadro.getByRole('button', { name: 'Limpar' });
  await expect(nome).toHaveValue('João Cliente');
  await expect(gravar).toBeDisabled();
  await expect(limpar).toBeDisabled();

  await desenhar(page);
  await limpar.click();
  await expect(gravar).toBeDisabled();
  await desenhar(page);
  await nome.fill('MARIA DA silva');
  await gravar.click();

  await expect(quadro).toContainText(/Assinado por Maria da Silva em \d\d\/\d\d\/\d{4} às \d\d:\d\d\./);
  await expect
    .poll(() => quadro.getByRole('img', { name: 'Assinatura do cliente' }).evaluate((i) => (i as HTMLImageElement).naturalWidth))
    .toBe(640);
  const [caminho, assinadoNome] = assinatura(os.id);
  expect(caminho).toMatch(new RegExp(`^${loja.tenantId}/${os.id}/assinatura-\\d{13}\\.png$`));
  expect(assinadoNome).toBe('Maria da Silva');
  expect(await guardada(loja, caminho!)).toBe('PNG 640 200 1 image/png');

  await quadro.getByRole('button', { name: 'Assinar de novo' }).click();
  await expect(nome).toHaveValue('João Cliente');
  expect(assinatura(os.id)).toEqual(['', '']);
  expect(arquivosGuardados(os.id)).toBe('');

  await nome.fill('');
  await desenhar(page);
  await gravar.click();
  await expect(quadro).toContainText(/Assinado por cliente em \d\d\/\d\d\/\d{4} às \d\d:\d\d\./);
  expect(assinatura(os.id)[1]).toBe('');
});

test('a second station saving over a signature it did not see is refused and its file removed', async ({ page, browser }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja);
  const { baseURL, locale, timezoneId, viewport } = test.info().project.use;
  const outra = await (await browser.newContext({ baseURL, locale, timezoneId, viewport })).newPage();
  await entrar(page, loja, `/os/${os.id}`);
  await entrar(outra, loja, `/os/${os.id}`);
  await desenhar(page);
  await desenhar(outra);
  await secao(outra).getByLabel('Quem está assinando').fill('Outra Pessoa');

  await secao(page).getByRole('button', { name: 'Gravar assinatura' }).click();
  await expect(secao(page)).toContainText('Assinado por Cliente Teste em');
  const [primeira] = assinatura(os.id);

  await secao(outra).getByRole('button', { name: 'Gravar assinatura' }).click();
  await expect(outra.getByRole('alert')).toContainText(
    'A assinatura desta OS mudou em outro computador. Confira antes de assinar.',
  );
  await expect(secao(outra)).toContainText('Assinado por Cliente Teste em');
  expect(assinatura(os.id)).toEqual([primeira, 'Cliente Teste']);
  expect(arquivosGuardados(os.id)).toBe(primeira);
  await outra.context().close();
});
