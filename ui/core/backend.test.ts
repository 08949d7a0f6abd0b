// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { criarCliente } from './backend';

const URL_LOCAL = 'http://127.0.0.1:1';
const CHAVE = 'sb_publishable_kelvoraLocal_0123456789abcdefgh';

describe('backend client', () => {
  it.each([
    ['a refused connection', () => Promise.reject(new TypeError('Failed to fetch'))],
    ['a 503 answer', () => Promise.resolve(new Response('{"message":"indisponível"}', { status: 503 }))],
    ['a 520 answer', () => Promise.resolve(new Response('{"message":"x"}', { status: 520 }))],
  ])('never retries a read after %s', async (_caso, responder) => {
    const buscar = vi.fn(responder);
    const cliente = criarCliente(URL_LOCAL, CHAVE, { fetch: buscar as unknown as typeof fetch });
    const { error } = await cliente.from('clientes').select('id').limit(1);
    expect(error).not.toBeNull();
    expect(buscar).toHaveBeenCalledTimes(1);
    const rpc = await cliente.rpc('tenant_atual', {}, { get: true });
    expect(rpc.error).not.toBeNull();
    expect(buscar).toHaveBeenCalledTimes(2);
  });

  it('asks for sign-up and recovery codes with a PKCE challenge', async () => {
    const corpos: Record<string, unknown>[] = [];
    const buscar = vi.fn(async (_url: string, init?: RequestInit) => {
      corpos.push(JSON.parse(String(init?.body ?? '{}')));
      return new Response('{}', { status: 200, headers: { 'Content-Type': 'application/json' } });
    });
    const cliente = criarCliente(URL_LOCAL, CHAVE, { fetch: buscar as unknown as typeof fetch });
    await cliente.auth.resetPasswordForEmail('a@b.com');
    expect(corpos.at(-1)).toMatchObject({ email: 'a@b.com', code_challenge_method: 's256' });
  });
});
