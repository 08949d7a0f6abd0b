import { type ChildProcess, spawn } from 'node:child_process';
import { openSync } from 'node:fs';
import { join } from 'node:path';
import { esperar } from './espera';
import { type Perfil, programa } from './programa';

// Just enough of the WebDriver protocol over Node's fetch.

const ELEMENTO = 'element-6066-11e4-a52e-4f735466cecf';
export type Elemento = { [ELEMENTO]: string };

let proximaPorta = 0;

export class Sessao {
  private constructor(
    private readonly base: string,
    private readonly driver: ChildProcess,
  ) {}

  /** Starts WebKitWebDriver with the profile's environment and a session on the program. */
  static async abrir(perfil: Perfil, args: string[] = []): Promise<Sessao> {
    const { raiz, driver } = await iniciarDriver(perfil);
    const inicio = Date.now();
    const resposta = await pedir(raiz, 'POST', '/session', {
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary: programa, args: ['--automation', ...args] } },
      },
    });
    const id = (resposta as { sessionId: string }).sessionId;
    if (process.env.KELVORA_DESKTOP_DEBUG) console.log(`sessão WebDriver: ${Date.now() - inicio} ms`);
    return new Sessao(`${raiz}/session/${id}`, driver);
  }

  comando(metodo: string, caminho: string, corpo?: unknown): Promise<unknown> {
    return pedir(this.base, metodo, caminho, corpo);
  }

  executar<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.comando('POST', '/execute/sync', { script, args }) as Promise<T>;
  }

  /** `script` gets `done` as its last argument. */
  executarAsync<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.comando('POST', '/execute/async', { script, args }) as Promise<T>;
  }

  async url(): Promise<string> {
    return (await this.comando('GET', '/url')) as string;
  }

  async buscar(css: string): Promise<Elemento> {
    return (await this.comando('POST', '/element', { using: 'css selector', value: css })) as Elemento;
  }

  async clicar(elemento: Elemento): Promise<void> {
    if (!elemento[ELEMENTO]) throw new Error(`elemento inválido: ${JSON.stringify(elemento)}`);
    await this.comando('POST', `/element/${elemento[ELEMENTO]}/click`, {});
  }

  /** Ends the session (the program closes) and the driver. */
  async fechar(): Promise<void> {
    try {
      await pedir(this.base, 'DELETE', '', undefined);
    } catch {
      // the program may have ended already (Sair)
    }
    await new Promise<void>((resolve) => {
      if (this.driver.exitCode !== null) return resolve();
      this.driver.once('exit', () => resolve());
      this.driver.kill('SIGTERM');
    });
  }
}

/**
 * WebKitWebDriver on a free port of 4444-4450, with the profile's environment. Other checkouts on
 * this machine may hold ports too: a port that answers before we start is skipped, and a driver that
 * could not take its port (it exits) is retried on the next.
 */
async function iniciarDriver(perfil: Perfil): Promise<{ raiz: string; driver: ChildProcess }> {
  const log = openSync(join(perfil.raiz, 'webdriver.log'), 'a');
  for (let tentativa = 0; tentativa < 7; tentativa++) {
    const porta = 4444 + (proximaPorta++ % 7);
    const raiz = `http://127.0.0.1:${porta}`;
    const responde = () => fetch(`${raiz}/status`).then((r) => r.ok, () => false);
    if (await responde()) continue;
    const driver = spawn('WebKitWebDriver', [`--port=${porta}`], {
      env: perfil.env,
      cwd: perfil.raiz,
      stdio: ['ignore', log, log],
    });
    const pronto = await esperar('WebKitWebDriver pronto', async () =>
      driver.exitCode !== null || driver.signalCode !== null ? 'saiu' : (await responde()) && 'ok',
    );
    if (pronto === 'ok' && driver.exitCode === null) return { raiz, driver };
  }
  throw new Error('nenhuma porta livre entre 4444 e 4450 para o WebKitWebDriver');
}

async function pedir(base: string, metodo: string, caminho: string, corpo: unknown): Promise<unknown> {
  const r = await fetch(base + caminho, {
    method: metodo,
    headers: { 'content-type': 'application/json' },
    body: corpo === undefined ? undefined : JSON.stringify(corpo),
  });
  const json = (await r.json()) as { value: unknown };
  if (!r.ok) throw new Error(`WebDriver ${metodo} ${caminho}: ${JSON.stringify(json.value)}`);
  return json.value;
}
