import { createClient } from '@supabase/supabase-js';
import { execFileSync } from 'node:child_process';
import { chromium } from '@playwright/test';
class W { constructor() { throw new Error('x'); } }
const URL_B = 'http://127.0.0.1:54351';
const N = Number(process.argv[2] ?? 500);
const api = createClient(URL_B, 'sb_publishable_kelvoraLocal_0123456789abcdefgh', { auth: { persistSession: false }, realtime: { transport: W } });
const s = Math.random().toString(36).slice(2, 8);
const { data } = await api.auth.signUp({ email: `t-${s}@t.local`, password: `senha-${s}-x` });
const loja = await api.rpc('criar_loja', { p_nome: 'Loja ' + s, p_slug: 'loja-' + s, p_telefone: '11999990000' });
execFileSync('psql', ['-X', '-q', '-d', 'kelvora_orders_e2e', '-v', `t=${loja.data}`, '-v', `n=${N}`], { input: `
select set_config('bancada.tenant', :'t', false), set_config('bancada.n', :'n', false);
do $$ declare v_t uuid := current_setting('bancada.tenant')::uuid; c uuid; a uuid; begin
for g in 1..current_setting('bancada.n')::int loop
 insert into public.clientes (tenant_id, nome, telefone) values (v_t, 'Cliente ' || g, '119' || lpad(g::text, 8, '0')) returning id into c;
 insert into public.aparelhos (tenant_id, marca, modelo) values (v_t, 'Samsung', 'M ' || g) returning id into a;
 insert into public.ordens (tenant_id, cliente_id, aparelho_id, defeito_relatado) values (v_t, c, a, 'tela quebrada');
end loop; end $$;`, env: { ...process.env, PGHOST: '/work/main/.local/pg/run', PGPORT: '54322', PGUSER: 'postgres' } });
const nav = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu', '--disable-web-security'] });
const ctx = await nav.newContext({ viewport: { width: 1440, height: 900 } });
await ctx.addInitScript(([k, v]) => localStorage.setItem(k, v), ['sb-127-auth-token', JSON.stringify(data.session)]);
const p = await ctx.newPage();
const t = Date.now();
await p.goto('http://127.0.0.1:5183/#/ordens');
await p.locator('tbody tr').nth(N - 1).waitFor({ timeout: 120000 });
console.log(N, 'rows visible after ms', Date.now() - t);
console.log(await p.evaluate(() => performance.getEntriesByType('mark').map((m) => `${m.name} ${m.startTime.toFixed(0)}`).join('\n')));
await nav.close();
