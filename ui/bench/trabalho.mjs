// Working on one order: an order with 30 services, 30 parts, 5 supplier orders and 10 checklist rows.
// Route opened to its six work sections (photos, services, parts, supplier orders, checklist,
// signature) painted; "Lançar" of a service to the reloaded list painted; 12 camera-size JPEGs
// (4000 × 3000) chosen at once in "Adicionar": choice to the 12 thumbnails shown, per photo the
// reduction (decode, resize, encode) and the upload (file and row), and the peak JS heap meanwhile.
// Medians of 5 runs, each on an order of its own, in Chromium; on a database, backend server and page
// build of its own, on ports free at run time. Reports, never asserts.
import { execFileSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import {
  abrirNavegador,
  bancoNovo,
  cargaMedia,
  contextoComSessao,
  linha,
  novaLoja,
  pastaTemporaria,
  quadroEm,
  sql,
  subirServidores,
} from './apoio.mjs';

const BANCO = process.env.KELVORA_BENCH_TRABALHO_DB ?? 'kelvora_bench_trabalho';
const SERVICOS = 30;
const PECAS = 30;
const ENCOMENDAS = 5;
const CHECKLIST = 10;
const FOTOS = 12;
const RODADAS = 5;

// Camera-size photos: one textured picture, shifted per file so that each is its own JPEG.
const pastaFotos = pastaTemporaria('fotos');
const base = join(pastaFotos, 'base.jpg');
const nice = (args) => execFileSync('nice', args, { stdio: ['ignore', 'ignore', 'inherit'] });
nice(['convert', '-size', '4000x3000', '-seed', '11', 'plasma:fractal', '-quality', '92', base]);
const fotos = Array.from({ length: FOTOS }, (_, i) => {
  const arquivo = join(pastaFotos, `IMG_${String(i + 1).padStart(4, '0')}.jpg`);
  nice(['convert', base, '-roll', `+${i * 317}+${i * 211}`, '-quality', '92', arquivo]);
  return arquivo;
});
const megabytes = fotos.reduce((s, f) => s + statSync(f).size, 0) / FOTOS / 1e6;

bancoNovo(BANCO);
const servidores = await subirServidores({ banco: BANCO });
const { sessao, tenant } = await novaLoja(servidores.urlBackend);
sql(
  BANCO,
  `insert into public.pecas (tenant_id, nome, sku, estoque, custo, preco)
   select :'t', 'Peça ' || g, 'P' || g, 100, 20, 50 + g from generate_series(1, ${PECAS}) g`,
  { t: tenant },
);

/** A fresh order with its services, parts, supplier orders and checklist; answers its id. */
function novaOrdem(n) {
  return sql(
    BANCO,
    `with c as (insert into public.clientes (tenant_id, nome, telefone) values (:'t', 'Cliente da Bancada ' || :'n', '1198888' || lpad(:'n', 4, '0')) returning id),
          a as (insert into public.aparelhos (tenant_id, marca, modelo) values (:'t', 'Samsung', 'Galaxy A54') returning id),
          o as (insert into public.ordens (tenant_id, cliente_id, aparelho_id, defeito_relatado, status)
                select :'t', c.id, a.id, 'Tela quebrada e não carrega', 'em_reparo' from c, a returning id),
          s as (insert into public.ordem_servicos (tenant_id, ordem_id, descricao, preco)
                select :'t', o.id, 'Serviço ' || g, 40 + g from o, generate_series(1, ${SERVICOS}) g),
          p as (insert into public.ordem_pecas (tenant_id, ordem_id, peca_id, quantidade, preco_unit, custo_unit)
                select :'t', o.id, pc.id, 1, pc.preco, pc.custo from o, public.pecas pc where pc.tenant_id = :'t'),
          e as (insert into public.ordem_encomendas (tenant_id, ordem_id, descricao, fornecedor, custo, previsao)
                select :'t', o.id, 'Encomenda ' || g, 'Fornecedor ' || g, 30 * g, current_date + g from o, generate_series(1, ${ENCOMENDAS}) g),
          k as (insert into public.ordem_checklist (tenant_id, ordem_id, item, ordenacao)
                select :'t', o.id, 'Item ' || g, g from o, generate_series(1, ${CHECKLIST}) g)
     select id from o`,
    { t: tenant, n: String(n) },
  );
}

const navegador = await abrirNavegador();
const contexto = await contextoComSessao(navegador, servidores.urlBackend, sessao);
// The moment of a click or a file choice, taken in the page as the event arrives.
await contexto.addInitScript(() => {
  window.addEventListener('click', () => (window.__inicio = performance.now()), true);
  window.addEventListener('change', (e) => e.target instanceof HTMLInputElement && e.target.type === 'file' && (window.__inicio = performance.now()), true);
});
const pagina = await contexto.newPage();
const cdp = await contexto.newCDPSession(pagina);
await cdp.send('Performance.enable');

const quando = (condicao, arg) => quadroEm(pagina, condicao, arg);
const desdeOEvento = async (condicao, arg) => (await quando(condicao, arg)) - (await pagina.evaluate(() => window.__inicio));

const SECOES_PINTADAS = `
  const secao = (id) => document.querySelector('[data-secao=' + id + ']');
  const itens = (id) => secao(id)?.querySelectorAll('li').length ?? -1;
  const vazio = (id) => !!secao(id) && !/Carregando/.test(secao(id).textContent);
  return itens('servicos') === a.servicos && itens('pecas') === a.pecas && itens('encomendas') === a.encomendas &&
    itens('checklist') === a.checklist && vazio('fotos') && /Sem foto/.test(secao('fotos').textContent) &&
    !!secao('assinatura')?.querySelector('button, canvas');`;
const MINIATURAS = `
  const imgs = [...document.querySelectorAll('[data-secao=fotos] img')];
  return imgs.length === a && imgs.every((i) => i.complete && i.naturalWidth > 0);`;

async function heapUsado() {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'JSHeapUsedSize').value;
}

