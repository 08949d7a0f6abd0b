// Measures the orders screen with 2,000 orders; prints one line per figure (median of the runs).
import { execFileSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { createClient } from '@supabase/supabase-js';
import { chromium } from '@playwright/test';

const URL_BACKEND = process.env.VITE_BACKEND_URL;
const PAGINA = process.env.KELVORA_BENCH_PAGINA;
const BANCO = process.env.KELVORA_BENCH_DB;
const CHAVE = process.env.VITE_PUBLISHABLE_KEY ?? 'sb_publishable_kelvoraLocal_0123456789abcdefgh';
const ORDENS = 2000;
const RODADAS = 5;

function sql(texto, variaveis) {
  const args = ['-X', '-q', '-t', '-A', '-v', 'ON_ERROR_STOP=1', '-d', BANCO];
  for (const [k, v] of Object.entries(variaveis)) args.push('-v', `${k}=${v}`);
  return execFileSync('psql', args, {
    input: texto,
    encoding: 'utf8',
    env: { ...process.env, PGHOST: process.env.PGHOST ?? `${process.cwd()}/.local/pg/run`, PGPORT: '54322', PGUSER: 'postgres' },
  });
}

const sufixo = randomUUID().slice(0, 8);
// Node 20 has no WebSocket and nothing here subscribes; the client only wants a constructor.
class SemWebSocket {
  constructor() {
    throw new Error('realtime is not used here');
  }
}
const api = createClient(URL_BACKEND, CHAVE, {
  auth: { persistSession: false, autoRefreshToken: false },
  realtime: { transport: SemWebSocket },
});
const { data: cadastro, error } = await api.auth.signUp({ email: `bench-${sufixo}@teste.local`, password: `bench-${sufixo}-senha` });
if (error) throw error;
const loja = await api.rpc('criar_loja', { p_nome: `Bancada ${sufixo}`, p_slug: `bancada-${sufixo}`, p_telefone: '11999990000' });
if (loja.error) throw loja.error;

// Orders spread over the board statuses, each with its own customer and device.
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
  { t: loja.data, n: String(ORDENS) },
);

const navegador = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
const contexto = await navegador.newContext({ viewport: { width: 1440, height: 900 }, locale: 'pt-BR' });
const chave = `sb-${new URL(URL_BACKEND).hostname.split('.')[0]}-auth-token`;
await contexto.addInitScript(([k, v]) => localStorage.setItem(k, v), [chave, JSON.stringify(cadastro.session)]);
const pagina = await contexto.newPage();

const entre = (inicio, fim) =>
  pagina.evaluate(
    ([a, b]) => {
      const x = performance.getEntriesByName(a).at(-1);
      const y = performance.getEntriesByName(b).at(-1);
      return x && y ? y.startTime - x.startTime : NaN;
    },
    [inicio, fim],
  );
const esperarMarca = (nome, depoisDe) =>
  pagina.waitForFunction(([n, t]) => (performance.getEntriesByName(n).at(-1)?.startTime ?? -1) > t, [nome, depoisDe]);
const agora = () => pagina.evaluate(() => performance.now());

// A quiet reload ("kelvora:atualizar"): from the new data arriving to the view painted again.
async function recarregarEMedir(marca) {
  const t0 = await agora();
  await pagina.evaluate(() => window.dispatchEvent(new Event('kelvora:atualizar')));
  await pagina.waitForFunction(
    ([t, m]) => {
      const dados = performance.getEntriesByName('ordens:dados').at(-1)?.startTime ?? -1;
      const desenho = performance.getEntriesByName(m).at(-1)?.startTime ?? -1;
      return dados > t && desenho > dados;
    },
    [t0, marca],
  );
  return entre('ordens:dados', marca);
}

const lista = [];
const lista2 = [];
const quadro = [];
const tecla = [];
for (let r = 0; r < RODADAS; r++) {
  // a fresh document each round: a hash-only navigation would keep the screen's state
  await pagina.goto('about:blank');
  await pagina.goto(`${PAGINA}/#/ordens`);
  await pagina.locator('tbody tr').nth(ORDENS - 1).waitFor();
  await esperarMarca('ordens:lista', 0);
  lista.push(await entre('ordens:dados', 'ordens:lista'));

  lista2.push(await recarregarEMedir('ordens:lista'));

  await pagina.getByRole('button', { name: 'Quadro' }).click();
  await esperarMarca('ordens:quadro', 0);
  quadro.push(await recarregarEMedir('ordens:quadro'));

  const antesDaLista = await agora();
  await pagina.getByRole('button', { name: 'Lista' }).click();
  await esperarMarca('ordens:lista', antesDaLista);
  const busca = pagina.getByRole('searchbox', { name: 'Buscar ordens' });
  for (const c of 'silva') {
    const t = await agora();
    await busca.press(c);
    await esperarMarca('ordens:busca', t);
    tecla.push(await entre('ordens:tecla', 'ordens:busca'));
  }
}
await navegador.close();

const mediana = (xs) => {
  const o = [...xs].sort((a, b) => a - b);
  return o[Math.floor(o.length / 2)];
};
const ms = (x) => `${x.toFixed(1)} ms`;
console.log(`orders on the board: ${ORDENS}, runs: ${RODADAS}`);
const linha = (nome, xs) =>
  console.log(`${nome}: median ${ms(mediana(xs))} (min ${ms(Math.min(...xs))}, max ${ms(Math.max(...xs))})`);
linha('data arrived -> list painted, opening the screen', lista);
linha('data arrived -> list painted, quiet reload', lista2);
linha('data arrived -> board painted, quiet reload', quadro);
linha('one search keystroke -> list painted', tecla);
