// Load and fault run (started by run.sh, which owns the server and the throwaway cluster): simulated
// users of a handful of stores loop the page's own calls through supabase-js, PostgreSQL is restarted
// while they run, and afterwards SQL checks that no acknowledged write was lost or duplicated.
// Prints the report; exits non-zero only when the run itself could not happen.
import { createClient } from '@supabase/supabase-js';
import { execFile, execFileSync } from 'node:child_process';
import { createHash, randomBytes, randomUUID } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { cpus } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const env = process.env;
const setting = (name, fallback, min, max) => {
  const v = Number(env[name] ?? fallback);
  return Number.isFinite(v) ? Math.min(max, Math.max(min, Math.floor(v))) : fallback;
};
const USERS = setting('LOAD_USERS', 200, 1, 2000);
const SECONDS = setting('LOAD_SECONDS', 120, 5, 3600);
const STORES = Math.min(setting('LOAD_STORES', 8, 1, 100), USERS);
// The page signs in once and then lives on its session; 0 keeps it so, N signs in again every N rounds.
const ROUNDS_PER_SIGNIN = setting('LOAD_ROUNDS_PER_SIGNIN', 0, 0, 1_000_000);
const MAX_ROUNDS = setting('LOAD_MAX_ROUNDS', 20_000, 1, 1_000_000);
const TIMEOUT_MS = setting('LOAD_TIMEOUT', 30, 1, 300) * 1000;
// 0 leaves the database alone.
const RESTART_AT_S = setting('LOAD_RESTART_AT', Math.floor(SECONDS / 2), 0, SECONDS);
const RESTART_MODE = env.LOAD_RESTART_MODE === 'immediate' ? 'immediate' : 'fast';
// Pause between rounds (0: none, every user as fast as the server lets it), varied by ±50 %.
const THINK_MS = setting('LOAD_THINK_MS', 0, 0, 600_000);
const PHOTO_BYTES = 24 * 1024;
// After a failed call a user pauses, as a person reading the error would, instead of spinning; a
// refused sign-in is tried again after a growing pause.
const PAUSE_AFTER_ERROR_MS = 250;
const SIGNIN_RETRY_MS = [1000, 8000];

const BASE_URL = env.CARGA_URL;
const KEY = env.CARGA_KEY;
const WORK = env.CARGA_WORK;
if (!BASE_URL || !KEY || !WORK || !env.CARGA_PGDATA) {
  console.error('carga.mjs is started by backend/bench/carga/run.sh');
  process.exit(2);
}

// As the page sends them (ui/orders/api/carregarQuadro.ts, ui/orders/vocabulario.ts, regras/novaOs.ts).
const BOARD_COLUMNS =
  'id, numero, status, defeito_relatado, data_entrada, data_previsao, data_entrega, valor_servico, valor_pecas, ' +
  'desconto, valor_total, pago, token_publico, garantia_dias, cliente:clientes(nome, telefone), ' +
  'aparelho:aparelhos(marca, modelo, cor, imei)';
const BOARD_STATUS = ['orcamento', 'aprovado', 'em_reparo', 'aguardando_peca', 'pronto', 'entregue'];
const CHECKLIST = ['tela', 'touch', 'câmera frontal', 'câmera traseira', 'alto-falante', 'microfone', 'botões',
  'carcaça', 'molhou', 'já foi aberto'];

const started = performance.now();
const now = () => performance.now() - started;
const wait = (ms) => new Promise((r) => setTimeout(r, ms));

// Every request is bounded in time; the page's client does not retry reads on its own (ui/core/backend.ts).
const boundedFetch = (input, init = {}) => {
  const limit = AbortSignal.timeout(TIMEOUT_MS);
  return fetch(input, { ...init, signal: init.signal ? AbortSignal.any([init.signal, limit]) : limit });
};
// Node 20 has no WebSocket and nothing here subscribes; the client only wants a constructor.
class NoWebSocket {
  constructor() {
    throw new Error('realtime is not used here');
  }
}
function newClient() {
  const memory = new Map();
  const c = createClient(BASE_URL, KEY, {
    auth: {
      flowType: 'pkce',
      persistSession: true,
      autoRefreshToken: false,
      detectSessionInUrl: false,
      storage: {
        getItem: (k) => memory.get(k) ?? null,
        setItem: (k, v) => void memory.set(k, v),
        removeItem: (k) => void memory.delete(k),
      },
    },
    global: { fetch: boundedFetch },
    realtime: { transport: NoWebSocket },
  });
  c.rest.retry = false;
  return c;
}

