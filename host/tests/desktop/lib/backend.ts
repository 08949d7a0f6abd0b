import { randomUUID } from 'node:crypto';

// The local backend server the program was built against, reached from Node as the page would.

const BACKEND = process.env.KELVORA_BACKEND_URL ?? 'http://127.0.0.1:54321';
const CHAVE = process.env.KELVORA_PUBLISHABLE_KEY ?? 'sb_publishable_kelvoraLocal_0123456789abcdefgh';

export interface Conta {
  email: string;
  senha: string;
  loja: string;
  /** The store's id. */
  lojaId: string;
}

/** Fails plainly when the server is not there, before any program starts. */
export async function exigirBackend(): Promise<void> {
  const saude = await fetch(`${BACKEND}/auth/v1/health`).catch(() => null);
  if (!saude?.ok) throw new Error(`servidor do backend fora do ar em ${BACKEND} (scripts/server.sh)`);
}

/** A GET of the REST interface as the account (or anonymously). */
export async function ler(caminho: string, token = CHAVE): Promise<unknown> {
  const r = await fetch(BACKEND + caminho, { headers: { apikey: CHAVE, Authorization: `Bearer ${token}` } });
  const texto = await r.text();
  if (!r.ok) throw new Error(`GET ${caminho}: ${r.status} ${texto}`);
  return JSON.parse(texto);
}

export async function postar(caminho: string, corpo: unknown, token = CHAVE): Promise<unknown> {
  const r = await fetch(BACKEND + caminho, {
    method: 'POST',
    headers: { apikey: CHAVE, Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(corpo),
  });
  const texto = await r.text();
  if (!r.ok) throw new Error(`POST ${caminho}: ${r.status} ${texto}`);
  return texto ? JSON.parse(texto) : null;
}

/** A new account (sign-up opens a session: confirmation is off locally) with its own store. */
export async function contaComLoja(): Promise<Conta> {
  const id = randomUUID().slice(0, 8);
  const conta = { email: `desktop-${id}@teste.kelvora.dev`, senha: 'senha-forte-123', loja: `Loja Desktop ${id}` };
  const cadastro = (await postar('/auth/v1/signup', {
    email: conta.email,
    password: conta.senha,
    data: { nome: 'Fulano de Tal' },
  })) as { access_token?: string };
  if (!cadastro.access_token) throw new Error(`o cadastro não abriu sessão: ${JSON.stringify(cadastro)}`);
  const lojaId = (await postar(
    '/rest/v1/rpc/criar_loja',
    { p_nome: conta.loja, p_slug: `loja-desktop-${id}`, p_telefone: '11987654321', p_nome_usuario: 'Fulano de Tal' },
    cadastro.access_token,
  )) as string;
  return { ...conta, lojaId };
}

/** The account's session as supabase-js keeps it in the page's storage. */
export async function sessaoDaConta(conta: Conta): Promise<{ access_token: string } & Record<string, unknown>> {
  const s = (await postar('/auth/v1/token?grant_type=password', { email: conta.email, password: conta.senha })) as {
    access_token: string;
    expires_in: number;
    expires_at?: number;
  };
  return { ...s, expires_at: s.expires_at ?? Math.floor(Date.now() / 1000) + s.expires_in };
}
