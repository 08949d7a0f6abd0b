// Customers on a busy store: the import of 5,000 customers (file chosen -> preview painted, "Importar"
// -> the message, time per batch of 200); the directory with 10,000 customers and 20,000 orders (first
// paint, one search keystroke with the 250 ms wait taken out, the listar_clientes reads and how many
// pages); and the four exports of that store (time and size per file). Medians of the runs, in
// Chromium, on a database, backend server and page build of its own, on ports free at run time.
// Reports, never asserts.
import { execFileSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import {
  abrirNavegador,
  bancoNovo,
  cargaMedia,
  contextoComSessao,
  linha,
  mediana,
  novaLoja as novaLojaEm,
  pastaTemporaria,
  sql as sqlEm,
  subirServidores,
} from './apoio.mjs';

const BANCO = process.env.KELVORA_BENCH_CLIENTES_DB ?? 'kelvora_bench_clientes';
const IMPORTADOS = 5000;
const CLIENTES = 10000;
// More than the stock statement's cap of 5,000.
const MOVIMENTOS = 6000;
const RODADAS = 3;
const ESPERA_BUSCA = 250;
const sql = (texto, variaveis) => sqlEm(BANCO, texto, variaveis);
const temp = pastaTemporaria('clientes');

bancoNovo(BANCO);
const servidores = await subirServidores({ banco: BANCO });
const PAGINA = servidores.pagina;

/** A new owner with an empty store of its own. */
const novaLoja = () => novaLojaEm(servidores.urlBackend);

const navegador = await abrirNavegador();
async function abrir(loja) {
  const contexto = await contextoComSessao(navegador, servidores.urlBackend, loja.sessao, { acceptDownloads: true });
  return contexto.newPage();
}

const agora = (pagina) => pagina.evaluate(() => performance.now());
/** The page's clock at the first frame in which `seletor`'s text matches. */
const pintado = (pagina, seletor, texto) =>
  pagina
    .waitForFunction(([s, t]) => new RegExp(t).test(document.querySelector(s)?.textContent ?? '') && performance.now(), [seletor, texto], {
      polling: 'raf',
      timeout: 300_000,
    })
    .then((h) => h.jsonValue());
/** Requests of this method whose URL matches, each as its time from sent to answered; `zerar` empties it. */
function leituras(pagina, metodo, padrao) {
  const lista = [];
  pagina.on('requestfinished', (r) => {
    if (r.method() === metodo && padrao.test(r.url())) lista.push(r.timing().responseEnd);
  });
  return lista;
}
/** Until the page's element holds a text other than `antes`; the page's clock at that frame. */
const mudou = (pagina, seletor, antes) =>
  pagina
    .waitForFunction(([s, a]) => (document.querySelector(s)?.textContent ?? a) !== a && performance.now(), [seletor, antes], {
      polling: 'raf',
      timeout: 300_000,
    })
    .then((h) => h.jsonValue());
const pausa = (ms) => new Promise((r) => setTimeout(r, ms));

// Import: a file of 5,000 ready customers into an empty store.
const arquivo = join(temp, 'clientes.csv');
execFileSync('python3', ['-c', `
import sys
with open(sys.argv[1], 'w', encoding='utf-8-sig', newline='') as f:
    f.write('Nome;Celular;CPF;Observação\\r\\n')
    for i in range(${IMPORTADOS}):
        f.write(f'CLIENTE {i} DA SILVA;(21) 9{i:08d};;veio da planilha\\r\\n')
`, arquivo]);
const importacao = { previa: [], importar: [], lotes: [] };
for (let rodada = 0; rodada < RODADAS; rodada++) {
  const pagina = await abrir(await novaLoja());
  await pagina.goto(`${PAGINA}/#/configuracoes`);
  await pagina.getByRole('tab', { name: 'Backup e importação' }).click();
  await pagina.getByRole('button', { name: 'Escolher arquivo CSV' }).waitFor();
  const lotes = leituras(pagina, 'POST', /\/rest\/v1\/clientes(\?|$)/);
  let t = await agora(pagina);
  await pagina.getByLabel('Arquivo CSV de clientes').setInputFiles(arquivo);
  importacao.previa.push((await pintado(pagina, 'main', `Importar ${IMPORTADOS} clientes`)) - t);
  t = await agora(pagina);
  await pagina.getByRole('button', { name: `Importar ${IMPORTADOS} clientes` }).click();
  importacao.importar.push((await pintado(pagina, 'main', `${IMPORTADOS} clientes importados`)) - t);
  while (lotes.length < IMPORTADOS / 200) await pausa(10);
  importacao.lotes.push(...lotes);
  await pagina.context().close();
}

// The busy store: 10,000 customers, 20,000 orders (two each, with devices, some open, some delivered),
// 6,000 stock movements.
const busy = await novaLoja();
let inicio = Date.now();
sql(
  `insert into clientes (tenant_id, nome, telefone, cpf, observacao, criado_em)
   select :'t', 'Cliente ' || g || case when g % 7 = 0 then ' Conceição' else ' Silva' end, '119' || lpad(g::text, 8, '0'),
          case when g % 3 = 0 then lpad(g::text, 11, '5') end, case when g % 5 = 0 then 'prefere; WhatsApp' end,
          now() - g * interval '1 hour'
   from generate_series(1, ${CLIENTES}) g;
   insert into aparelhos (tenant_id, marca, modelo, imei)
   select :'t', (array['Samsung', 'Motorola', 'Apple', 'Xiaomi'])[1 + g % 4], 'Modelo ' || g, lpad(g::text, 15, '3')
   from generate_series(1, ${CLIENTES * 2}) g;
   insert into ordens (tenant_id, cliente_id, aparelho_id, defeito_relatado, status, data_entrada, valor_servico)
   select :'t', c.id, a.id, 'Tela quebrada', (array['orcamento', 'em_reparo', 'pronto', 'entregue', 'entregue'])[1 + a.n % 5],
          now() - a.n * interval '20 minutes', 100 + a.n % 300
   from (select id, row_number() over (order by id) as n from clientes where tenant_id = :'t') c
   join (select id, row_number() over (order by id) as n from aparelhos where tenant_id = :'t') a on (a.n + 1) / 2 = c.n;
   insert into pecas (tenant_id, nome, sku) values (:'t', 'Tela Galaxy A10', 'TGA10');
   insert into estoque_movimentos (tenant_id, peca_id, tipo, quantidade, custo_unit, fornecedor, criado_em)
   select :'t', (select id from pecas where tenant_id = :'t'), 'entrada', 1 + g % 5, 35.5, 'Distribuidora; Centro',
          now() - g * interval '1 hour'
   from generate_series(1, ${MOVIMENTOS}) g;`,
  { t: busy.tenant },
);
const geracao = (Date.now() - inicio) / 1000;

const diretorio = { primeira: [], tecla: [], leituraTecla: [], leituraInicial: [], paginas: [] };
const pagina = await abrir(busy);
const rpc = leituras(pagina, 'POST', /\/rest\/v1\/rpc\/listar_clientes/);
const contagem = '[data-testid="contagem-clientes"]';
for (let rodada = 0; rodada < RODADAS; rodada++) {
  await pagina.goto('about:blank');
  rpc.length = 0;
  await pagina.goto(`${PAGINA}/#/clientes`);
  // From the navigation: the shell, the code, the 250 ms timer, the pages read, the rows drawn.
  diretorio.primeira.push((await pintado(pagina, 'tbody', 'Cliente')) - ESPERA_BUSCA);
  await pintado(pagina, contagem, `^${CLIENTES} clientes$`);
  diretorio.paginas.push(rpc.length);
  diretorio.leituraInicial.push(rpc.reduce((a, b) => a + b, 0));
  const busca = pagina.getByRole('searchbox', { name: 'Buscar clientes' });
  await busca.fill('Cliente 12');
  const antes = await mudou(pagina, contagem, `${CLIENTES} clientes`).then(() => pagina.locator(contagem).textContent());
  const lidas = rpc.length;
  const t = await agora(pagina);
  await busca.press('3');
  diretorio.tecla.push((await mudou(pagina, contagem, antes)) - t - ESPERA_BUSCA);
  while (rpc.length === lidas) await pausa(10);
  diretorio.leituraTecla.push(rpc.at(-1));
}

// Export: each file of the busy store as a download.
const exportacao = {};
await pagina.goto(`${PAGINA}/#/configuracoes`);
await pagina.getByRole('tab', { name: 'Backup e importação' }).click();
for (const [chave, rotulo] of [['clientes', 'Clientes'], ['ordens', 'Ordens de serviço'], ['vendas', 'Vendas de balcão'], ['estoque', 'Extrato de estoque']]) {
  const tempos = [];
  let tamanho = 0;
  for (let rodada = 0; rodada < RODADAS; rodada++) {
    const t = await agora(pagina);
    const [baixado] = await Promise.all([
      pagina.waitForEvent('download', { timeout: 300_000 }),
      pagina.getByRole('listitem').filter({ hasText: rotulo }).getByRole('button', { name: 'Baixar', exact: true }).click(),
    ]);
    tempos.push((await pintado(pagina, 'main', `Arquivo de ${chave} salvo`)) - t);
    const caminho = join(temp, `${chave}-${rodada}.csv`);
    await baixado.saveAs(caminho);
    tamanho = statSync(caminho).size;
  }
  exportacao[chave] = { tempos, tamanho };
}
await navegador.close();

console.log(
  `customers: import of ${IMPORTADOS}; directory of ${CLIENTES} customers, ${CLIENTES * 2} orders, ${MOVIMENTOS} stock movements ` +
    `(generated in ${geracao.toFixed(0)} s); ` +
    `runs: ${RODADAS}; load average ${cargaMedia()}`,
);
linha(`import: file chosen -> preview painted (${IMPORTADOS} rows, store phones checked)`, importacao.previa);
linha(`import: "Importar" -> message (${IMPORTADOS / 200} batches)`, importacao.importar);
linha('import: one batch of 200, sent -> answered', importacao.lotes);
linha('directory: navigation -> first rows painted, the 250 ms wait taken out', diretorio.primeira);
linha('directory: listar_clientes, all pages of the first read (sum)', diretorio.leituraInicial);
console.log(`directory: pages read for ${CLIENTES} customers: ${mediana(diretorio.paginas)}`);
linha('directory: one search keystroke -> rows painted, the 250 ms wait taken out', diretorio.tecla);
linha('directory: listar_clientes for that keystroke', diretorio.leituraTecla);
for (const [chave, { tempos, tamanho }] of Object.entries(exportacao)) {
  linha(`export ${chave}: "Baixar" -> saved (${(tamanho / 1024).toFixed(0)} KiB)`, tempos);
}
process.exit(0);
