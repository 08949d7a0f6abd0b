import { type ChildProcess, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, openSync, readFileSync, writeFileSync, chmodSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { esperar } from './espera';

export const programa = process.env.KELVORA_BIN ?? '';
if (!programa || !existsSync(programa)) throw new Error(`KELVORA_BIN não aponta para o programa: "${programa}"`);

/** A fresh user: its own home, configuration, data and cache folders, and its own session bus. */
export interface Perfil {
  raiz: string;
  config: string;
  dados: string;
  env: NodeJS.ProcessEnv;
  arquivoDeEstado: string;
}

const processos: ChildProcess[] = [];

export function novoPerfil(): Perfil {
  const raiz = mkdtempSync(join(process.env.KELVORA_DESKTOP_TMP ?? tmpdir(), 'perfil-'));
  const pasta = (nome: string) => {
    const p = join(raiz, nome);
    mkdirSync(p, { recursive: true });
    return p;
  };
  const config = pasta('config');
  const dados = pasta('dados');
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    HOME: pasta('home'),
    XDG_CONFIG_HOME: config,
    XDG_DATA_HOME: dados,
    XDG_CACHE_HOME: pasta('cache'),
    XDG_RUNTIME_DIR: pasta('run'),
    // No session bus unless a test starts one: nothing is auto-launched behind our back.
    DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(raiz, 'sem-barramento')}`,
  };
  chmodSync(env.XDG_RUNTIME_DIR!, 0o700);
  return { raiz, config, dados, env, arquivoDeEstado: join(config, 'com.ostrevin.os', '.window-state.json') };
}

/** A private session bus for the profile: single instance works between the programs that share it. */
export async function barramento(perfil: Perfil): Promise<void> {
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
    env: perfil.env,
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  processos.push(daemon);
  let saida = '';
  daemon.stdout!.on('data', (d: Buffer) => (saida += d.toString()));
  const endereco = await esperar('endereço do barramento', () => saida.includes('\n') && saida.trim());
  perfil.env.DBUS_SESSION_BUS_ADDRESS = endereco;
}

export interface Execucao {
  processo: ChildProcess;
  fim: Promise<number | null>;
}

/** Starts the program as a person would (no test switches unless given). */
export function iniciar(perfil: Perfil, args: string[] = []): Execucao {
  const log = openSync(join(perfil.raiz, 'programa.log'), 'a');
  const processo = spawn(programa, args, { env: perfil.env, cwd: perfil.raiz, stdio: ['ignore', log, log] });
  processos.push(processo);
  const fim = new Promise<number | null>((resolve) => processo.on('exit', (code) => resolve(code)));
  return { processo, fim };
}

/** Ends everything the test started, waiting for each to go. */
export async function encerrarTudo(): Promise<void> {
  const vivos = processos.splice(0).filter((p) => p.exitCode === null && p.signalCode === null);
  await Promise.all(
    vivos.map(
      (p) =>
        new Promise<void>((resolve) => {
          const forcar = setTimeout(() => p.kill('SIGKILL'), 5000);
          p.once('exit', () => {
            clearTimeout(forcar);
            resolve();
          });
          p.kill('SIGTERM');
        }),
    ),
  );
}

export function lerEstado(perfil: Perfil): Record<string, Record<string, unknown>> | undefined {
  return existsSync(perfil.arquivoDeEstado) ? JSON.parse(readFileSync(perfil.arquivoDeEstado, 'utf8')) : undefined;
}

/** Makes `script` the profile's default handler for web addresses; returns the file it appends to. */
export function navegadorDeTeste(perfil: Perfil): string {
  const registro = join(perfil.raiz, 'abertos.txt');
  const script = join(perfil.raiz, 'navegador.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${registro}'\n`);
  chmodSync(script, 0o755);
  mkdirSync(join(perfil.dados, 'applications'), { recursive: true });
  writeFileSync(
    join(perfil.dados, 'applications', 'navegador-teste.desktop'),
    `[Desktop Entry]\nType=Application\nName=Navegador de teste\nExec=${script} %u\n` +
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;\n',
  );
  writeFileSync(
    join(perfil.config, 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/http=navegador-teste.desktop\n' +
      'x-scheme-handler/https=navegador-teste.desktop\n',
  );
  return registro;
}
