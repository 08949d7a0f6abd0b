import { describe, expect, it } from 'vitest';
import { createHmac, createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { connect, type Socket } from 'node:net';
import { request } from 'node:http';
import type { SupabaseClient } from '@supabase/supabase-js';
import { bruto, cliente, emailNovo, esperar, KEY, logDoServidor, obter, pastaDe, porta, psql, psqlEm, SENHA, url, usuarioNovo, type Instancia } from './helpers';

// One request each, as an attacker from outside would send it: the server answers it, and keeps
// answering everyone else. This file owns the 'estreito' instance (two request threads, one per
// caller, one password thread, twelve connections).

const saudavel = async (i: Instancia) => expect((await bruto('/auth/v1/health', {}, i)).status).toBe(200);

/** Raw bytes to the server; resolves with what came back before the server closed (or `ate` matched). */
function cru(i: Instancia, dados: string | Buffer, ate?: RegExp): Promise<string> {
  return new Promise((resolve, reject) => {
    const s = connect(porta(i), '127.0.0.1');
    let recebido = '';
    s.on('data', (d) => {
      recebido += d.toString('latin1');
      if (ate?.test(recebido)) s.destroy(), resolve(recebido);
    });
    s.on('error', (e) => (recebido ? resolve(recebido) : reject(e)));
    s.on('close', () => resolve(recebido));
    s.write(dados);
  });
}

const aninhado = (n: number) => '['.repeat(n) + ']'.repeat(n);

async function lojaNova(c: SupabaseClient) {
  const r = await c.rpc('criar_loja', { p_nome: 'Loja', p_slug: `l-${Date.now()}-${Math.floor(Math.random() * 1e6)}`, p_telefone: '11999998888' });
  if (r.error) throw new Error(r.error.message);
  return r.data as string;
}

function jwt(i: Instancia, claims: Record<string, unknown>) {
  const segredo = readFileSync(pastaDe(i, 'jwt-secret'), 'utf8').trim();
  const b64 = (o: unknown) => Buffer.from(JSON.stringify(o)).toString('base64url');
  const corpo = `${b64({ alg: 'HS256', typ: 'JWT' })}.${b64(claims)}`;
  return `${corpo}.${createHmac('sha256', segredo).update(corpo).digest('base64url')}`;
}

describe('bodies that used to crash the server', () => {
  it('refuses JSON nested 70,000 levels on RPC, REST and sign-up with 400, and keeps serving', async () => {
    const corpo = `{"p_dados":${aninhado(70_000)}}`;
    const rpc = await bruto('/rest/v1/rpc/p_documento', { method: 'POST', headers: { 'content-type': 'application/json' }, body: corpo });
    expect(rpc.status).toBe(400);
    expect(await rpc.json()).toMatchObject({ code: 'PGRST102' });
    const rest = await bruto('/rest/v1/p_autores', { method: 'POST', headers: { 'content-type': 'application/json' }, body: `{"nome":${aninhado(70_000)}}` });
    expect(rest.status).toBe(400);
    const signup = await bruto('/auth/v1/signup', {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: `{"email":"${emailNovo()}","password":"${SENHA}","data":{"x":${aninhado(70_000)}}}`,
    });
    expect(signup.status).toBe(400);
    expect(await signup.json()).toMatchObject({ code: 'bad_json' });
    // Sixty levels is still an ordinary document.
    const ok = await cliente().rpc('p_documento', { p_dados: JSON.parse(`{"a":${aninhado(60)}}`) });
    expect(ok.error).toBeNull();
    await saudavel('main');
  });

  it('caps user metadata at 16 KiB on sign-up and on PUT /user, and refuses a 5 MiB sign-up before reading it', async () => {
    const grande = { x: 'a'.repeat(20 * 1024) };
    const s = await cliente().auth.signUp({ email: emailNovo(), password: SENHA, options: { data: grande } });
    expect(s.error).toMatchObject({ status: 422, code: 'validation_failed' });
    const { c } = await usuarioNovo();
    const u = await c.auth.updateUser({ data: grande });
    expect(u.error).toMatchObject({ status: 422, code: 'validation_failed' });
    expect((await c.auth.updateUser({ data: { nome: 'Ana' } })).error).toBeNull();
    expect((await c.auth.updateUser({ data: { nome: 'A\u0000na' } })).error).toMatchObject({ status: 422, code: 'validation_failed' });
    const enorme = await bruto('/auth/v1/signup', {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ email: emailNovo(), password: SENHA, data: { x: 'a'.repeat(5 * 1024 * 1024) } }),
    });
    expect(enorme.status).toBe(413);
    await saudavel('main');
  });

  it('signs in an account whose stored metadata is larger than a token can carry', async () => {
    const { email, user } = await usuarioNovo();
    psql('main', `update auth.users set raw_user_meta_data = jsonb_build_object('x', repeat('a', 8 * 1024 * 1024)) where id = '${user.id}'`);
    const c = cliente();
    const r = await c.auth.signInWithPassword({ email, password: SENHA });
    expect(r.error).toBeNull();
    expect((r.data.user?.user_metadata.x as string).length).toBe(8 * 1024 * 1024);
    const payload = JSON.parse(Buffer.from(obter(r.data.session?.access_token.split('.')[1], 'JWT payload'), 'base64url').toString());
    expect(payload.user_metadata).toEqual({});
    expect((await c.from('p_autores').select('id').limit(1)).error).toBeNull();
  });
});

