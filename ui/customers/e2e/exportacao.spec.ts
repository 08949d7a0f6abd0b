import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test, type Download, type Page } from '@playwright/test';
import { simularHost } from '../../e2e/apoio';
import { criarOrdem, entrar, novaLoja, sql, type Loja } from '../../e2e/loja';

const NOTA = 'liga; depois "das 18h"\nsem falta';

// 23:30 in São Paulo is already the next day in UTC: the files carry the shop's day, whenever the suite runs.
const AGORA = new Date('2026-03-10T23:30:00-03:00');
const DIA = '2026-03-10';

/** Two customers entered on a known day; the second with a number imported with its country code. */
async function lojaComClientes(notaDaBia: string): Promise<Loja> {
  const loja = await novaLoja();
  const { error } = await loja.api.from('clientes').insert([
    { tenant_id: loja.tenantId, nome: 'Ana Lima', telefone: '11988887777', cpf: '52998224725', endereco: 'Rua A, 1', observacao: NOTA },
    { tenant_id: loja.tenantId, nome: 'Bia Rocha', telefone: '5511977776666', observacao: notaDaBia },
  ]);
  if (error) throw new Error(error.message);
  sql(`update clientes set criado_em = '2026-03-02 12:00:00-03' where tenant_id = :'t'`, { t: loja.tenantId });
  return loja;
}

const baixar = (page: Page, rotulo: string) =>
  page.getByRole('listitem').filter({ hasText: rotulo }).getByRole('button', { name: 'Baixar', exact: true });
const naJanela = <T,>(page: Page, nome: string) => page.evaluate((n) => (window as unknown as Record<string, T>)[n]!, nome);
const responder = (page: Page, respostas: (string | null)[]) =>
  page.evaluate((r) => (window as unknown as { __respostasDialogo: (string | null)[] }).__respostasDialogo.push(...r), respostas);

test('inside the host: the save dialog, then salvar_arquivo with the file; a cancel stops "Baixar tudo"; a failed write', async ({ page }) => {
  const loja = await lojaComClientes('=1+1');
  await simularHost(page);
  await page.clock.setFixedTime(AGORA);
  await entrar(page, loja, '/configuracoes');
  await page.getByRole('tab', { name: 'Backup e importação' }).click(); // the settings open on their first tab

  await responder(page, ['/casa/clientes.csv']);
  await baixar(page, 'Clientes').click();
  await expect(page.getByText('Arquivo de clientes salvo.')).toBeVisible();
  expect(await naJanela(page, '__dialogos')).toEqual([
    { defaultPath: `clientes-${DIA}.csv`, filters: [{ name: 'CSV', extensions: ['csv'] }] },
  ]);
  expect(await naJanela(page, '__comandos')).toEqual([
    {
      comando: 'salvar_arquivo',
      args: {
        caminho: '/casa/clientes.csv',
        conteudo:
          '\uFEFFNome;Telefone;CPF;Endereço;Observação;Cliente desde\r\n' +
          'Ana Lima;(11) 98888-7777;52998224725;Rua A, 1;"liga; depois ""das 18h""\nsem falta";02/03/2026\r\n' +
          "Bia Rocha;5511977776666;;;'=1+1;02/03/2026",
      },
    },
  ]);

  // The second file's dialog is cancelled: the first stays saved, no third or fourth is made.
  await responder(page, ['/casa/clientes.csv']);
  await page.getByRole('button', { name: 'Baixar tudo' }).click();
  await expect(page.getByText('Exportação interrompida.')).toBeVisible();
  const dialogos = await naJanela<{ defaultPath: string }[]>(page, '__dialogos');
  expect(dialogos.map((d) => d.defaultPath)).toEqual([`clientes-${DIA}.csv`, `clientes-${DIA}.csv`, `ordens-${DIA}.csv`]);
  expect(await naJanela<unknown[]>(page, '__comandos')).toHaveLength(2);

  await page.evaluate(() => ((window as unknown as Record<string, string>)['__falhaComando'] = 'Permission denied (os error 13)'));
  await responder(page, ['/root/vendas.csv']);
  await baixar(page, 'Vendas de balcão').click();
  await expect(page.getByRole('alert')).toHaveText('Não foi possível salvar o arquivo: Permission denied (os error 13)');
  await expect(baixar(page, 'Vendas de balcão')).toBeEnabled();
});

