import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Perfil } from './programa';

const RAIZ = fileURLToPath(new URL('../../../..', import.meta.url));
const PLANA = join(process.env.KELVORA_DESKTOP_TMP ?? '/tmp', 'pagina-plana');

/**
 * The program's own page built with every file at the top level, the only layout --test-page serves,
 * so a test can put its start-up script in front of it. Built once per run.
 */
export function construirPaginaPlana(): void {
  if (existsSync(join(PLANA, 'index.html'))) return;
  execFileSync(
    'npx',
    ['vite', 'build', '--config', 'ui/vite.config.ts', '--outDir', PLANA, '--emptyOutDir', '--assetsDir', '.', '--logLevel', 'warn'],
    { cwd: RAIZ, stdio: 'inherit' },
  );
}

/**
 * The program's page for this profile, started by the suite's `inicio` folder's inicio.js (which reads
 * `config` as window.configInicio); the --test-page folder.
 */
export function paginaDoPrograma(perfil: Perfil, config: Record<string, unknown>, inicio = 'pagina-impressao'): string {
  const pasta = join(perfil.raiz, 'pagina-programa');
  cpSync(PLANA, pasta, { recursive: true });
  cpSync(fileURLToPath(new URL(`../${inicio}/inicio.js`, import.meta.url)), join(pasta, 'inicio.js'));
  writeFileSync(join(pasta, 'config-inicio.js'), `window.configInicio = ${JSON.stringify(config)};\n`);
  const indice = join(pasta, 'index.html');
  const html = readFileSync(indice, 'utf8');
  writeFileSync(indice, html.replace('<head>', '<head><script src="config-inicio.js"></script><script src="inicio.js"></script>'));
  return pasta;
}
