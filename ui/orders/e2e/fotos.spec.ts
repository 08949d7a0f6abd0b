import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test, type Locator, type Page } from '@playwright/test';
import { criarOrdem, entrar, novaLoja, sql, type Loja } from '../../e2e/loja';

const pasta = mkdtempSync(join(tmpdir(), 'kelvora-fotos-'));

/** A JPEG of the given size: blue with a red square at its top left corner, as the file stores it. */
function jpeg(nome: string, largura: number, altura: number): string {
  const arquivo = join(pasta, nome);
  execFileSync('convert', ['-size', `${largura}x${altura}`, 'xc:blue', '-fill', 'red', '-draw', 'rectangle 0,0 199,199', '-strip', arquivo]);
  return arquivo;
}

/** The same picture tagged EXIF orientation 6 (shown turned 90° clockwise): an APP1 segment after SOI. */
function comOrientacao6(arquivo: string): string {
  const exif = Buffer.from([
    0xff, 0xe1, 0x00, 0x22, ...Buffer.from('Exif\0\0'), 0x4d, 0x4d, 0x00, 0x2a, 0x00, 0x00, 0x00, 0x08,
    0x00, 0x01, 0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  ]);
  const bruto = readFileSync(arquivo);
  const girado = arquivo.replace(/\.jpg$/, '-6.jpg');
  writeFileSync(girado, Buffer.concat([bruto.subarray(0, 2), exif, bruto.subarray(2)]));
  return girado;
}

const secao = (page: Page) => page.getByRole('region', { name: 'Fotos', exact: true });
const momento = (page: Page, nome: string) => secao(page).getByRole('group', { name: nome });

async function escolher(grupo: Locator, arquivos: string[]): Promise<void> {
  const seletor = grupo.page().waitForEvent('filechooser');
  await grupo.getByRole('button', { name: 'Adicionar' }).click();
  await (await seletor).setFiles(arquivos);
}

const caminhos = (ordemId: string, momentoFoto: string) =>
  sql(`select coalesce(string_agg(url, ',' order by criado_em), '') from ordem_fotos where ordem_id = :'o' and momento = :'m'`, {
    o: ordemId,
    m: momentoFoto,
  })
    .split(',')
    .filter(Boolean);

const arquivosGuardados = (ordemId: string) =>
  Number(sql(`select count(*) from storage.objects where bucket_id = 'ordem-fotos' and name like '%' || :'o' || '%'`, { o: ordemId }));

/** What ImageMagick reads in the stored file: width, height, and the colours of two top corners. */
async function guardada(loja: Loja, caminho: string): Promise<string[]> {
  const { data, error } = await loja.api.storage.from('ordem-fotos').download(caminho);
  if (error) throw new Error(error.message);
  const arquivo = join(pasta, caminho.replaceAll('/', '_'));
  writeFileSync(arquivo, Buffer.from(await data.arrayBuffer()));
  const formato = '%w %h %[orientation] %[fx:p{10,10}.r>0.5?1:0] %[fx:p{w-11,10}.r>0.5?1:0]';
  return execFileSync('identify', ['-format', formato, arquivo], { encoding: 'utf8' }).split(' ');
}

test('photos: a 4000 × 3000 photo is stored at 1600 × 1200, an EXIF-turned one upright, the viewer deletes', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja);
  await entrar(page, loja, `/os/${os.id}`);
  const entrada = momento(page, 'Entrada');
  await expect(entrada).toContainText('Sem foto.');

  await escolher(entrada, [jpeg('grande.jpg', 4000, 3000), comOrientacao6(jpeg('deitada.jpg', 2000, 1500))]);
  const miniaturas = entrada.getByRole('button', { name: 'Foto de entrada' });
  await expect(miniaturas).toHaveCount(2);
  await expect(entrada.getByRole('button', { name: 'Adicionar' })).toBeEnabled();
  await expect(miniaturas.first()).toHaveAttribute('title', /^\d\d\/\d\d\/\d{4} às \d\d:\d\d$/);

  const [grande, deitada] = caminhos(os.id, 'entrada');
  expect(grande).toMatch(new RegExp(`^${loja.tenantId}/${os.id}/[0-9a-f-]{36}\\.jpg$`));
  // Red square at the top left; the turned one has it at the top right, and no tag left to turn it again.
  expect(await guardada(loja, grande!)).toEqual(['1600', '1200', 'Undefined', '1', '0']);
  expect(await guardada(loja, deitada!)).toEqual(['1200', '1600', 'Undefined', '0', '1']);
  expect(sql(`select string_agg(distinct metadata->>'mimetype', ',') from storage.objects where name like :'p'`, { p: `%${os.id}%` })).toBe(
    'image/jpeg',
  );

  await miniaturas.first().click();
  const visor = page.getByRole('dialog', { name: 'Foto de entrada' });
  await expect(visor).toContainText(/Entrada · \d\d\/\d\d\/\d{4} às \d\d:\d\d/);
  await visor.getByRole('button', { name: 'Apagar' }).click();
  await expect(visor).toBeHidden();
  await expect(miniaturas).toHaveCount(1);
  expect(caminhos(os.id, 'entrada')).toEqual([deitada]);
  expect(arquivosGuardados(os.id)).toBe(1);

  await miniaturas.click();
  await page.mouse.click(5, 5); // outside the picture and its caption
  await expect(visor).toBeHidden();
});