const renovar = (token: string, i: Instancia) =>
  bruto('/auth/v1/token?grant_type=refresh_token', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ refresh_token: token }) }, i);

describe('tokens', () => {
  it('inside the reuse window lets a just-rotated token through (a lost answer), replacing the active one', async () => {
    // estreito keeps the default window of 10 s; the whole case runs well inside it.
    const { session } = await usuarioNovo('estreito');
    const first = await renovar(session.refresh_token, 'estreito');
    expect(first.status).toBe(200);
    const t1 = (await first.json()).refresh_token;
    const again = await renovar(session.refresh_token, 'estreito');
    expect(again.status).toBe(200);
    const t2 = (await again.json()).refresh_token;
    expect(t2).not.toBe(t1);
    expect((await renovar(t2, 'estreito')).status).toBe(200);
  });

  it('refuses a token without exp, and one for another audience', async () => {
    const { user } = await usuarioNovo('estreito');
    const sem = jwt('estreito', { sub: user.id, role: 'authenticated', aud: 'authenticated' });
    const r1 = await bruto('/rest/v1/p_autores?select=id', { headers: { authorization: `Bearer ${sem}` } }, 'estreito');
    expect(r1.status).toBe(401);
    const outro = jwt('estreito', { sub: user.id, role: 'authenticated', aud: 'outro', exp: Math.floor(Date.now() / 1000) + 60 });
    const r2 = await bruto('/rest/v1/p_autores?select=id', { headers: { authorization: `Bearer ${outro}` } }, 'estreito');
    expect(r2.status).toBe(401);
    const certo = jwt('estreito', { sub: user.id, role: 'authenticated', aud: 'authenticated', exp: Math.floor(Date.now() / 1000) + 60 });
    expect((await bruto('/rest/v1/p_autores?select=id', { headers: { authorization: `Bearer ${certo}` } }, 'estreito')).status).toBe(200);
  });
});

