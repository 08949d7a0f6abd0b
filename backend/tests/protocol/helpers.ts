import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { randomUUID } from 'node:crypto';

export const KEY = 'sb_publishable_kelvoraLocal_0123456789abcdefgh';
export type Instancia = 'main' | 'confirma' | 'limites' | 'parada' | 'estreito' | 'poucos';
const dir = () => process.env.PROTO_DIR ?? '';

// Each instance listens on a port run.sh found free, written beside its log.
const portas = new Map<Instancia, number>();
export function porta(i: Instancia): number {
  let p = portas.get(i);
  if (p === undefined) {
    p = Number(readFileSync(join(dir(), i, 'port'), 'utf8').trim());
    portas.set(i, p);
  }
  return p;
}

export const url = (i: Instancia = 'main') => `http://127.0.0.1:${porta(i)}`;

// Node 20 has no WebSocket: realtime gets an inert transport (the cases never subscribe).
class SemWebSocket {}

export function cliente(i: Instancia = 'main', flowType: 'implicit' | 'pkce' = 'implicit'): SupabaseClient {
  const memoria = new Map<string, string>();
  return createClient(url(i), KEY, {
    auth: {
      flowType,
      autoRefreshToken: false,
      persistSession: true,
      detectSessionInUrl: false,
      storage: {
        getItem: (k) => memoria.get(k) ?? null,
        setItem: (k, v) => void memoria.set(k, v),
        removeItem: (k) => void memoria.delete(k),
      },
    },
    realtime: { transport: SemWebSocket as never },
  });
}

export const emailNovo = () => `p-${randomUUID().slice(0, 12)}@exemplo.com.br`;
export const SENHA = 'senha-forte-123';

/** A fresh signed-in user on the main server (confirmation off). */
export async function usuarioNovo(i: Instancia = 'main') {
  const c = cliente(i);
  const email = emailNovo();
  const { data, error } = await c.auth.signUp({ email, password: SENHA, options: { data: { nome: 'Teste' } } });
  if (error || !data.session) throw new Error(`sign-up failed: ${error?.message}`);
  return { c, email, session: data.session, user: data.user! };
}

/** The mails written to an instance's outbox for one address, oldest first. */
export function mensagens(i: Instancia, para: string): string[] {
  const pasta = join(dir(), i, 'mail');
  if (!existsSync(pasta)) return [];
  return readdirSync(pasta)
    .filter((f) => f.endsWith('.eml'))
    .sort()
    .map((f) => readFileSync(join(pasta, f), 'utf8'))
    .filter((m) => m.includes(`To: ${para}\r\n`));
}

/** `valor`, or a failure naming what was missing (for rows and matches the case relies on). */
export function obter<T>(valor: T | null | undefined, oque: string): T {
  if (valor === null || valor === undefined) throw new Error(`missing: ${oque}`);
  return valor;
}

export function codigoDe(mail: string): string {
  return obter(/código: (\d{6})/i.exec(mail)?.[1], 'code in the mail');
}

export function logDoServidor(i: Instancia): string {
  return readFileSync(join(dir(), i, 'server.log'), 'utf8');
}

export function pidDoServidor(i: Instancia): number {
  return Number(readFileSync(join(dir(), i, 'pid'), 'utf8').trim());
}

export function pastaDe(i: Instancia, sub: string): string {
  return join(dir(), i, sub);
}

/** SQL as the superuser on an instance's database (fixtures, connection kills). */
export function psql(i: Instancia, sql: string): string {
  return psqlEm(`proto_${i}`, sql);
}

/** SQL as the superuser on any database of the cluster. */
export function psqlEm(banco: string, sql: string): string {
  return execFileSync('psql', ['-X', '-q', '-At', '-v', 'ON_ERROR_STOP=1', '-d', banco, '-c', sql], {
    encoding: 'utf8',
  }).trim();
}

/** Polls `check` until it returns a truthy value (no fixed sleeps). */
export async function esperar<T>(check: () => Promise<T> | T, ms = 10_000): Promise<NonNullable<T>> {
  const fim = Date.now() + ms;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > fim) throw new Error('condition not met in time');
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** A raw request with the publishable key, as the gateway expects. */
export function bruto(caminho: string, init: RequestInit = {}, i: Instancia = 'main') {
  const headers = new Headers(init.headers);
  if (!headers.has('apikey')) headers.set('apikey', KEY);
  return fetch(url(i) + caminho, { ...init, headers });
}
