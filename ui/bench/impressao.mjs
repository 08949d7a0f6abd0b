// Order printouts in Chromium: building the A4 receipt (print data, QR, document) and the time from
// the print button's click to the print frame's document loaded, for a plain order and for one with
// 30 services and 30 parts; prints one line per figure, the median of the runs.
import { execFileSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { createClient } from '@supabase/supabase-js';
import { chromium } from '@playwright/test';

const URL_BACKEND = process.env.VITE_BACKEND_URL;
const PAGINA = process.env.KELVORA_BENCH_PAGINA;
const BANCO = process.env.KELVORA_BENCH_DB;
const CHAVE = process.env.VITE_PUBLISHABLE_KEY ?? 'sb_publishable_kelvoraLocal_0123456789abcdefgh';
const RODADAS = 20;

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
const { data: cadastro, error } = await api.auth.signUp({ email: `bench-imp-${sufixo}@teste.local`, password: `bench-${sufixo}-senha` });
if (error) throw error;
const loja = await api.rpc('criar_loja', { p_nome: `Bancada ${sufixo}`, p_slug: `bancada-imp-${sufixo}`, p_telefone: '11999990000' });
if (loja.error) throw loja.error;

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
  `insert into pecas (tenant_id, nome, preco, custo) values (:'t', 'Parafuso', 2, 1);
   insert into ordem_servicos (tenant_id, ordem_id, descricao, preco)
     select :'t', :'o', 'serviço ' || g, 10 from generate_series(1, 30) g;
   insert into ordem_pecas (tenant_id, ordem_id, peca_id, quantidade, preco_unit, custo_unit)
     select :'t', :'o', (select id from pecas where tenant_id = :'t'), 1 + g % 3, 2, 1 from generate_series(1, 30) g;`,
  { t: loja.data, o: longa },
);

const navegador = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
const contexto = await navegador.newContext({ viewport: { width: 1440, height: 900 }, locale: 'pt-BR' });
const chaveSessao = `sb-${new URL(URL_BACKEND).hostname.split('.')[0]}-auth-token`;
await contexto.addInitScript(([k, v]) => localStorage.setItem(k, v), [chaveSessao, JSON.stringify(cadastro.session)]);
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

const mediana = (xs) => {
  const o = [...xs].sort((a, b) => a - b);
  return o.length % 2 ? o[(o.length - 1) / 2] : (o[o.length / 2 - 1] + o[o.length / 2]) / 2;
};
const linha = (nome, xs) =>
  console.log(`${nome}: median ${mediana(xs).toFixed(1)} ms (min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)})`);

console.log(`print runs per order: ${RODADAS}`);
for (const [nome, id] of [
  ['plain order', simples],
  ['30 services + 30 parts', longa],
]) {
  const { montagem, quadro } = await medir(id);
  linha(`receipt build (data, QR, HTML), ${nome}`, montagem);
  linha(`click to print frame loaded, ${nome}`, quadro);
}
await navegador.close();
