// Measures the orders screen with 2,000 orders (and memory against 50); prints one line per figure,
// the median of the runs. On a database, backend server and page build of its own, on ports free
// at run time.
import { abrirNavegador, bancoNovo, cargaMedia, contextoComSessao, mediana, novaLoja, sql as sqlEm, subirServidores } from './apoio.mjs';

const BANCO = process.env.KELVORA_BENCH_ORDENS_DB ?? 'kelvora_bench_ordens';
const ORDENS = 2000;
const POUCAS = 50;
const RODADAS = 5;
const sql = (texto, variaveis) => sqlEm(BANCO, texto, variaveis);

bancoNovo(BANCO);
const servidores = await subirServidores({ banco: BANCO });
const PAGINA = servidores.pagina;

/** A store of its own with `n` orders spread over the board statuses, each with its own customer and device. */
async function lojaCom(n) {
  const { sessao, tenant } = await novaLoja(servidores.urlBackend);
  sql(
    `select set_config('bancada.tenant', :'t', false), set_config('bancada.n', :'n', false);
     do $$
     declare
       v_tenant uuid := current_setting('bancada.tenant')::uuid;
       v_cliente uuid;
       v_aparelho uuid;
       v_status text[] := array['orcamento', 'aprovado', 'em_reparo', 'aguardando_peca', 'pronto'];
     begin
       for g in 1..current_setting('bancada.n')::int loop
         insert into public.clientes (tenant_id, nome, telefone)
           values (v_tenant, 'Cliente ' || g || case when g % 7 = 0 then ' Conceição' else ' Silva' end,
                   '119' || lpad(g::text, 8, '0'))
           returning id into v_cliente;
         insert into public.aparelhos (tenant_id, marca, modelo, imei)
           values (v_tenant, (array['Samsung', 'Motorola', 'Apple', 'Xiaomi'])[1 + g % 4], 'Modelo ' || g,
                   lpad(g::text, 15, '3'))
           returning id into v_aparelho;
         insert into public.ordens (tenant_id, cliente_id, aparelho_id, defeito_relatado, status, data_entrada)
           values (v_tenant, v_cliente, v_aparelho, 'Tela quebrada e bateria fraca', v_status[1 + g % 5],
                   now() - g * interval '5 minutes');
       end loop;
     end
     $$;`,
    { t: tenant, n: String(n) },
  );
  return { sessao, tenant };
}

const navegador = await abrirNavegador();

/** A browser context signed in as the store's owner, with a DevTools session for its metrics. */
async function abrir(loja) {
  const contexto = await contextoComSessao(navegador, servidores.urlBackend, loja.sessao);
  const pagina = await contexto.newPage();
  const cdp = await contexto.newCDPSession(pagina);
  await cdp.send('Performance.enable');
  return { contexto, pagina, cdp };
}

async function metricas(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
}

/** Opens the screen on a fresh document and waits for the "Todas" tab to count every order. */
async function abrirTela(pagina, n) {
  // a fresh document each time: a hash-only navigation would keep the screen's state
  await pagina.goto('about:blank');
  await pagina.goto(`${PAGINA}/#/ordens`);
  await pagina.getByRole('tab', { name: `Todas ${n}`, exact: true }).waitFor();
}

const entre = (pagina, inicio, fim) =>
  pagina.evaluate(
    ([a, b]) => {
      const x = performance.getEntriesByName(a).at(-1);
      const y = performance.getEntriesByName(b).at(-1);
      return x && y ? y.startTime - x.startTime : NaN;
    },
    [inicio, fim],
  );
const esperarMarca = (pagina, nome, depoisDe) =>
  pagina.waitForFunction(([n, t]) => (performance.getEntriesByName(n).at(-1)?.startTime ?? -1) > t, [nome, depoisDe]);
const agora = (pagina) => pagina.evaluate(() => performance.now());
// A few frames and a task: whatever the new data caused has been rendered and painted.
const assentar = (pagina) =>
  pagina.evaluate(async () => {
    for (let i = 0; i < 4; i++) await new Promise((r) => requestAnimationFrame(r));
    await new Promise((r) => setTimeout(r, 0));
  });

/**
 * A quiet reload ("kelvora:atualizar"), measured four ways: main-thread task time from the request to
 * the view settled (the fingerprint, and the pages when it moved, included); data arrived -> compared with what is
 * shown; data arrived -> view painted, when it was drawn again; and how many order rows the DOM changed in.
 */
