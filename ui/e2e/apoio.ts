import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { expect, test as base, type APIRequestContext, type Page } from '@playwright/test';
import { URL_BACKEND } from './loja';

export const BACKEND = URL_BACKEND;
export const CHAVE = 'sb_publishable_kelvoraLocal_0123456789abcdefgh';
export const SENHA = 'senha-forte-123';
const RAIZ = resolve(import.meta.dirname, '../..');

let contador = 0;
/** A new address for every account a test makes. */
export function emailUnico(prefixo = 'e2e'): string {
  contador += 1;
  return `${prefixo}-${Date.now().toString(36)}-${process.pid}-${contador}@teste.kelvora.dev`;
}

/** Tests need the backend server unless they say otherwise; say plainly when it is not there. */
export const test = base.extend<{ semBackend: boolean; backend: void }>({
  semBackend: [false, { option: true }],
  backend: [
    async ({ request, semBackend }, usar) => {
      if (semBackend) return usar();
      const resposta = await request.get(`${BACKEND}/auth/v1/health`, { headers: { apikey: CHAVE } }).catch(() => null);
      if (!resposta?.ok()) throw new Error(`backend server not reachable at ${BACKEND} (start it with scripts/server.sh)`);
      await usar();
    },
    { auto: true },
  ],
});
export { expect };

const cabecalhos = (token?: string) => ({
  apikey: CHAVE,
  Authorization: `Bearer ${token ?? CHAVE}`,
  'Content-Type': 'application/json',
});

/** Signs up through the API (confirmation off) and returns the access token. */
export async function criarConta(request: APIRequestContext, email: string, nome = 'Fulano de Tal'): Promise<string> {
  const r = await request.post(`${BACKEND}/auth/v1/signup`, {
    headers: cabecalhos(),
    data: { email, password: SENHA, data: { nome } },
  });
  expect(r.ok(), await r.text()).toBe(true);
  const corpo = (await r.json()) as { access_token?: string };
  expect(corpo.access_token, 'sign-up should open a session on the main server').toBeTruthy();
  return corpo.access_token!;
}

/** An account with its store, ready to sign in with SENHA. */
export async function contaComLoja(request: APIRequestContext, loja = 'Loja Teste'): Promise<string> {
  const email = emailUnico('loja');
  const token = await criarConta(request, email);
  const r = await request.post(`${BACKEND}/rest/v1/rpc/criar_loja`, {
    headers: cabecalhos(token),
    data: {
      p_nome: loja,
      p_slug: `loja-${Date.now().toString(36)}-${contador}-${process.pid}`,
      p_telefone: '11987654321',
      p_cnpj: null,
      p_endereco: null,
      p_nome_usuario: 'Fulano de Tal',
    },
  });
  expect(r.ok(), await r.text()).toBe(true);
  return email;
}

export async function entrar(page: Page, email: string, senha = SENHA) {
  await page.goto('/#/entrar');
  await page.getByLabel('E-mail').fill(email);
  await page.getByLabel('Senha', { exact: true }).fill(senha);
  await page.getByRole('button', { name: 'Entrar' }).click();
}

/** The newest mail to `para` in the backend's outbox, waited for. */
export async function ultimoEmail(para: string): Promise<string> {
  const caixa = process.env['KELVORA_MAIL_DIR'] ?? join(RAIZ, '.local', 'mail');
  let achado = '';
  await expect
    .poll(
      () => {
        const arquivos = readdirSync(caixa)
          .filter((f) => f.endsWith('.eml'))
          .map((f) => join(caixa, f))
          .filter((f) => readFileSync(f, 'utf8').toLowerCase().includes(`to: ${para.toLowerCase()}`))
          .sort((a, b) => statSync(a).mtimeMs - statSync(b).mtimeMs);
        achado = arquivos.length ? readFileSync(arquivos[arquivos.length - 1]!, 'utf8') : '';
        return achado !== '';
      },
      { message: `no mail to ${para} in ${caixa}` },
    )
    .toBe(true);
  return achado;
}

/** Sends the page's backend calls to another server (e.g. one with e-mail confirmation on). */
export async function desviarBackend(page: Page, destino: string) {
  await page.route(`${BACKEND}/**`, async (rota) => {
    const url = rota.request().url().replace(BACKEND, destino);
    const resposta = await rota.fetch({ url });
    await rota.fulfill({ response: resposta });
  });
}

/**
 * A stand-in for the desktop host's bridge, installed before the page's scripts. It records the save
 * dialogs asked for (`__dialogos`) and the commands run (`__comandos`); a test scripts the dialog's
 * answers by pushing onto `__respostasDialogo` (none left: cancelled) and makes a command fail by
 * setting `__falhaComando` to the host's error text.
 */
export async function simularHost(page: Page) {
  await page.addInitScript(() => {
    const ouvintes = new Map<string, Set<(p: unknown) => void>>();
    const w = window as unknown as Record<string, unknown>;
    w['__abertos'] = [] as string[];
    w['__dialogos'] = [] as unknown[];
    w['__respostasDialogo'] = [] as (string | null)[];
    w['__comandos'] = [] as unknown[];
    w['__emitir'] = (evento: string, payload: unknown) => ouvintes.get(evento)?.forEach((f) => f(payload));
    w['kelvoraHost'] = Object.freeze({
      listen(evento: string, ouvinte: (p: unknown) => void) {
        if (!ouvintes.has(evento)) ouvintes.set(evento, new Set());
        ouvintes.get(evento)!.add(ouvinte);
        return () => ouvintes.get(evento)!.delete(ouvinte);
      },
      saveDialog: async (opcoes: unknown) => {
        (w['__dialogos'] as unknown[]).push(opcoes);
        return (w['__respostasDialogo'] as (string | null)[]).shift() ?? null;
      },
      openUrl: async (url: string) => {
        (w['__abertos'] as string[]).push(url);
      },
      invoke: async (comando: string, args: unknown) => {
        (w['__comandos'] as unknown[]).push({ comando, args });
        if (typeof w['__falhaComando'] === 'string') throw new Error(w['__falhaComando']);
        return null;
      },
    });
  });
}
