// Customers on a busy store: the import of 5,000 customers (file chosen -> preview painted, "Importar"
// -> the message, time per batch of 200); the directory with 10,000 customers and 20,000 orders (first
// paint, one search keystroke with the 250 ms wait taken out, the listar_clientes reads and how many
// pages); and the four exports of that store (time and size per file). Medians of the runs, in
// Chromium, on a database, backend server and page build of its own, on ports free at run time.
// Reports, never asserts.
import { execFileSync, spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { createServer } from 'node:net';
import { loadavg, tmpdir } from 'node:os';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { createClient } from '@supabase/supabase-js';
import { chromium } from '@playwright/test';

const RAIZ = process.cwd();
const BANCO = process.env.KELVORA_BENCH_CLIENTES_DB ?? 'kelvora_bench_clientes';
const CHAVE = process.env.VITE_PUBLISHABLE_KEY ?? 'sb_publishable_kelvoraLocal_0123456789abcdefgh';
const SERVIDOR = process.env.KELVORA_SERVER ?? 'build/backend/kelvora-server';
const IMPORTADOS = 5000;
const CLIENTES = 10000;
// More than the stock statement's cap of 5,000.
const MOVIMENTOS = 6000;
const RODADAS = 3;
const ESPERA_BUSCA = 250;
const PG = { ...process.env, PGHOST: process.env.PGHOST ?? `${RAIZ}/.local/pg/run`, PGPORT: '54322', PGUSER: 'postgres' };

function sql(texto, variaveis = {}) {
  const args = ['-X', '-q', '-t', '-A', '-v', 'ON_ERROR_STOP=1', '-d', BANCO];
  for (const [k, v] of Object.entries(variaveis)) args.push('-v', `${k}=${v}`);
  return execFileSync('psql', args, { input: texto, encoding: 'utf8', env: PG }).trim();
}

function portaLivre() {
  return new Promise((pronto, falha) => {
    const s = createServer();
    s.once('error', falha);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => pronto(port));
    });
  });
}

async function esperar(url, cabecalhos = {}) {
  for (let i = 0; i < 600; i++) {
    try {
      if ((await fetch(url, { headers: cabecalhos })).ok) return;
    } catch {
      // not up yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${url} did not answer`);
}

const processos = [];
const temp = mkdtempSync(join(tmpdir(), 'kelvora-bench-clientes-'));
process.on('exit', () => {
  for (const p of processos) p.kill();
  rmSync(temp, { recursive: true, force: true });
});

execFileSync(`${RAIZ}/scripts/db.sh`, ['fresh', BANCO], { stdio: ['ignore', 'ignore', 'inherit'] });
const portaBackend = await portaLivre();
const portaPagina = await portaLivre();
const URL_BACKEND = `http://127.0.0.1:${portaBackend}`;
const PAGINA = `http://127.0.0.1:${portaPagina}`;
processos.push(
  spawn(`${RAIZ}/scripts/server.sh`, [], {
    env: {
      ...process.env,
      KELVORA_SERVER_BIN: SERVIDOR,
      KELVORA_LISTEN: `127.0.0.1:${portaBackend}`,
      KELVORA_DB_NAME: BANCO,
      KELVORA_CORS_ORIGINS: PAGINA,
      KELVORA_RATE_PER_ADDRESS: '100000',
    },
    stdio: 'ignore',
  }),
);
await esperar(`${URL_BACKEND}/auth/v1/health`, { apikey: CHAVE });
execFileSync('npx', ['vite', 'build', '--config', 'ui/vite.config.ts', '--outDir', `${temp}/pagina`, '--logLevel', 'warn'], {
  env: { ...process.env, VITE_BACKEND_URL: URL_BACKEND },
  stdio: 'inherit',
});
processos.push(
  spawn('node_modules/.bin/vite', ['preview', '--config', 'ui/vite.config.ts', '--outDir', `${temp}/pagina`, '--port', String(portaPagina), '--strictPort'], {
    stdio: 'ignore',
  }),
);
await esperar(`${PAGINA}/`);

class SemWebSocket {
  constructor() {
    throw new Error('realtime is not used here');
  }
}

/** A new owner with an empty store of its own. */
async function novaLoja() {
  const api = createClient(URL_BACKEND, CHAVE, { auth: { persistSession: false, autoRefreshToken: false }, realtime: { transport: SemWebSocket } });
  const sufixo = randomUUID().slice(0, 8);
  const { data, error } = await api.auth.signUp({ email: `clientes-${sufixo}@teste.local`, password: `bench-${sufixo}-senha` });
  if (error) throw error;
  const loja = await api.rpc('criar_loja', { p_nome: `Bancada ${sufixo}`, p_slug: `bancada-${sufixo}`, p_telefone: '11999990000' });
  if (loja.error) throw loja.error;
  return { sessao: data.session, tenant: loja.data };
}

const navegador = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
const chaveSessao = `sb-${new URL(URL_BACKEND).hostname.split('.')[0]}-auth-token`;
async function abrir(loja) {
  const contexto = await navegador.newContext({ viewport: { width: 1440, height: 900 }, locale: 'pt-BR', acceptDownloads: true });
  await contexto.addInitScript(([k, v]) => localStorage.setItem(k, v), [chaveSessao, JSON.stringify(loja.sessao)]);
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

const mediana = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;
const linha = (nome, xs) => console.log(`${nome}: median ${ms(mediana(xs))} (min ${ms(Math.min(...xs))}, max ${ms(Math.max(...xs))})`);
console.log(
  `customers: import of ${IMPORTADOS}; directory of ${CLIENTES} customers, ${CLIENTES * 2} orders, ${MOVIMENTOS} stock movements ` +
    `(generated in ${geracao.toFixed(0)} s); ` +
    `runs: ${RODADAS}; load average ${loadavg().map((x) => x.toFixed(2)).join(' ')}`,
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