async function recarregar({ pagina, cdp }, marca) {
  await assentar(pagina);
  await pagina.evaluate(() => {
    const linhas = new Set();
    window.__linhasMudadas = linhas;
    window.__observador?.disconnect();
    window.__observador = new MutationObserver((mudancas) => {
      for (const m of mudancas) {
        const alvo = m.target.nodeType === Node.ELEMENT_NODE ? m.target : m.target.parentElement;
        const linha = alvo?.closest('[data-ordem]');
        if (linha) linhas.add(linha.getAttribute('data-ordem'));
        for (const n of m.addedNodes) if (n.nodeType === Node.ELEMENT_NODE && n.matches('[data-ordem]')) linhas.add(n.getAttribute('data-ordem'));
      }
    });
    window.__observador.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  });
  const antes = (await metricas(cdp)).TaskDuration;
  // One round trip: the request, the answer and the frames after it, with no polling from here.
  await pagina.evaluate(
    () =>
      new Promise((pronto) => {
        const observador = new PerformanceObserver((lista) => {
          // Rows read, or the fingerprint found unchanged and nothing read.
          if (lista.getEntries().every((m) => m.name !== 'ordens:dados' && m.name !== 'ordens:conferido')) return;
          observador.disconnect();
          let quadros = 4;
          const proximo = () => (--quadros > 0 ? requestAnimationFrame(proximo) : setTimeout(pronto, 0));
          requestAnimationFrame(proximo);
        });
        observador.observe({ type: 'mark' });
        window.__inicioRecarga = performance.now();
        window.dispatchEvent(new Event('kelvora:atualizar'));
      }),
  );
  const tarefas = ((await metricas(cdp)).TaskDuration - antes) * 1000;
  const linhas = await pagina.evaluate(() => {
    window.__observador.disconnect();
    return window.__linhasMudadas.size;
  });
  const { redesenhou, comparado } = await pagina.evaluate(
    ([m]) => {
      const dados = performance.getEntriesByName('ordens:dados').at(-1)?.startTime ?? -1;
      // Answered by the fingerprint: no rows arrived in this reload.
      if (dados < window.__inicioRecarga) return { redesenhou: false, comparado: NaN };
      const comparou = performance.getEntriesByName('ordens:comparado').at(-1)?.startTime ?? NaN;
      return { redesenhou: (performance.getEntriesByName(m).at(-1)?.startTime ?? -1) > dados, comparado: comparou - dados };
    },
    [marca],
  );
  return { tarefas, comparado, linhas, pintura: redesenhou ? await entre(pagina, 'ordens:dados', marca) : null };
}

/** JS heap after a collection, and the document's node count, with the list shown. */
async function memoria({ cdp, pagina }) {
  await assentar(pagina);
  await cdp.send('HeapProfiler.collectGarbage');
  const m = await metricas(cdp);
  return { heap: m.JSHeapUsedSize, nos: m.Nodes };
}