describe('storage answers', () => {
  it('never writes a stored cacheControl with a line break into a header, and serves pages and drawings as attachments', async () => {
    const { c } = await usuarioNovo();
    const loja = await lojaNova(c);
    const token = (await c.auth.getSession()).data.session!.access_token;
    const limite = 'XyZ';
    const corpo =
      `--${limite}\r\nContent-Disposition: form-data; name="cacheControl"\r\n\r\n3600\r\nSet-Cookie: sessao=roubada\r\n\r\n<h1>x</h1>\r\n` +
      `--${limite}\r\nContent-Disposition: form-data; name=""; filename="a.html"\r\nContent-Type: text/html\r\n\r\n<script>alert(1)</script>\r\n` +
      `--${limite}--\r\n`;
    const up = await bruto(`/storage/v1/object/ordem-fotos/${loja}/a.html`, {
      method: 'POST',
      headers: { authorization: `Bearer ${token}`, 'content-type': `multipart/form-data; boundary=${limite}` },
      body: corpo,
    });
    expect(up.status).toBe(200);
    const s = await c.storage.from('ordem-fotos').createSignedUrl(`${loja}/a.html`, 60);
    const got = await fetch(s.data!.signedUrl);
    expect(got.headers.get('set-cookie')).toBeNull();
    expect(got.headers.get('cache-control')).toBe('no-cache');
    expect(got.headers.get('x-content-type-options')).toBe('nosniff');
    expect(got.headers.get('content-disposition')).toContain('attachment');
    expect(got.headers.get('content-security-policy')).toBe('sandbox');
    expect(await got.text()).toBe('<script>alert(1)</script>');

    // A value stored before the check (or by hand) is cleaned on the way out too.
    psql('main', `update storage.objects set metadata = metadata || '{"cacheControl":"max-age=1\\r\\nX-Injetado: 1"}' where name = '${loja}/a.html'`);
    const again = await fetch(s.data!.signedUrl);
    expect(again.headers.get('x-injetado')).toBeNull();
    expect(again.headers.get('cache-control')).toBe('no-cache');
  });

  it('wants the API key except on signed downloads, and honours suffix ranges', async () => {
    const { c } = await usuarioNovo();
    const loja = await lojaNova(c);
    const token = (await c.auth.getSession()).data.session!.access_token;
    const semChave = await fetch(`${url()}/storage/v1/object/ordem-fotos/${loja}/x.jpg`, {
      method: 'POST',
      headers: { authorization: `Bearer ${token}`, 'content-type': 'image/jpeg' },
      body: new Uint8Array(4),
    });
    expect(semChave.status).toBe(401);
    await c.storage.from('ordem-fotos').upload(`${loja}/x.jpg`, new Uint8Array([1, 2, 3, 4, 5]).buffer, { contentType: 'image/jpeg' });
    const s = await c.storage.from('ordem-fotos').createSignedUrl(`${loja}/x.jpg`, 60);
    const fim = await fetch(s.data!.signedUrl, { headers: { range: 'bytes=-2' } });
    expect(fim.status).toBe(206);
    expect(fim.headers.get('content-range')).toBe('bytes 3-4/5');
    expect([...new Uint8Array(await fim.arrayBuffer())]).toEqual([4, 5]);
  });

  it('answers 400 for names PostgreSQL cannot hold (lone surrogate, past U+10FFFF)', async () => {
    const { c } = await usuarioNovo();
    const loja = await lojaNova(c);
    const token = (await c.auth.getSession()).data.session!.access_token;
    for (const nome of ['a%ED%A0%80.jpg', 'a%F4%90%80%80.jpg']) {
      const r = await bruto(`/storage/v1/object/ordem-fotos/${loja}/${nome}`, {
        method: 'POST',
        headers: { authorization: `Bearer ${token}`, 'content-type': 'image/jpeg' },
        body: new Uint8Array(3),
      });
      expect(r.status).toBe(400);
      expect(await r.json()).toMatchObject({ code: 'InvalidKey' });
    }
  });

  it('keeps the row and the bytes together when two uploads of one name race', async () => {
    const { c } = await usuarioNovo();
    const loja = await lojaNova(c);
    const nome = `${loja}/corrida.jpg`;
    const b = c.storage.from('ordem-fotos');
    for (let rodada = 0; rodada < 10; rodada++) {
      const um = new Uint8Array(1000 + rodada).fill(1);
      const dois = new Uint8Array(2000 + rodada).fill(2);
      const r = await Promise.all([
        b.upload(nome, um.buffer, { contentType: 'image/jpeg', upsert: true }),
        b.upload(nome, dois.buffer, { contentType: 'image/jpeg', upsert: true }),
      ]);
      expect(r.map((x) => x.error)).toEqual([null, null]);
      const meta = JSON.parse(psql('main', `select metadata::text from storage.objects where name = '${nome}'`));
      const s = await b.createSignedUrl(nome, 60);
      const bytes = Buffer.from(await (await fetch(s.data!.signedUrl)).arrayBuffer());
      expect(bytes.length).toBe(meta.size);
      expect(`"${createHash('sha256').update(bytes).digest('hex').slice(0, 32)}"`).toBe(meta.eTag);
    }
  });
});

