import { cpSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Perfil } from './programa';

/** Copies the suite's test page into the profile with its settings; returns the --test-page folder. */
export function paginaDeTeste(perfil: Perfil, config: Record<string, unknown> = {}): string {
  const pasta = join(perfil.raiz, 'pagina');
  cpSync(fileURLToPath(new URL('../pagina-teste', import.meta.url)), pasta, { recursive: true });
  writeFileSync(join(pasta, 'config.js'), `window.configTeste = ${JSON.stringify(config)};\n`);
  return pasta;
}