const grande = await lojaCom(ORDENS);
const pequena = await lojaCom(POUCAS);
const aba = await abrir(grande);
const { pagina } = aba;
const r = {
  lista: [],
  recarga: [],
  recargaTarefas: [],
  recargaComparar: [],
  recargaLinhas: [],
  umaTarefas: [],
  umaPintura: [],
  umaLinhas: [],
  quadro: [],
  quadroTarefas: [],
  tecla: [],
};
// Whose row the "one changed row" reload changes: the oldest order's customer, shown at the top.
const primeiro = sql(
  `select c.id from ordens o join clientes c on c.id = o.cliente_id where o.tenant_id = :'t' order by o.data_entrada limit 1`,
  { t: grande.tenant },
).trim();
for (let rodada = 0; rodada < RODADAS; rodada++) {
  await abrirTela(pagina, ORDENS);
  await esperarMarca(pagina, 'ordens:lista', 0);
  r.lista.push(await entre(pagina, 'ordens:dados', 'ordens:lista'));

  const semMudanca = await recarregar(aba, 'ordens:lista');
  r.recargaTarefas.push(semMudanca.tarefas);
  r.recargaLinhas.push(semMudanca.linhas);
  if (!Number.isNaN(semMudanca.comparado)) r.recargaComparar.push(semMudanca.comparado);
  if (semMudanca.pintura !== null) r.recarga.push(semMudanca.pintura);

  sql(`update clientes set nome = :'nome' where id = :'id'`, { id: primeiro, nome: `Cliente Mudado ${rodada}` });
  const umaLinha = await recarregar(aba, 'ordens:lista');
  r.umaTarefas.push(umaLinha.tarefas);
  r.umaLinhas.push(umaLinha.linhas);
  if (umaLinha.pintura !== null) r.umaPintura.push(umaLinha.pintura);

  await pagina.getByRole('button', { name: 'Quadro' }).click();
  await esperarMarca(pagina, 'ordens:quadro', 0);
  sql(`update clientes set nome = :'nome' where id = :'id'`, { id: primeiro, nome: `Cliente Quadro ${rodada}` });
  const noQuadro = await recarregar(aba, 'ordens:quadro');
  r.quadroTarefas.push(noQuadro.tarefas);
  if (noQuadro.pintura !== null) r.quadro.push(noQuadro.pintura);

  const antesDaLista = await agora(pagina);
  await pagina.getByRole('button', { name: 'Lista' }).click();
  await esperarMarca(pagina, 'ordens:lista', antesDaLista);
  const busca = pagina.getByRole('searchbox', { name: 'Buscar ordens' });
  for (const c of 'silva') {
    const t = await agora(pagina);
    await busca.press(c);
    await esperarMarca(pagina, 'ordens:busca', t);
    r.tecla.push(await entre(pagina, 'ordens:tecla', 'ordens:busca'));
  }
}

// Memory, each figure on its own fresh document with the list shown.
const memGrande = [];
const memPequena = [];
const abaPequena = await abrir(pequena);
for (let rodada = 0; rodada < RODADAS; rodada++) {
  await abrirTela(pagina, ORDENS);
  memGrande.push(await memoria(aba));
  await abrirTela(abaPequena.pagina, POUCAS);
  memPequena.push(await memoria(abaPequena));
}
await navegador.close();
servidores.encerrar();

const ms = (x) => `${x.toFixed(1)} ms`;
const linha = (nome, xs, fmt = ms) => {
  if (xs.length === 0) return console.log(`${nome}: none in any run`);
  console.log(`${nome}: median ${fmt(mediana(xs))} (min ${fmt(Math.min(...xs))}, max ${fmt(Math.max(...xs))})`);
};
const mib = (x) => `${(x / 1048576).toFixed(1)} MiB`;
const nos = (x) => `${Math.round(x)} nodes`;
console.log(`orders on the board: ${ORDENS}, runs: ${RODADAS}, load average ${cargaMedia()}`);
linha('data arrived -> list painted, opening the screen', r.lista);
linha('quiet reload, nothing changed: main-thread task time (fingerprint asked, no rows read)', r.recargaTarefas);
linha('quiet reload, nothing changed: data arrived -> compared with the list shown', r.recargaComparar);
linha('quiet reload, nothing changed: data arrived -> list painted', r.recarga);
linha('quiet reload, nothing changed: order rows changed in the DOM', r.recargaLinhas, String);
linha('quiet reload, one row changed: main-thread task time, reading the pages included', r.umaTarefas);
linha('quiet reload, one row changed: data arrived -> list painted', r.umaPintura);
linha('quiet reload, one row changed: order rows changed in the DOM', r.umaLinhas, String);
linha('quiet reload on the board, one row changed: main-thread task time, reading the pages included', r.quadroTarefas);
linha('quiet reload on the board, one row changed: data arrived -> board painted', r.quadro);
linha('one search keystroke -> list painted', r.tecla);
linha(`JS heap, ${POUCAS} orders`, memPequena.map((m) => m.heap), mib);
linha(`JS heap, ${ORDENS} orders`, memGrande.map((m) => m.heap), mib);
linha(`DOM nodes, ${POUCAS} orders`, memPequena.map((m) => m.nos), nos);
linha(`DOM nodes, ${ORDENS} orders`, memGrande.map((m) => m.nos), nos);
console.log(
  `ratio ${ORDENS}/${POUCAS}: JS heap ${(mediana(memGrande.map((m) => m.heap)) / mediana(memPequena.map((m) => m.heap))).toFixed(2)} x, ` +
    `DOM nodes ${(mediana(memGrande.map((m) => m.nos)) / mediana(memPequena.map((m) => m.nos))).toFixed(2)} x`,
);
process.exit(0);