describe('REST details', () => {
  it('takes the apikey from the query string, and honours a Range header for rows', async () => {
    psql('main', "insert into public.p_autores (nome) select 'faixa ' || g from generate_series(1, 5) g on conflict do nothing");
    const r = await fetch(`${url()}/rest/v1/p_autores?apikey=${KEY}&select=id&nome=like.faixa*&order=id`, { headers: { range: '1-2' } });
    expect(r.status).toBe(200);
    expect(await r.json()).toHaveLength(2);
    expect(r.headers.get('content-range')).toBe('1-2/*');
    const fora = await bruto('/rest/v1/p_autores?select=id&nome=like.faixa*&limit=2', { headers: { range: '5-9' } });
    expect(fora.status).toBe(416);
  });

  it('writes control characters of a parameter name escaped in the log', async () => {
    await bruto('/rest/v1/p_autores?select=id&x%0a2099-01-01T00:00:00Z%20FORJADA=1');
    const log = await esperar(() => logDoServidor('main').includes('FORJADA') && logDoServidor('main'));
    expect(log).toContain('\\x0a2099-01-01T00:00:00Z FORJADA');
    expect(log).not.toMatch(/^2099-01-01T00:00:00Z FORJADA/m);
  });
});

describe('malformed and oversized requests get an answer', () => {
  it.each([
    ['a broken request line', 'GET /auth/v1/health HTTP/1.1 extra\r\nHost: x\r\n\r\n', 400],
    ['a header larger than 64 KiB', `GET /auth/v1/health HTTP/1.1\r\nHost: x\r\nX-Grande: ${'a'.repeat(70 * 1024)}\r\n\r\n`, 431],
    ['an anonymous 5 MB body (refused before it is sent)', `POST /rest/v1/p_autores HTTP/1.1\r\nHost: x\r\napikey: ${KEY}\r\nContent-Type: application/json\r\nContent-Length: 5000000\r\n\r\n`, 413],
  ])('%s', async (_caso, pedido, status) => {
    const resposta = await cru('estreito', pedido, /\r\n\r\n/);
    expect(resposta.startsWith(`HTTP/1.1 ${status} `)).toBe(true);
    await saudavel('estreito');
  });
});