test('photos: the second of three files cannot be opened, the first stays and the third is not sent', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja);
  const quebrada = join(pasta, 'quebrada.jpg');
  writeFileSync(quebrada, 'isto não é uma foto');
  await entrar(page, loja, `/os/${os.id}`);
  const servico = momento(page, 'Serviço');
  await expect(servico).toContainText('Sem foto.');

  await escolher(servico, [jpeg('pequena.jpg', 800, 600), quebrada, jpeg('terceira.jpg', 900, 700)]);
  await expect(page.getByRole('alert')).toContainText('Não deu para abrir quebrada.jpg. Use uma foto JPG ou PNG.');
  await expect(servico.getByRole('button', { name: 'Adicionar' })).toBeEnabled();
  const [pequena, ...outras] = caminhos(os.id, 'servico');
  expect(outras).toEqual([]);
  expect((await guardada(loja, pequena!)).slice(0, 2)).toEqual(['800', '600']);
  expect(arquivosGuardados(os.id)).toBe(1);

  await page.reload();
  await expect(servico.getByRole('button', { name: 'Foto de serviço' })).toHaveCount(1);
});

test('photos: six photos get their addresses in one request', async ({ page }) => {
  const loja = await novaLoja();
  const os = await criarOrdem(loja);
  const conteudo = readFileSync(jpeg('seis.jpg', 200, 150));
  for (let i = 0; i < 6; i++) {
    const caminho = `${loja.tenantId}/${os.id}/${crypto.randomUUID()}.jpg`;
    const envio = await loja.api.storage.from('ordem-fotos').upload(caminho, new Blob([conteudo], { type: 'image/jpeg' }));
    if (envio.error) throw new Error(envio.error.message);
    const linha = await loja.api.from('ordem_fotos').insert({ ordem_id: os.id, url: caminho, momento: i < 3 ? 'entrada' : 'saida' } as never);
    if (linha.error) throw new Error(linha.error.message);
  }
  const assinaturas: string[] = [];
  page.on('request', (r) => {
    if (r.method() === 'POST' && r.url().includes('/storage/v1/object/sign/')) assinaturas.push(r.url());
  });
  await entrar(page, loja, `/os/${os.id}`);
  const imagens = secao(page).getByRole('img');
  await expect(imagens).toHaveCount(6);
  await expect
    .poll(() => imagens.evaluateAll((lista) => lista.filter((i) => (i as HTMLImageElement).naturalWidth === 200).length))
    .toBe(6);
  expect(assinaturas).toEqual([expect.stringMatching(/\/storage\/v1\/object\/sign\/ordem-fotos$/)]);
});

test('with exigir_entrada, "Em reparo" is refused until the checklist is filled and an entry photo exists', async ({ page }) => {
  const loja = await novaLoja();
  sql(`update tenants set exigir_entrada = true where id = :'t'`, { t: loja.tenantId });
  const os = await criarOrdem(loja, { checklist: [{ item: 'tela', estado: 'nao_testado' }] });
  await entrar(page, loja, `/os/${os.id}`);
  const status = page.getByLabel('Status da OS');
  const alerta = page.getByRole('alert');
  const statusGuardado = () => sql(`select status from ordens where id = :'o'`, { o: os.id });

  await status.selectOption({ label: 'Em reparo' });
  await expect(alerta).toContainText('Falta: o checklist de entrada (1 item em "Não testado") e uma foto de entrada.');
  await expect(status).toHaveValue('orcamento');

  await page.getByLabel('Estado de tela').selectOption({ label: 'Ok' });
  await expect(alerta).toBeHidden();
  await status.selectOption({ label: 'Em reparo' });
  await expect(alerta).toContainText('Falta: uma foto de entrada.');
  expect(statusGuardado()).toBe('orcamento');

  await escolher(momento(page, 'Entrada'), [jpeg('entrada.jpg', 640, 480)]);
  await expect(momento(page, 'Entrada').getByRole('button', { name: 'Foto de entrada' })).toHaveCount(1);
  await status.selectOption({ label: 'Em reparo' });
  await expect(status).toHaveValue('em_reparo');
  expect(statusGuardado()).toBe('em_reparo');
});