// An error as "status code" ("503 PGRST000", "400 invalid_credentials"); "network" when no answer came.
function errorClass(error, status) {
  const text = `${error?.name ?? ''} ${error?.message ?? ''} ${error?.hint ?? ''}`;
  if (/TimeoutError|aborted/i.test(text)) return 'timeout';
  const s = Number(status ?? error?.status ?? error?.statusCode ?? 0);
  if (!s) return 'network';
  // PostgREST and auth carry a code; storage its error name, or only the status again.
  const code = [error?.code, error?.statusCode].find((c) => c && String(c) !== String(s));
  if (code) return `${s} ${code}`;
  const message = String(error?.message ?? '').replace(/^\{\}$/, '');
  return message ? `${s} ${message.slice(0, 40)}` : String(s);
}
// A write whose answer is a refusal (4xx) did not happen; anything else may have.
const mayHaveWritten = (cls) => !/^4\d\d/.test(cls);

const calls = []; // { name, start, end, error }
async function call(name, run) {
  const start = now();
  let result;
  let error = null;
  try {
    result = await run();
    if (result?.error) error = errorClass(result.error, result.status);
  } catch (e) {
    error = errorClass(e);
  }
  calls.push({ name, start, end: now(), error });
  return { ok: error === null, error, data: result?.data };
}

// Stores ---------------------------------------------------------------------------------------------
const runId = randomUUID().slice(0, 8);
const PASSWORD = `carga-${runId}-senha`;
async function openStore(i) {
  const c = newClient();
  const email = `carga-${runId}-${i}@teste.local`;
  const signUp = await c.auth.signUp({ email, password: PASSWORD, options: { data: { nome: `Dono ${i}` } } });
  if (signUp.error || !signUp.data.session) throw new Error(`sign-up ${i}: ${signUp.error?.message ?? 'no session'}`);
  const store = await c.rpc('criar_loja', {
    p_nome: `Assistência Carga ${i}`,
    p_slug: `carga-${runId}-${i}`,
    p_telefone: `1199990${String(i).padStart(4, '0')}`,
    p_cnpj: null,
    p_endereco: null,
    p_nome_usuario: `Dono ${i}`,
  });
  if (store.error) throw new Error(`criar_loja ${i}: ${store.error.message}`);
  const seed = await c.rpc('semear_dados_exemplo');
  if (seed.error) throw new Error(`semear_dados_exemplo ${i}: ${seed.error.message}`);
  const items = await c.from('pecas').select('id, preco').order('nome');
  if (items.error || !items.data?.length) throw new Error(`pecas ${i}: ${items.error?.message ?? 'none'}`);
  return { tenant: store.data, email, items: items.data };
}

// Acknowledged writes, checked against the database afterwards; writes with no clear answer counted.
const acked = { orders: [], sales: [], uploads: [] };
const unknown = new Map(); // tenant -> { orders, sales }
const unknownOf = (tenant) => {
  if (!unknown.has(tenant)) unknown.set(tenant, { orders: 0, sales: 0 });
  return unknown.get(tenant);
};

function photo() {
  const b = randomBytes(PHOTO_BYTES);
  b.set([0xff, 0xd8, 0xff, 0xe0], 0);
  b.set([0xff, 0xd9], PHOTO_BYTES - 2);
  return b;
}

function orderArgs(u, seq, tag) {
  const due = new Date();
  due.setDate(due.getDate() + 2);
  due.setHours(18, 0, 0, 0);
  return {
    p_cliente_id: null,
    p_cliente_nome: `Cliente ${u}-${seq}`,
    p_cliente_telefone: `219${String(u).padStart(4, '0')}${String(seq).padStart(5, '0')}`,
    p_cliente_cpf: null,
    p_marca: 'Samsung',
    p_modelo: 'Galaxy A54',
    p_cor: 'Preto',
    p_imei: null,
    p_senha_tipo: 'numerica',
    p_senha_valor: '1234',
    p_defeito: 'Tela quebrada depois de uma queda',
    p_acessorios: tag,
    p_data_previsao: due.toISOString(),
    p_garantia_dias: 90,
    p_orcamento: 150,
    p_checklist: CHECKLIST.map((item, k) => ({ item, estado: k === 0 ? 'avariado' : 'ok' })),
    p_forcar_novo_cliente: false,
  };
}