const r = { secoes: [], lancar: [], miniaturas: [], reducao: [], envio: [], heap: [], heapAntes: [] };
for (let rodada = 0; rodada < RODADAS; rodada++) {
  const ordem = novaOrdem(rodada);
  await pagina.goto('about:blank');
  await pagina.goto(`${servidores.pagina}/#/os/${ordem}`);
  // A fresh document: its time origin is the navigation's start.
  r.secoes.push(await quando(SECOES_PINTADAS, { servicos: SERVICOS, pecas: PECAS, encomendas: ENCOMENDAS, checklist: CHECKLIST }));

  const servicos = pagina.locator('[data-secao=servicos]');
  await servicos.getByLabel('Serviço', { exact: true }).fill('Troca de conector de carga');
  await servicos.getByLabel('Valor', { exact: true }).fill('120,00');
  await servicos.getByRole('button', { name: 'Lançar' }).click();
  r.lancar.push(await desdeOEvento("return document.querySelectorAll('[data-secao=servicos] li').length === a", SERVICOS + 1));

  await cdp.send('HeapProfiler.collectGarbage');
  r.heapAntes.push(await heapUsado());
  let pico = 0;
  let medindo = true;
  const amostras = (async () => {
    while (medindo) {
      pico = Math.max(pico, await heapUsado());
      await new Promise((p) => setTimeout(p, 25));
    }
  })();
  const antes = await pagina.evaluate(() => performance.now());
  await pagina.locator('[data-secao=fotos] input[type=file]').first().setInputFiles(fotos);
  r.miniaturas.push(await desdeOEvento(MINIATURAS, FOTOS));
  medindo = false;
  await amostras;
  r.heap.push(pico);
  const porFoto = await pagina.evaluate((t) => {
    const depois = (n) => performance.getEntriesByName(n).filter((m) => m.startTime > t).map((m) => m.startTime);
    const [inicio, preparada, enviada] = ['foto:inicio', 'foto:preparada', 'foto:enviada'].map(depois);
    return inicio.map((x, i) => ({ reducao: preparada[i] - x, envio: enviada[i] - preparada[i] }));
  }, antes);
  for (const f of porFoto) {
    r.reducao.push(f.reducao);
    r.envio.push(f.envio);
  }
}
await navegador.close();
servidores.encerrar();

const mb = (xs) => xs.map((x) => x / 2 ** 20);
console.log(
  `order with ${SERVICOS} services, ${PECAS} parts, ${ENCOMENDAS} supplier orders, ${CHECKLIST} checklist rows; ` +
    `${FOTOS} JPEGs of 4000 × 3000 (${megabytes.toFixed(1)} MB each); runs: ${RODADAS}; Chromium; load average ${cargaMedia()}`,
);
linha('route opened -> the six work sections painted', r.secoes);
linha('"Lançar" of a service -> reloaded list painted', r.lancar);
linha(`${FOTOS} photos chosen -> ${FOTOS} thumbnails shown`, r.miniaturas);
linha('per photo: decode, resize and encode', r.reducao);
linha('per photo: upload (file and row)', r.envio);
linha('JS heap before the choice (after a collection)', mb(r.heapAntes), 'MiB');
linha('peak JS heap during the choice (sampled every 25 ms)', mb(r.heap), 'MiB');
process.exit(0);
