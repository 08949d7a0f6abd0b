// Stock and services screens on a busy store (2,000 items with a year of movements, from the database
// benchmark's generator, and 2,000 catalogue services): first paint from the data's arrival, one search
// keystroke from the settled timer to the rows painted, a type filter switch, the stock dialog with its
// statement. Medians of 5 runs, read from the page's performance marks in Chromium. Runs on a database,
// backend server and page build of its own, on ports free at run time; reports, never asserts.
import { execFileSync, spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { createServer } from 'node:net';
import { loadavg, tmpdir } from 'node:os';
import { mkdtempSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { createClient } from '@supabase/supabase-js';
import { chromium } from '@playwright/test';

const RAIZ = process.cwd();
const BANCO = process.env.KELVORA_BENCH_ESTOQUE_DB ?? 'kelvora_bench_estoque';
const CHAVE = process.env.VITE_PUBLISHABLE_KEY ?? 'sb_publishable_kelvoraLocal_0123456789abcdefgh';
const SERVIDOR = process.env.KELVORA_SERVER ?? 'build/backend/kelvora-server';
const SERVICOS = 2000;
const RODADAS = 5;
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
const temp = mkdtempSync(join(tmpdir(), 'kelvora-bench-estoque-'));
function encerrar() {
  for (const p of processos) p.kill();
  rmSync(temp, { recursive: true, force: true });
}
process.on('exit', encerrar);

// The busy store, and 2,000 services in it.
execFileSync(`${RAIZ}/scripts/db.sh`, ['fresh', BANCO], { stdio: ['ignore', 'ignore', 'inherit'] });
let inicio = Date.now();
execFileSync('psql', ['-X', '-q', '-v', 'ON_ERROR_STOP=1', '-d', BANCO, '-f', 'supabase/bench/gerar.sql'], {
  env: { ...PG, PGOPTIONS: '-c client_min_messages=warning' },
  stdio: ['ignore', 'ignore', 'inherit'],
});
const geracao = (Date.now() - inicio) / 1000;
const tenant = sql(`select id from tenants where slug = 'loja-movimentada'`);
sql(
  `insert into servicos_catalogo (tenant_id, nome, preco_padrao, tempo_estimado, ativo)
   select :'t', (array['Troca de tela', 'Troca de bateria', 'Limpeza', 'Troca de conector', 'Reparo de placa'])[1 + g % 5]
            || ' ' || (array['Galaxy', 'iPhone', 'Moto', 'Redmi', 'Xperia'])[1 + (g / 5) % 5] || ' ' || g,
          case when g % 10 = 0 then 0 else 30 + g % 400 end, case when g % 3 = 0 then null else 15 + g % 240 end, g % 17 <> 0
   from generate_series(1, ${SERVICOS}) g`,
  { t: tenant },
);
const numeros = sql(
  `select (select count(*) from pecas where tenant_id = :'t') || ' ' || (select count(*) from estoque_movimentos where tenant_id = :'t')`,
  { t: tenant },
).split(' ');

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
execFileSync('npx', ['vite', 'build', '--config', 'ui/vite.config.ts', '--outDir', `${temp}/pagina`, '--logLevel', 'warn', '--bypass-lock'], {
  env: { ...process.env, VITE_BACKEND_URL: URL_BACKEND },
  stdio: 'inherit',
});
processos.push(
  spawn(
    'node_modules/.bin/vite',
    ['preview', '--config', 'ui/vite.config.ts', '--outDir', `${temp}/pagina`, '--port', String(portaPagina), '--strictPort', '--bypass-lock'],
    { stdio: ['ignore', 'ignore', 'inherit'] },
  ),
);
await esperar(`${PAGINA}/`);

// An owner account of the generated store.
class SemWebSocket {
  constructor() {
    throw new Error('realtime is not used here');
  }
}
const api = createClient(URL_BACKEND, CHAVE, { auth: { persistSession: false, autoRefreshToken: false }, realtime: { transport: SemWebSocket } });
const sufixo = randomUUID().slice(0, 8);
const { data: cadastro, error } = await api.auth.signUp({ email: `estoque-${sufixo}@teste.local`, password: `bench-${sufixo}-senha` });
if (error) throw error;
sql(`insert into usuarios (id, tenant_id, nome, papel) values (:'u', :'t', 'Dona da Bancada', 'dono')`, { u: cadastro.user.id, t: tenant });

const navegador = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
const contexto = await navegador.newContext({ viewport: { width: 1440, height: 900 }, locale: 'pt-BR' });
const chaveSessao = `sb-${new URL(URL_BACKEND).hostname.split('.')[0]}-auth-token`;
await contexto.addInitScript(([k, v]) => localStorage.setItem(k, v), [chaveSessao, JSON.stringify(cadastro.session)]);
const pagina = await contexto.newPage();

const agora = () => pagina.evaluate(() => performance.now());
const marcaDepois = (nome, t) =>
  pagina.waitForFunction(([n, t]) => (performance.getEntriesByName(n).at(-1)?.startTime ?? -1) > t, [nome, t], { timeout: 60_000 });
const entre = (a, b) =>
  pagina.evaluate(([a, b]) => performance.getEntriesByName(b).at(-1).startTime - performance.getEntriesByName(a).at(-1).startTime, [a, b]);

/** Opens a screen on a fresh document; answers data arrived -> first rows painted. */
async function abrirTela(rota, prefixo) {
  await pagina.goto('about:blank');
  await pagina.goto(`${PAGINA}/#${rota}`);
  await marcaDepois(`${prefixo}:dados`, 0);
  const dados = await pagina.evaluate((n) => performance.getEntriesByName(n).at(-1).startTime, `${prefixo}:dados`);
  await marcaDepois(`${prefixo}:lista`, dados);
  return entre(`${prefixo}:dados`, `${prefixo}:lista`);
}

/** Something that settles into a new read: the read asked (timer fired) -> rows painted, and the read itself. */
async function aposAcao(prefixo, acao) {
  const t = await agora();
  await acao();
  await marcaDepois(`${prefixo}:dados`, t);
  const dados = await pagina.evaluate((n) => performance.getEntriesByName(n).at(-1).startTime, `${prefixo}:dados`);
  await marcaDepois(`${prefixo}:lista`, dados);
  return { pintura: await entre(`${prefixo}:pedido`, `${prefixo}:lista`), leitura: await entre(`${prefixo}:pedido`, `${prefixo}:dados`) };
}

const r = { estoque: [], tecla: [], teclaLeitura: [], filtro: [], filtroLeitura: [], dialogo: [], servicos: [], teclaServicos: [] };
for (let rodada = 0; rodada < RODADAS; rodada++) {
  r.estoque.push(await abrirTela('/pecas', 'estoque'));
  const busca = pagina.getByRole('searchbox', { name: 'Buscar no estoque' });
  await aposAcao('estoque', () => busca.fill('Tel'));
  const tecla = await aposAcao('estoque', () => busca.press('a'));
  r.tecla.push(tecla.pintura);
  r.teclaLeitura.push(tecla.leitura);
  await aposAcao('estoque', () => pagina.getByRole('button', { name: 'Limpar busca' }).click());
  const filtro = await aposAcao('estoque', () => pagina.getByRole('button', { name: 'Peças', exact: true }).click());
  r.filtro.push(filtro.pintura);
  r.filtroLeitura.push(filtro.leitura);

  const primeiro = pagina.getByRole('button', { name: /^Entrada e conferência de / }).first();
  const t = await agora();
  await pagina.evaluate(() => performance.mark('bench:abrir'));
  await primeiro.click();
  await marcaDepois('estoque:extrato', t);
  r.dialogo.push(await entre('bench:abrir', 'estoque:extrato'));

  r.servicos.push(await abrirTela('/servicos', 'servicos'));
  const buscaServicos = pagina.getByRole('searchbox', { name: 'Buscar serviços' });
  await aposAcao('servicos', () => buscaServicos.fill('Troca de tel'));
  r.teclaServicos.push((await aposAcao('servicos', () => buscaServicos.press('a'))).pintura);
}
await navegador.close();

const mediana = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;
const linha = (nome, xs) => console.log(`${nome}: median ${ms(mediana(xs))} (min ${ms(Math.min(...xs))}, max ${ms(Math.max(...xs))})`);
console.log(
  `stock: ${numeros[0]} items, ${numeros[1]} movements (store generated in ${geracao.toFixed(0)} s); ${SERVICOS} services; runs: ${RODADAS}; ` +
    `load average ${loadavg().map((x) => x.toFixed(2)).join(' ')}`,
);
linha('stock page: data arrived -> list painted, opening the screen', r.estoque);
linha('stock page: one search keystroke, settled timer -> rows painted', r.tecla);
linha('stock page: one search keystroke, settled timer -> data arrived (the read)', r.teclaLeitura);
linha('stock page: type filter switch, settled timer -> rows painted', r.filtro);
linha('stock page: type filter switch, settled timer -> data arrived (the read)', r.filtroLeitura);
linha('stock dialog: click -> statement painted', r.dialogo);
linha('services page: data arrived -> list painted, opening the screen', r.servicos);
linha('services page: one search keystroke, settled timer -> rows painted', r.teclaServicos);
process.exit(0);