describe('one caller cannot stall the rest (estreito)', () => {
  it('slow requests of one user hold one thread; another user and health still get through', async () => {
    const a = await usuarioNovo('estreito');
    const b = await usuarioNovo('estreito');
    const chave = 1000 + Math.floor(Math.random() * 1e6);
    const lentos = [0, 1, 2].map(() => a.c.rpc('p_espera_chave', { p_chave: chave }).then((r) => r));
    await esperar(() => psql('estreito', `select count(*) from pg_stat_activity where query like '%p_espera_chave%' and state = 'active' and pid <> pg_backend_pid()`) === '1');
    // a's other two wait in a's own line; b and health do not wait at all.
    expect((await b.c.from('p_autores').select('id').limit(1)).error).toBeNull();
    await saudavel('estreito');
    psql('estreito', `insert into public.p_sinal values (${chave})`);
    for (const r of await Promise.all(lentos)) expect(r.data).toBe(chave);
  });

  it('a burst of sign-ins is answered (400 or 429), never dropped, while REST goes on', async () => {
    const b = await usuarioNovo('estreito');
    const tentativas = Array.from({ length: 20 }, () =>
      bruto('/auth/v1/token?grant_type=password', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ email: emailNovo(), password: 'errada-errada' }) }, 'estreito'),
    );
    expect((await b.c.from('p_autores').select('id').limit(1)).error).toBeNull();
    const status = (await Promise.all(tentativas)).map((r) => r.status);
    expect(status.every((s) => s === 400 || s === 429)).toBe(true);
  });

  it('wrong passwords from one address do not lock the owner out from another', async () => {
    const { email } = await usuarioNovo('estreito');
    const entrar = (senha: string, origem: string) =>
      new Promise<number>((resolve, reject) => {
        const corpo = JSON.stringify({ email, password: senha });
        const r = request(
          { host: '127.0.0.1', port: porta('estreito'), localAddress: origem, method: 'POST', path: '/auth/v1/token?grant_type=password', headers: { apikey: KEY, 'content-type': 'application/json', 'content-length': Buffer.byteLength(corpo) } },
          (res) => (res.resume(), resolve(res.statusCode ?? 0)),
        );
        r.on('error', reject);
        r.end(corpo);
      });
    const do_atacante = [];
    for (let i = 0; i < 4; i++) do_atacante.push(await entrar('chute-errado', '127.0.0.2'));
    expect(do_atacante).toEqual([400, 400, 400, 429]);
    expect(await entrar(SENHA, '127.0.0.1')).toBe(200);
  });

  it.each([
    // Twenty idle sockets against a cap of twelve: idle ones are closed to take the rest in.
    ['the connection cap', 'estreito', 20, 8],
    // Eighty against a descriptor limit of 64: accept fails with EMFILE; idle ones are closed.
    ['the descriptor limit', 'poucos', 80, 20],
  ] as const)('at %s, with every connection idle, new callers are still answered', async (_caso, i, quantas, fechar) => {
    let fechadas = 0;
    const ociosas: Socket[] = Array.from({ length: quantas }, () =>
      connect(porta(i), '127.0.0.1')
        .on('close', () => fechadas++)
        .on('error', () => {}),
    );
    await esperar(() => fechadas >= fechar);
    await saudavel(i);
    ociosas.forEach((s) => s.destroy());
    await saudavel(i);
  });

  it('during a database outage auth, REST and storage answer 503 without naming the socket', async () => {
    const { c } = await usuarioNovo('estreito');
    const token = (await c.auth.getSession()).data.session!.access_token;
    // The maintenance database: the instance's own refuses connections during the outage.
    psqlEm('postgres', "alter database proto_estreito allow_connections false");
    psqlEm('postgres', "select pg_terminate_backend(pid) from pg_stat_activity where datname = 'proto_estreito'");
    try {
      const rest = await bruto('/rest/v1/p_autores?select=id', { headers: { authorization: `Bearer ${token}` } }, 'estreito');
      expect(rest.status).toBe(503);
      const corpo = await rest.text();
      expect(corpo).not.toContain('/run');
      expect(corpo).not.toContain('socket');
      const auth = await bruto('/auth/v1/token?grant_type=refresh_token', { method: 'POST', headers: { 'content-type': 'application/json' }, body: '{"refresh_token":"x"}' }, 'estreito');
      expect(auth.status).toBe(503);
      const storage = await bruto('/storage/v1/object/sign/ordem-fotos', { method: 'POST', headers: { authorization: `Bearer ${token}`, 'content-type': 'application/json' }, body: '{"expiresIn":60,"paths":["a"]}' }, 'estreito');
      expect(storage.status).toBe(503);
    } finally {
      psqlEm('postgres', "alter database proto_estreito allow_connections true");
    }
    await esperar(async () => (await c.from('p_autores').select('id').limit(1)).error === null);
  });
});
