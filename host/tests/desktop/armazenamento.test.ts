import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, expect, test } from 'vitest';
import { esperar } from './lib/espera';
import { paginaDeTeste } from './lib/pagina-teste';
import { encerrarTudo, iniciar, novoPerfil } from './lib/programa';

afterEach(encerrarTudo);

// As a person runs it (WebDriver sessions may become private some day): the suite's page stores a
// value, the program ends, and on the next start the page reports what it finds.
test('o armazenamento local sobrevive a um reinício do programa', async () => {
  const perfil = novoPerfil();
  const destino = join(perfil.raiz, 'relato.txt');
  const relato = (esperado: string) =>
    esperar(`página relata "${esperado}"`, () => existsSync(destino) && readFileSync(destino, 'utf8') === esperado);

  const primeira = iniciar(perfil, ['--test-page', paginaDeTeste(perfil, { armazenar: 'guardado', destino })]);
  await relato('gravado');
  primeira.processo.kill('SIGTERM');
  expect(await primeira.fim).toBe(0);

  iniciar(perfil, ['--test-page', paginaDeTeste(perfil, { relatar: true, destino })]);
  await relato('lido:guardado');
});