/** Python's csv module, as a spreadsheet user's script would read the file. */
function lerComPython(caminho: string): string[][] {
  const saida = execFileSync(
    'python3',
    ['-c', 'import csv,json,sys; print(json.dumps(list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=";"))))', caminho],
    { encoding: 'utf8' },
  );
  return JSON.parse(saida) as string[][];
}

test('in a browser every file downloads, Python reads each, and the customers file imports back equal', async ({ page, browser }) => {
  const loja = await lojaComClientes('vip, paga em dia');
  await criarOrdem(loja, { nome: 'Carla Dias', marca: 'Apple', modelo: 'iPhone 11', orcamento: 150 });
  await page.clock.setFixedTime(AGORA);
  await entrar(page, loja, '/configuracoes');
  await page.getByRole('tab', { name: 'Backup e importação' }).click(); // the settings open on their first tab
  const pasta = mkdtempSync(join(tmpdir(), 'kelvora-export-'));
  const baixados: Promise<string>[] = [];
  page.on('download', (d: Download) => {
    baixados.push(d.saveAs(join(pasta, d.suggestedFilename())).then(() => d.suggestedFilename()));
  });

  await page.getByRole('button', { name: 'Baixar tudo' }).click();
  await expect(page.getByText('Todos os arquivos foram salvos.')).toBeVisible();
  await expect.poll(() => baixados.length).toBe(4);
  const nomes = await Promise.all(baixados);
  expect(nomes).toEqual(['clientes', 'ordens', 'vendas', 'estoque'].map((k) => `${k}-${DIA}.csv`));

  const [clientes, ordens, vendas, estoque] = nomes.map((n) => lerComPython(join(pasta, n)));
  expect(clientes).toEqual([
    ['Nome', 'Telefone', 'CPF', 'Endereço', 'Observação', 'Cliente desde'],
    ['Ana Lima', '(11) 98888-7777', '52998224725', 'Rua A, 1', NOTA, '02/03/2026'],
    ['Bia Rocha', '5511977776666', '', '', 'vip, paga em dia', '02/03/2026'],
    ['Carla Dias', expect.stringMatching(/^\(11\) 9/), '', '', '', expect.any(String)],
  ]);
  expect(ordens?.[0]).toHaveLength(20);
  expect(ordens?.[1]).toEqual(expect.arrayContaining(['Orçamento', 'Carla Dias', 'Apple iPhone 11', '150,00', 'não', '—']));
  expect(vendas).toEqual([['Nº', 'Data', 'Cliente', 'Subtotal', 'Desconto', 'Total', 'Pagamento', 'Pago', 'Cancelada em', 'Motivo do cancelamento', 'Observação']]);
  expect(estoque).toEqual([['Data', 'Item', 'Código', 'Movimento', 'Quantidade', 'Custo unit.', 'Fornecedor', 'Quem', 'Observação']]);
  expect(readFileSync(join(pasta, nomes[0]!)).subarray(0, 3)).toEqual(Buffer.from([0xef, 0xbb, 0xbf]));

  // Round trip: the file imported into another store gives the same customers.
  const outra = await novaLoja();
  const pagina = await browser.newPage();
  await entrar(pagina, outra, '/configuracoes');
  await pagina.getByRole('tab', { name: 'Backup e importação' }).click(); // the settings open on their first tab
  await pagina.getByLabel('Arquivo CSV de clientes').setInputFiles(join(pasta, nomes[0]!));
  await pagina.getByRole('button', { name: 'Importar 3 clientes' }).click();
  await expect(pagina.getByText('3 clientes importados.')).toBeVisible();
  const ler = (l: Loja) =>
    sql(`select json_agg(json_build_array(nome, telefone, cpf, endereco, observacao) order by nome) from clientes where tenant_id = :'t'`, {
      t: l.tenantId,
    });
  expect(ler(outra)).toBe(ler(loja));
});
