// Store fixtures every feature's end-to-end suite shares: a fresh store, its signed-in page, SQL as superuser.
import { execFileSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { createClient, type Session, type SupabaseClient } from '@supabase/supabase-js';
import type { Page } from '@playwright/test';

/** The backend the page under test talks to, and the database behind it (for dates in the past). */
export const URL_BACKEND = process.env.VITE_BACKEND_URL ?? 'http://127.0.0.1:54321';
const CHAVE = process.env.VITE_PUBLISHABLE_KEY ?? 'sb_publishable_kelvoraLocal_0123456789abcdefgh';
const BANCO = process.env.KELVORA_TEST_DB ?? 'kelvora_test';
const RAIZ = fileURLToPath(new URL('../..', import.meta.url));

/**
 * The shop's calendar day, `dias` days after `quando`, as YYYY-MM-DD. The page runs in the shop's time
 * zone and the tests' machine in UTC: from 21:00 in São Paulo the two are on different days.
 */
export function diaDaLoja(quando: Date = new Date(), dias = 0): string {
  const dia = new Date(`${new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Sao_Paulo' }).format(quando)}T12:00:00Z`);
  dia.setUTCDate(dia.getUTCDate() + dias);
  return dia.toISOString().slice(0, 10);
}

class SemWebSocket {
  constructor() {
    throw new Error('realtime is not used in these tests');
  }
}

export interface Loja {
  email: string;
  nomeUsuario: string;
  sessao: Session;
  api: SupabaseClient;
  tenantId: string;
}

/** A fresh account with its own store: every test starts from nothing of its own. */
export async function novaLoja(): Promise<Loja> {
  const sufixo = randomUUID().slice(0, 8);
  const email = `os-${sufixo}@teste.local`;
  const nomeUsuario = 'Técnica Teste';
  const api = createClient(URL_BACKEND, CHAVE, {
    auth: { persistSession: false, autoRefreshToken: false },
    // Node 20 has no WebSocket and these tests never subscribe; the client only wants a constructor.
    realtime: { transport: SemWebSocket as never },
  });
  const cadastro = await api.auth.signUp({ email, password: `senha-${sufixo}-forte` });
  if (cadastro.error || !cadastro.data.session) throw new Error(`cadastro: ${cadastro.error?.message ?? 'sem sessão'}`);
  const loja = await api.rpc('criar_loja', {
    p_nome: `Loja ${sufixo}`,
    p_slug: `loja-${sufixo}`,
    p_telefone: '11999990000',
    p_nome_usuario: nomeUsuario,
  });
  if (loja.error) throw new Error(`criar_loja: ${loja.error.message}`);
  return { email, nomeUsuario, sessao: cadastro.data.session, api, tenantId: loja.data as string };
}

/** Opens the page already signed in as the store's owner. */
export async function entrar(page: Page, loja: Loja, rota: string): Promise<void> {
  const chave = `sb-${new URL(URL_BACKEND).hostname.split('.')[0]}-auth-token`;
  await page.addInitScript(
    ([k, v]) => {
      if (!sessionStorage.getItem('kelvora-e2e')) {
        localStorage.setItem(k, v);
        sessionStorage.setItem('kelvora-e2e', '1');
      }
    },
    [chave, JSON.stringify(loja.sessao)] as const,
  );
  await page.goto(`/#${rota}`);
}

export interface NovaOrdem {
  nome?: string;
  telefone?: string;
  marca?: string;
  modelo?: string;
  imei?: string | null;
  defeito?: string;
  orcamento?: number;
  garantia?: number;
  senhaTipo?: 'nenhuma' | 'numerica' | 'padrao';
  senhaValor?: string | null;
  checklist?: { item: string; estado?: 'ok' | 'avariado' | 'nao_testado' }[];
}

/** Opens an order through the same procedure the intake screen calls. */
export async function criarOrdem(loja: Loja, o: NovaOrdem = {}): Promise<{ id: string; numero: number }> {
  const { data, error } = await loja.api.rpc('criar_ordem', {
    p_cliente_id: null,
    p_cliente_nome: o.nome ?? 'Cliente Teste',
    p_cliente_telefone: o.telefone ?? `119${String(Math.floor(Math.random() * 1e8)).padStart(8, '0')}`,
    p_cliente_cpf: null,
    p_marca: o.marca ?? 'Samsung',
    p_modelo: o.modelo ?? 'Galaxy A10',
    p_cor: null,
    p_imei: o.imei ?? null,
    p_senha_tipo: o.senhaTipo ?? 'nenhuma',
    p_senha_valor: o.senhaValor ?? null,
    p_defeito: o.defeito ?? 'não liga',
    p_acessorios: null,
    p_data_previsao: null,
    p_garantia_dias: o.garantia ?? 90,
    p_orcamento: o.orcamento ?? 0,
    p_checklist: o.checklist ?? [],
    p_forcar_novo_cliente: true,
  });
  if (error) throw new Error(`criar_ordem: ${error.message}`);
  const linha = (Array.isArray(data) ? data[0] : data) as { ordem_id: string; numero: number };
  return { id: linha.ordem_id, numero: linha.numero };
}

/** Reads an order as its store sees it. */
export async function lerOrdem(loja: Loja, id: string): Promise<Record<string, unknown>> {
  const { data, error } = await loja.api.from('ordens').select('*').eq('id', id).single();
  if (error) throw new Error(error.message);
  return data as Record<string, unknown>;
}

/** SQL as the superuser, for what no screen can do (dates in the past). Values go in as psql variables. */
export function sql(texto: string, variaveis: Record<string, string> = {}): string {
  const args = ['-X', '-q', '-t', '-A', '-v', 'ON_ERROR_STOP=1', '-d', BANCO];
  for (const [nome, valor] of Object.entries(variaveis)) args.push('-v', `${nome}=${valor}`);
  return execFileSync('psql', args, {
    input: texto,
    env: {
      ...process.env,
      PGHOST: process.env.PGHOST ?? `${RAIZ}.local/pg/run`,
      PGPORT: process.env.PGPORT ?? '54322',
      PGUSER: process.env.PGUSER ?? 'postgres',
    },
    encoding: 'utf8',
  }).trim();
}

/**
 * The first POST to `url` reaches the backend and commits, and its answer never comes back (as a
 * dropped connection does). Returns how many answers were lost so far.
 */
export async function perderPrimeiraResposta(page: Page, url: string): Promise<() => number> {
  let perdidas = 0;
  await page.route(url, async (route) => {
    if (route.request().method() !== 'POST' || perdidas > 0) return route.fallback();
    perdidas += 1;
    await route.fetch();
    await route.abort('connectionreset');
  });
  return () => perdidas;
}
