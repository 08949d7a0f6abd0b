// Measures the counter: a scanned sale among 5,000 items and the day cash with 3,000 sales of this
// month; prints one line per figure (median and extremes). A 20-item sale by the barcode reader (Enter
// to the cart line painted), "Finalizar" to the registered screen, and the day cash's "Este mês" (open
// to list and cards painted, expanding one sale), read in Chromium; on a database, backend server and
// page build of its own, on ports free at run time.
import { abrirNavegador, bancoNovo, cargaMedia, contextoComSessao, linha, novaLoja, quadroEm, sql, subirServidores } from './apoio.mjs';

const BANCO = process.env.KELVORA_BENCH_VENDAS_DB ?? 'kelvora_bench_vendas';
const ITENS = 5000;
const VENDAS = 3000;
const BIPES = 20;
const RODADAS = 5;

bancoNovo(BANCO);
const servidores = await subirServidores({ banco: BANCO });
const PAGINA = servidores.pagina;
const { sessao, tenant } = await novaLoja(servidores.urlBackend, 'Balcão');
// Items with codes 7890000000001..; sales spread over this month so far, each with two lines.
sql(
  BANCO,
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
  { t: tenant },
);

const navegador = await abrirNavegador();
const contexto = await contextoComSessao(navegador, servidores.urlBackend, sessao);
const pagina = await contexto.newPage();

// The moment of a key or click, taken in the page as the event arrives.
await contexto.addInitScript(() => {
  const marcar = () => (window.__inicio = performance.now());
  window.addEventListener('keydown', (e) => e.key === 'Enter' && marcar(), true);
  window.addEventListener('click', marcar, true);
});

/** Waits, frame by frame, for the condition; ms from the last key or click to the frame that showed it. */
const ate = async (condicao, arg) => (await quadroEm(pagina, condicao, arg)) - (await pagina.evaluate(() => window.__inicio));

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

console.log(`active items: ${ITENS}, sales this month: ${VENDAS}, runs: ${RODADAS}, load average: ${cargaMedia()}`);
linha(`scan (code + Enter) -> cart line painted, ${BIPES} items a sale`, r.bipe);
linha('"Finalizar" -> registered screen painted', r.finalizar);
linha(`"Este mês" with ${VENDAS} sales -> list and cards painted`, r.mes);
linha('expanding a sale -> its lines painted', r.expandir);
servidores.encerrar();
process.exit(0);