// One simulated user: signs in (trying again after a refusal), then loops board read, new order,
// counter sale and photo upload; stops at the deadline or the round bound.
const gotIn = []; // ms from the load's start to each user's first session
async function signIn(c, store, deadline) {
  for (let pause = SIGNIN_RETRY_MS[0]; now() < deadline; pause = Math.min(2 * pause, SIGNIN_RETRY_MS[1])) {
    const r = await call('sign-in', () => c.auth.signInWithPassword({ email: store.email, password: PASSWORD }));
    if (r.ok) return true;
    await wait(pause * (0.5 + Math.random()));
  }
  return false;
}
async function user(u, store, loadStart, deadline) {
  const c = newClient();
  if (!(await signIn(c, store, deadline))) return;
  gotIn.push(now() - loadStart);
  for (let round = 0, seq = 0; round < MAX_ROUNDS && now() < deadline; ) {
    // A refused sign-in keeps the session it had.
    if (ROUNDS_PER_SIGNIN && round > 0 && round % ROUNDS_PER_SIGNIN === 0) {
      await call('sign-in', () => c.auth.signInWithPassword({ email: store.email, password: PASSWORD }));
    }
    round++;
    let failed = false;
    const cutoff = new Date(Date.now() - 30 * 86_400_000).toISOString();
    const board = await call('board read', () =>
      c.from('ordens').select(BOARD_COLUMNS).in('status', BOARD_STATUS)
        .or(`status.neq.entregue,data_entrega.gte.${cutoff}`).order('data_entrada', { ascending: true }),
    );
    failed ||= !board.ok;
    if (now() >= deadline) break;

    const orderTag = `carga ${randomUUID()}`;
    const order = await call('criar_ordem', () => c.rpc('criar_ordem', orderArgs(u, seq++, orderTag)));
    const row = Array.isArray(order.data) ? order.data[0] : order.data;
    if (order.ok && row) acked.orders.push([store.tenant, row.ordem_id, row.numero, orderTag]);
    else if (order.error && mayHaveWritten(order.error)) unknownOf(store.tenant).orders++;
    failed ||= !order.ok;
    if (now() >= deadline) break;

    const item = store.items[Math.floor(Math.random() * store.items.length)];
    const saleTag = `carga ${randomUUID()}`;
    const sale = await call('registrar_venda', () =>
      c.rpc('registrar_venda', {
        p_itens: [{ peca_id: item.id, quantidade: 1, preco_unit: item.preco }],
        p_desconto: 0,
        p_forma_pagamento: 'pix',
        p_pago: true,
        p_cliente_id: null,
        p_observacao: saleTag,
      }),
    );
    const saleRow = Array.isArray(sale.data) ? sale.data[0] : sale.data;
    if (sale.ok && saleRow) acked.sales.push([store.tenant, saleRow.venda_id, saleRow.numero, saleTag]);
    else if (sale.error && mayHaveWritten(sale.error)) unknownOf(store.tenant).sales++;
    failed ||= !sale.ok;
    if (now() >= deadline) break;

    const bytes = photo();
    const path = `${store.tenant}/${row?.ordem_id ?? 'avulsas'}/entrada-${randomUUID()}.jpg`;
    const upload = await call('upload', () =>
      c.storage.from('ordem-fotos').upload(path, new Blob([bytes], { type: 'image/jpeg' }), { contentType: 'image/jpeg' }),
    );
    if (upload.ok && upload.data?.id) {
      acked.uploads.push({ path, id: upload.data.id, size: bytes.length, sha: createHash('sha256').update(bytes).digest('hex') });
    }
    failed ||= !upload.ok;
    if (failed) await wait(PAUSE_AFTER_ERROR_MS);
    if (THINK_MS) await wait(THINK_MS * (0.5 + Math.random()));
  }
}

