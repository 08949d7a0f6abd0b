import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, expect, test } from 'vitest';
import { esperar } from './lib/espera';
import { paginaDeTeste } from './lib/pagina-teste';
import { encerrarTudo, iniciar, novoPerfil } from './lib/programa';
import { janelas, teclas } from './lib/x11';

afterEach(encerrarTudo);

// Printing is a no-op in a WebDriver-controlled view, so the program runs as a person starts it, on
// the suite's page, whose frame calls print() at load and reports its afterprint through the bridge.
test('print() num quadro imprime só o quadro e o quadro recebe afterprint', async () => {
  const perfil = novoPerfil();
  const marca = join(perfil.raiz, 'afterprint.txt');
  iniciar(perfil, ['--test-page', paginaDeTeste(perfil, { imprimir: true, destino: marca })]);

  const dialogo = await esperar('diálogo de impressão', () => janelas(/^Print$|^Imprimir$/)[0]);
  // Without CUPS the only printer is "Print to File", writing output.pdf in the working folder.
  teclas(dialogo, 'Down', 'Return');

  await esperar('afterprint no quadro', () => existsSync(marca) && readFileSync(marca, 'utf8') === 'afterprint');
  const pdf = join(perfil.raiz, 'output.pdf');
  await esperar('PDF completo', () => existsSync(pdf) && readFileSync(pdf).includes('%%EOF'));
  const texto = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
  expect(texto).toContain('CONTEUDO DO QUADRO');
  expect(texto).not.toContain('PAGINA PRINCIPAL');
});
