// Order printouts in Chromium: building the A4 receipt (print data, QR, document) and the time from
// the print button's click to the print frame's document loaded, for a plain order and for one with
// 30 services and 30 parts; prints one line per figure, the median of the runs. On a database,
// backend server and page build of its own, on ports free at run time.
import { abrirNavegador, bancoNovo, cargaMedia, contextoComSessao, linha, novaLoja, sql, subirServidores } from './apoio.mjs';

const BANCO = process.env.KELVORA_BENCH_IMPRESSAO_DB ?? 'kelvora_bench_impressao';
const RODADAS = 20;

bancoNovo(BANCO);
const servidores = await subirServidores({ banco: BANCO });
const PAGINA = servidores.pagina;
const { api, sessao, tenant } = await novaLoja(servidores.urlBackend);

async function novaOrdem() {
  const { data, error: e } = await api.rpc('criar_ordem', {
    p_cliente_id: null,
    p_cliente_nome: 'Cliente Bancada',
    p_cliente_telefone: '11912345678',
    p_cliente_cpf: '123.456.789-09',
    p_marca: 'Samsung',
    p_modelo: 'Galaxy A10',
    p_cor: 'Preto',
    p_imei: '356789012345678',
    p_senha_tipo: 'nenhuma',
    p_senha_valor: null,
    p_defeito: 'Tela quebrada e bateria fraca',
    p_acessorios: 'Capinha',
    p_data_previsao: null,
    p_garantia_dias: 90,
    p_orcamento: 300,
    p_checklist: [],
    p_forcar_novo_cliente: true,
  });
  if (e) throw e;
  return data[0].ordem_id;
}

const simples = await novaOrdem();
const longa = await novaOrdem();
sql(
  BANCO,
  `insert into pecas (tenant_id, nome, preco, custo) values (:'t', 'Parafuso', 2, 1);
   insert into ordem_servicos (tenant_id, ordem_id, descricao, preco)
     select :'t', :'o', 'serviço ' || g, 10 from generate_series(1, 30) g;
   insert into ordem_pecas (tenant_id, ordem_id, peca_id, quantidade, preco_unit, custo_unit)
     select :'t', :'o', (select id from pecas where tenant_id = :'t'), 1 + g % 3, 2, 1 from generate_series(1, 30) g;`,
  { t: tenant, o: longa },
);

const navegador = await abrirNavegador();
const contexto = await contextoComSessao(navegador, servidores.urlBackend, sessao);
const pagina = await contexto.newPage();

async function medir(id) {
  await pagina.goto('about:blank');
  await pagina.goto(`${PAGINA}/#/os/${id}`);
  const botao = pagina.getByRole('button', { name: 'Imprimir', exact: true });
  await botao.waitFor();
  const montagem = [];
  const quadro = [];
  for (let i = 0; i < RODADAS; i++) {
    await pagina.waitForFunction(() => !document.querySelector('button[title^="Duas vias"]')?.disabled);
    const clique = await pagina.evaluate(() => {
      const t = performance.now();
      document.querySelector('button[title^="Duas vias"]').click();
      return t;
    });
    const r = await pagina.waitForFunction(
      (t) => {
        const q = performance.getEntriesByName('impressao:quadro').at(-1);
        const m = performance.getEntriesByName('impressao:montagem').at(-1);
        return q && m && q.startTime > t && m.startTime >= t ? { quadro: q.startTime - t, montagem: m.duration } : null;
      },
      clique,
    );
    const v = await r.jsonValue();
    montagem.push(v.montagem);
    quadro.push(v.quadro);
  }
  return { montagem, quadro };
}

console.log(`print runs per order: ${RODADAS}; load average ${cargaMedia()}`);
for (const [nome, id] of [
  ['plain order', simples],
  ['30 services + 30 parts', longa],
]) {
  const { montagem, quadro } = await medir(id);
  linha(`receipt build (data, QR, HTML), ${nome}`, montagem);
  linha(`click to print frame loaded, ${nome}`, quadro);
}
await navegador.close();
servidores.encerrar();
process.exit(0);