// The database restart, on the throwaway cluster only.
const asPg = process.getuid?.() === 0 ? ['runuser', '-u', 'postgres', '--'] : [];
const pgCtl = (...args) => {
  const cmd = [...asPg, join(env.CARGA_PGBIN, 'pg_ctl'), '-D', env.CARGA_PGDATA, ...args];
  return promisify(execFile)(cmd[0], cmd.slice(1));
};
async function restartDatabase(at) {
  await wait(at - now());
  const stop = now();
  await pgCtl('-m', RESTART_MODE, '-w', 'stop');
  const down = now();
  await pgCtl('-w', '-t', '60', '-l', env.CARGA_PGLOG, 'start');
  return { stop, down, up: now() };
}

// Figures -------------------------------------------------------------------------------------------
const pct = (sorted, q) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN);
const ms = (v) => (Number.isFinite(v) ? v.toFixed(v < 10 ? 1 : 0) : '-');
const NAMES = ['sign-in', 'board read', 'criar_ordem', 'registrar_venda', 'upload'];
function countBy(list, key) {
  const m = new Map();
  for (const x of list) m.set(key(x), (m.get(key(x)) ?? 0) + 1);
  return [...m].sort((a, b) => b[1] - a[1]);
}

function psql(sql) {
  return execFileSync('psql', ['-X', '-q', '-At', '-F', '|', '-v', 'ON_ERROR_STOP=1', '-f', sql], {
    encoding: 'utf8',
    maxBuffer: 64 << 20,
  }).trim();
}

// Per store: numbers 1..n without gaps, every acknowledged write present once, rows without an answer
// explained by calls whose answer was lost, stock equal to its movements.
function checkDatabase() {
  const copy = (table, rows) => `copy ${table} from stdin with (format csv);\n${rows.map((r) => r.join(',')).join('\n')}${rows.length ? '\n' : ''}\\.\n`;
  const unknownRows = [...unknown].map(([t, v]) => [t, v.orders, v.sales]);
  const file = join(WORK, 'checks.sql');
  writeFileSync(
    file,
    `create temp table ok_orders (tenant uuid, id uuid, numero int, tag text);
create temp table ok_sales (tenant uuid, id uuid, numero int, tag text);
create temp table unknown_calls (tenant uuid, orders int, sales int);
${copy('ok_orders', acked.orders)}${copy('ok_sales', acked.sales)}${copy('unknown_calls', unknownRows)}
select t.slug,
  (select count(*) from public.ordens o where o.tenant_id = t.id),
  (select count(*) from public.ordens o where o.tenant_id = t.id and o.acessorios like 'carga %'),
  (select count(*) from ok_orders k where k.tenant = t.id),
  (select count(*) from ok_orders k where k.tenant = t.id and not exists (
     select 1 from public.ordens o where o.id = k.id and o.tenant_id = k.tenant and o.numero = k.numero and o.acessorios = k.tag)),
  (select count(*) - count(distinct o.acessorios) from public.ordens o where o.tenant_id = t.id and o.acessorios like 'carga %'),
  (select count(*) = coalesce(max(o.numero), 0) and count(distinct o.numero) = count(*) and coalesce(min(o.numero), 1) = 1
     from public.ordens o where o.tenant_id = t.id),
  (select count(*) from public.ordens o where o.tenant_id = t.id and o.acessorios like 'carga %'
     and not exists (select 1 from ok_orders k where k.id = o.id)),
  coalesce((select u.orders from unknown_calls u where u.tenant = t.id), 0),
  (select count(*) from public.vendas v where v.tenant_id = t.id),
  (select count(*) from ok_sales k where k.tenant = t.id),
  (select count(*) from ok_sales k where k.tenant = t.id and not exists (
     select 1 from public.vendas v where v.id = k.id and v.tenant_id = k.tenant and v.numero = k.numero and v.observacao = k.tag)),
  (select count(*) - count(distinct v.observacao) from public.vendas v where v.tenant_id = t.id),
  (select count(*) = coalesce(max(v.numero), 0) and count(distinct v.numero) = count(*) and coalesce(min(v.numero), 1) = 1
     from public.vendas v where v.tenant_id = t.id),
  (select count(*) from public.vendas v where v.tenant_id = t.id and not exists (select 1 from ok_sales k where k.id = v.id)),
  coalesce((select u.sales from unknown_calls u where u.tenant = t.id), 0),
  (select count(*) from public.pecas p where p.tenant_id = t.id
     and p.estoque <> coalesce((select sum(m.quantidade) from public.estoque_movimentos m where m.peca_id = p.id), 0)),
  (select count(*) from public.vendas v where v.tenant_id = t.id
     and (select count(*) from public.estoque_movimentos m where m.venda_id = v.id and m.tipo = 'venda')
      <> (select count(*) from public.venda_itens i where i.venda_id = v.id))
from public.tenants t order by t.slug;
`,
  );
  const stores = psql(file).split('\n').filter(Boolean).map((line) => {
    const f = line.split('|');
    const n = (i) => Number(f[i]);
    return {
      slug: f[0],
      orders: { rows: n(1), tagged: n(2), acked: n(3), missing: n(4), dup: n(5), gapless: f[6] === 't', unanswered: n(7), unknown: n(8) },
      sales: { rows: n(9), acked: n(10), missing: n(11), dup: n(12), gapless: f[13] === 't', unanswered: n(14), unknown: n(15) },
      stockOff: n(16),
      saleMovesOff: n(17),
    };
  });
  return stores;
}

