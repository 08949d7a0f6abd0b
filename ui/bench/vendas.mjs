// Measures the counter: a scanned sale among 5,000 items and the day cash with 3,000 sales of this
// month; prints one line per figure (median and extremes).
import { execFileSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { createClient } from '@supabase/supabase-js';
import { chromium } from '@playwright/test';

const URL_BACKEND = process.env.VITE_BACKEND_URL;
const PAGINA = process.env.KELVORA_BENCH_PAGINA;
const BANCO = process.env.KELVORA_BENCH_DB;
const CHAVE = process.env.VITE_PUBLISHABLE_KEY ?? 'sb_publishable_kelvoraLocal_0123456789abcdefgh';
const ITENS = 5000;
const VENDAS = 3000;
const BIPES = 20;
const RODADAS = 5;

function sql(texto, variaveis = {}) {
  const args = ['-X', '-q', '-t', '-A', '-v', 'ON_ERROR_STOP=1', '-d', BANCO];
  for (const [k, v] of Object.entries(variaveis)) args.push('-v', `${k}=${v}`);
  return execFileSync('psql', args, {
    input: texto,
    encoding: 'utf8',
    env: { ...process.env, PGHOST: process.env.PGHOST ?? `${process.cwd()}/.local/pg/run`, PGPORT: '54322', PGUSER: 'postgres' },
  });
}

class SemWebSocket {
  constructor() {
    throw new Error('realtime is not used here');
  }
}

const sufixo = randomUUID().slice(0, 8);
const api = createClient(URL_BACKEND, CHAVE, { auth: { persistSession: false, autoRefreshToken: false }, realtime: { transport: SemWebSocket } });
const { data: cadastro, error } = await api.auth.signUp({ email: `bench-${sufixo}@teste.local`, password: `bench-${sufixo}-senha` });
if (error) throw error;
const loja = await api.rpc('criar_loja', { p_nome: `Balcão ${sufixo}`, p_slug: `balcao-${sufixo}`, p_telefone: '11999990000' });
if (loja.error) throw loja.error;
// Items with codes 7890000000001..; sales spread over this month so far, each with two lines.
sql(
  `insert into public.pecas (tenant_id, nome, sku, tipo, estoque, preco, custo)
     select :'t', 'Produto ' || lpad(g::text, 5, '0'), (7890000000000 + g)::text, 'produto', 50, 10 + g % 90, 5
     from generate_series(1, ${ITENS}) g;
   with v as (
     insert into public.vendas (tenant_id, subtotal, desconto, total, forma_pagamento, pago, criado_em)
       select :'t', 30, 0, 30, 'pix', g % 5 <> 0,
              date_trunc('month', now()) + (now() - date_trunc('month', now())) * g / (${VENDAS} + 1)
       from generate_series(1, ${VENDAS}) g
       returning id, tenant_id)
   insert into public.venda_itens (tenant_id, venda_id, descricao, quantidade, preco_unit)
     select v.tenant_id, v.id, d, 1, 15 from v, unnest(array['Capa', 'Cabo']) d;`,
  { t: loja.data },
);

const navegador = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
const chaveSessao = `sb-${new URL(URL_BACKEND).hostname.split('.')[0]}-auth-token`;
const contexto = await navegador.newContext({ viewport: { width: 1440, height: 900 }, locale: 'pt-BR' });
await contexto.addInitScript(([k, v]) => localStorage.setItem(k, v), [chaveSessao, JSON.stringify(cadastro.session)]);
const pagina = await contexto.newPage();

// The moment of a key or click, taken in the page as the event arrives.
await contexto.addInitScript(() => {
  const marcar = () => (window.__inicio = performance.now());
  window.addEventListener('keydown', (e) => e.key === 'Enter' && marcar(), true);
  window.addEventListener('click', marcar, true);
});

/** Waits, frame by frame, for the condition; ms from the last key or click to the frame that showed it. */
async function ate(condicao, arg) {
  await pagina.waitForFunction(
    ([texto, a]) => {
      if (!new Function('a', texto)(a)) return false;
      window.__fim = performance.now();
      return true;
    },
    [condicao, arg],
    { polling: 'raf', timeout: 60_000 },
  );
  return pagina.evaluate(() => window.__fim - window.__inicio);
}

const r = { bipe: [], finalizar: [], mes: [], expandir: [] };
for (let rodada = 0; rodada < RODADAS; rodada++) {
  await pagina.goto('about:blank');
  await pagina.goto(`${PAGINA}/#/pdv`);
  const campo = pagina.getByLabel('Buscar produto');
  await campo.waitFor();
  for (let i = 1; i <= BIPES; i++) {
    await campo.pressSequentially(String(7890000000000 + rodada * BIPES + i));
    await campo.press('Enter');
    r.bipe.push(await ate("return document.querySelectorAll('[data-testid=quantidade]').length === a", i));
  }
  await pagina.getByRole('button', { name: /^Finalizar / }).click();
  r.finalizar.push(await ate("return [...document.querySelectorAll('h1')].some((h) => / registrada$/.test(h.textContent))"));

  await pagina.goto('about:blank');
  await pagina.goto(`${PAGINA}/#/vendas`);
  await pagina.getByText(/Nenhuma venda no período|^nº /).first().waitFor();
  await pagina.getByRole('button', { name: 'Este mês' }).click();
  const total = VENDAS + rodada + 1;
  r.mes.push(await ate("return document.querySelector('[aria-label=Vendas]')?.textContent === String(a) && !!document.querySelector('[aria-label=\"Vendas do período\"] li')", total));
  await pagina.getByRole('list', { name: 'Vendas do período' }).getByRole('button').nth(1).click();
  r.expandir.push(await ate("return !!document.querySelector('[aria-expanded=true]')?.parentElement?.querySelector('ul li')"));
}
await navegador.close();

const mediana = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;
const linha = (nome, xs) => console.log(`${nome}: median ${ms(mediana(xs))} (min ${ms(Math.min(...xs))}, max ${ms(Math.max(...xs))}), n=${xs.length}`);
console.log(`active items: ${ITENS}, sales this month: ${VENDAS}, runs: ${RODADAS}, load average: ${execFileSync('cat', ['/proc/loadavg'], { encoding: 'utf8' }).trim()}`);
linha(`scan (code + Enter) -> cart line painted, ${BIPES} items a sale`, r.bipe);
linha('"Finalizar" -> registered screen painted', r.finalizar);
linha(`"Este mês" with ${VENDAS} sales -> list and cards painted`, r.mes);
linha('expanding a sale -> its lines painted', r.expandir);
