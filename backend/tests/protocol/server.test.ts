import { describe, expect, it } from 'vitest';
import { statSync } from 'node:fs';
import { bruto, cliente, esperar, logDoServidor, pastaDe, pidDoServidor, psql, url, usuarioNovo } from './helpers';

describe('CORS', () => {
  it.each([
    ['the host scheme', 'kelvora://app', true],
    ['browser mode', 'http://127.0.0.1:5173', true],
    ['localhost browser mode', 'http://localhost:5173', true],
    ['a foreign site', 'https://malicioso.example', false],
  ])('preflight and response headers for %s', async (_caso, origin, allowed) => {
    const pre = await fetch(`${url()}/rest/v1/p_autores`, {
      method: 'OPTIONS',
      headers: { origin, 'access-control-request-method': 'POST', 'access-control-request-headers': 'apikey,authorization,content-type,prefer' },
    });
    expect(pre.status).toBe(204);
    expect(pre.headers.get('access-control-allow-origin')).toBe(allowed ? origin : null);
    const r = await bruto('/auth/v1/token?grant_type=password', {
      method: 'POST',
      headers: { origin, 'content-type': 'application/json' },
      body: JSON.stringify({ email: 'ninguem@exemplo.com', password: 'x' }),
    });
    expect(r.status).toBe(400);
    if (allowed) {
      expect(r.headers.get('access-control-allow-origin')).toBe(origin);
      // Without this exposure the page would lose auth error codes.
      expect(r.headers.get('access-control-expose-headers')).toContain('X-Supabase-Api-Version');
    } else {
      expect(r.headers.get('access-control-allow-origin')).toBeNull();
    }
  });
});

describe('running server', () => {
  it('logs one line per request without query values or passwords', async () => {
    const segredo = `Segredo${Date.now()}`;
    await cliente().from('p_autores').select('id').eq('nome', segredo);
    await cliente().auth.signInWithPassword({ email: 'alguem@exemplo.com', password: segredo });
    const log = await esperar(() => {
      const l = logDoServidor('main');
      return l.includes('GET /rest/v1/p_autores?select&nome 200') ? l : '';
    });
    expect(log).not.toContain(segredo);
    expect(log).toMatch(/POST \/auth\/v1\/token\?grant_type 400 \d+\.\dms/);
  });

  it('keeps the JWT secret private (mode 0600)', () => {
    expect(statSync(pastaDe('main', 'jwt-secret')).mode & 0o777).toBe(0o600);
  });

  it('reloads the schema cache on SIGHUP', async () => {
    const name = `p_nova_${Date.now()}`;
    psql('main', `create table public.${name} (id int primary key); grant select on public.${name} to anon; insert into public.${name} values (7)`);
    const before = await cliente().from(name).select('id');
    expect(before.error?.code).toBe('PGRST205');
    process.kill(pidDoServidor('main'), 'SIGHUP');
    const after = await esperar(async () => {
      const r = await cliente().from(name).select('id');
      return r.error ? null : r;
    });
    expect(after.data).toEqual([{ id: 7 }]);
  });

  it('recovers when the database drops its connections', async () => {
    const { c } = await usuarioNovo();
    expect((await c.rpc('p_soma', { a: 1 })).data).toBe(11);
    psql('main', `select pg_terminate_backend(pid) from pg_stat_activity where usename = 'authenticator' and datname = 'proto_main'`);
    const r = await c.rpc('p_soma', { a: 2 });
    expect(r.error).toBeNull();
    expect(r.data).toBe(12);
    expect((await c.auth.getUser()).error).toBeNull();
  });
});