// Objects, read back through the server as each store's owner (how bytes are kept on disk is the
// server's business): every acknowledged upload has exactly its bytes, every row its full size.
async function checkObjects(storeList) {
  const owners = new Map();
  for (const st of storeList) {
    const c = newClient();
    const r = await c.auth.signInWithPassword({ email: st.email, password: PASSWORD });
    if (r.error) throw new Error(`owner sign-in for the checks: ${r.error.message}`);
    owners.set(st.tenant, c);
  }
  const rows = psql(writeSql('objects.sql', `select name, metadata->>'size' from storage.objects where bucket_id = 'ordem-fotos';`))
    .split('\n').filter(Boolean).map((l) => l.split('|'));
  const sizes = new Map(rows.map(([name, size]) => [name, Number(size)]));
  const shaOf = new Map(acked.uploads.map((u) => [u.path, u.sha]));
  let noRow = 0, wrongBytes = 0, unreadable = 0;
  for (const up of acked.uploads) if (!sizes.has(up.path)) noRow++;
  const queue = [...sizes];
  const reader = async () => {
    for (let next = queue.pop(); next; next = queue.pop()) {
      const [name, size] = next;
      const c = owners.get(name.split('/')[0]);
      const r = c ? await c.storage.from('ordem-fotos').download(name) : { error: 'no store' };
      if (r.error || !r.data) { unreadable++; continue; }
      const bytes = Buffer.from(await r.data.arrayBuffer());
      const sha = shaOf.get(name);
      if (bytes.length !== size || (sha && createHash('sha256').update(bytes).digest('hex') !== sha)) wrongBytes++;
    }
  };
  await Promise.all(Array.from({ length: 8 }, reader));
  return { rows: rows.length, acked: acked.uploads.length, noRow, wrongBytes, unreadable };
}
function writeSql(name, text) {
  const f = join(WORK, name);
  writeFileSync(f, text);
  return f;
}

// CPU seconds the server has used (utime + stime, at the usual 100 ticks a second).
function serverCpuS() {
  try {
    const f = readFileSync(`/proc/${env.CARGA_SERVER_PID}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(f[11]) + Number(f[12])) / 100;
  } catch {
    return NaN;
  }
}

function serverPeakMb() {
  try {
    const m = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${env.CARGA_SERVER_PID}/status`, 'utf8'));
    return m ? Math.round(Number(m[1]) / 1024) : null;
  } catch {
    return null;
  }
}

// Run -------------------------------------------------------------------------------------------------
let stores;
try {
  stores = await Promise.all(Array.from({ length: STORES }, (_, i) => openStore(i + 1)));
} catch (e) {
  console.error(`carga: could not set the stores up: ${e.message}`);
  process.exit(1);
}
const setupS = now() / 1000;
const loadStart = now();
const cpuAtStart = { server: serverCpuS(), client: process.cpuUsage() };
const deadline = loadStart + SECONDS * 1000;
const restart = RESTART_AT_S > 0
  ? restartDatabase(loadStart + RESTART_AT_S * 1000).catch((e) => ({ failed: e.message }))
  : Promise.resolve(null);
const users = Promise.all(Array.from({ length: USERS }, (_, u) => user(u, stores[u % STORES], loadStart, deadline)));
const ceiling = new Promise((r) => setTimeout(() => r('ceiling'), SECONDS * 1000 + 2 * TIMEOUT_MS + 5000).unref());
const finished = await Promise.race([users.then(() => 'done'), ceiling]);
const restarted = await restart;
const elapsedS = (now() - loadStart) / 1000;
const peakMb = serverPeakMb();
const serverCpu = serverCpuS() - cpuAtStart.server;
const clientUsage = process.cpuUsage(cpuAtStart.client);
const clientCpu = (clientUsage.user + clientUsage.system) / 1e6;

let checks = null;
let checkError = null;
try {
  checks = { stores: checkDatabase(), objects: await checkObjects(stores) };
} catch (e) {
  checkError = e.message.split('\n')[0];
}

// Report ----------------------------------------------------------------------------------------------
const out = [];
const line = (s = '') => out.push(s);
const t0 = restarted && !restarted.failed ? restarted : null;
let recovered = null;
if (t0) {
  const firstOk = calls.filter((c) => !c.error && c.start >= t0.stop && c.end >= t0.up).sort((a, b) => a.end - b.end)[0];
  recovered = firstOk ?? null;
}
const windowEnd = t0 ? (recovered?.end ?? Infinity) : -Infinity;
// Steady state: once every user has its session, outside the restart and the 5 s after recovery.
const herdEnd = gotIn.length === USERS ? loadStart + Math.max(...gotIn) : Infinity;
const steady = (c) => c.start >= herdEnd && (!t0 || c.end < t0.stop || c.start > windowEnd + 5000);
const inTimes = [...gotIn].sort((a, b) => a - b);

line(`Kelvora backend under load: ${USERS} users of ${STORES} store${STORES === 1 ? '' : 's'} for ${SECONDS} s (${elapsedS.toFixed(1)} s run, ` +
  `stores set up in ${setupS.toFixed(1)} s), ${cpus().length} cores, server pool at its default`);
line(`Each user: sign in${ROUNDS_PER_SIGNIN ? ` (again every ${ROUNDS_PER_SIGNIN} rounds)` : ''}, then rounds of board read, criar_ordem, ` +
  `registrar_venda, a ${PHOTO_BYTES / 1024} KiB photo upload; ` +
  `${THINK_MS ? `about ${THINK_MS} ms between rounds` : 'no think time'}; ${TIMEOUT_MS / 1000} s request timeout`);
if (finished !== 'done') line('NOTE: some users were still waiting on a call at the ceiling; figures cover what finished');
const total = calls.length;
const errors = calls.filter((c) => c.error).length;
line(`${total} calls, ${errors} errors, ${(total / elapsedS).toFixed(1)} calls/s; server peak memory ${peakMb ?? '?'} MB, ` +
  `CPU ${serverCpu.toFixed(0)} s; the simulated users' own CPU ${clientCpu.toFixed(0)} s (on the same cores)`);
const sec = (v) => (Number.isFinite(v) ? (v / 1000).toFixed(1) : '-');
line(`Users in: ${gotIn.length} of ${USERS}; time to get a session p50 ${sec(pct(inTimes, 0.5))} s, ` +
  `p99 ${sec(pct(inTimes, 0.99))} s, last ${sec(inTimes.at(-1) ?? NaN)} s`);
line(Number.isFinite(herdEnd)
  ? `Steady state: from ${sec(herdEnd - loadStart)} s (every user in), leaving out the restart until 5 s after the first success`
  : 'Steady state: none (some users never got a session)');
line();
line(`${'call'.padEnd(16)} ${'calls'.padStart(7)} ${'errors'.padStart(7)} ${'p50 ms'.padStart(8)} ${'p99 ms'.padStart(8)} ${'max ms'.padStart(8)}` +
  ` ${'steady p50'.padStart(11)} ${'steady p99'.padStart(11)}`);
for (const name of [...NAMES, 'all']) {
  const mine = calls.filter((c) => name === 'all' || c.name === name);
  const ok = mine.filter((c) => !c.error).map((c) => c.end - c.start).sort((a, b) => a - b);
  const st = mine.filter((c) => !c.error && steady(c)).map((c) => c.end - c.start).sort((a, b) => a - b);
  line(`${name.padEnd(16)} ${String(mine.length).padStart(7)} ${String(mine.length - ok.length).padStart(7)} ${ms(pct(ok, 0.5)).padStart(8)}` +
    ` ${ms(pct(ok, 0.99)).padStart(8)} ${ms(ok.at(-1)).padStart(8)} ${ms(pct(st, 0.5)).padStart(11)} ${ms(pct(st, 0.99)).padStart(11)}`);
}
const errs = countBy(calls.filter((c) => c.error), (c) => `${c.name}: ${c.error}`);
line();
line(errs.length ? 'Errors by call and status/code:' : 'Errors by call and status/code: none');
for (const [k, n] of errs) line(`  ${k.padEnd(40)} ${n}`);

line();
if (!restarted) line('Database restart: not run (LOAD_RESTART_AT=0)');
else if (restarted.failed) line(`Database restart: could not be done: ${restarted.failed}`);
else {
  const s = (v) => ((v - loadStart) / 1000).toFixed(1);
  line(`Database restart (${RESTART_MODE}) at ${s(t0.stop)} s: down after ${((t0.down - t0.stop) / 1000).toFixed(2)} s, ` +
    `accepting again after ${((t0.up - t0.stop) / 1000).toFixed(2)} s`);
  line(recovered
    ? `  first success ${Math.max(0, recovered.end - t0.up).toFixed(0)} ms after the database was back (${recovered.name})`
    : '  no call succeeded after the restart');
  const during = calls.filter((c) => c.error && c.end >= t0.stop && c.end <= windowEnd);
  const later = calls.filter((c) => c.error && c.end > windowEnd);
  line(`  errors from the stop to the first success: ${during.length}` +
    (during.length ? ` (${countBy(during, (c) => `${c.name} ${c.error}`).map(([k, n]) => `${k}: ${n}`).join(', ')})` : ''));
  if (Number.isFinite(windowEnd)) {
    line(`  errors after the first success: ${later.length}` +
      (later.length ? ` (${countBy(later, (c) => `${c.name} ${c.error}`).slice(0, 8).map(([k, n]) => `${k}: ${n}`).join(', ')})` : ''));
  }
}

line();
if (!checks) line(`Checks: could not run: ${checkError}`);
else {
  const problems = [];
  line('Checks per store: orders and sales (rows, acknowledged, acknowledged but missing, duplicated, numbers 1..n,');
  line('written without an answer / calls whose answer was lost), stock items off their movements, sales off their movements');
  for (const s of checks.stores) {
    const o = s.orders, v = s.sales;
    line(`  ${s.slug.padEnd(24)} orders ${o.rows} ${o.acked} ${o.missing} ${o.dup} ${o.gapless ? 'gap-free' : 'GAPS'} ${o.unanswered}/${o.unknown}` +
      ` | sales ${v.rows} ${v.acked} ${v.missing} ${v.dup} ${v.gapless ? 'gap-free' : 'GAPS'} ${v.unanswered}/${v.unknown}` +
      ` | stock off ${s.stockOff}, sale moves off ${s.saleMovesOff}`);
    if (o.missing || v.missing) problems.push(`${s.slug}: ${o.missing + v.missing} acknowledged writes missing`);
    if (o.dup || v.dup) problems.push(`${s.slug}: ${o.dup + v.dup} writes done twice`);
    if (!o.gapless || !v.gapless) problems.push(`${s.slug}: numbers with gaps`);
    if (o.unanswered > o.unknown || v.unanswered > v.unknown) problems.push(`${s.slug}: rows written for calls answered as refused`);
    if (o.tagged !== o.acked + o.unanswered) problems.push(`${s.slug}: order count off`);
    if (s.stockOff || s.saleMovesOff) problems.push(`${s.slug}: stock off its movements`);
  }
  const b = checks.objects;
  line(`  objects: ${b.rows} rows, ${b.acked} uploads acknowledged, ${b.noRow} acknowledged without their row, ` +
    `${b.unreadable} not readable, ${b.wrongBytes} with other bytes than sent or than their row's size`);
  if (b.noRow || b.wrongBytes || b.unreadable) problems.push('objects without their row or bytes');
  line(problems.length ? `Checks: ${problems.length} FAILED: ${problems.join('; ')}` : 'Checks: nothing lost, nothing duplicated');
}
console.log(out.join('\n'));
process.exit(0);
