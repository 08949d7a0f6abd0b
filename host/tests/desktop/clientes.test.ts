import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeAll, expect, test } from 'vitest';
import { contaComLoja, exigirBackend, ler, postar, sessaoDaConta } from './lib/backend';
import { esperar } from './lib/espera';
import { construirPaginaPlana, paginaDoPrograma } from './lib/pagina-programa';
import { encerrarTudo, iniciar, novoPerfil } from './lib/programa';
import { janelas, teclas, xdotool } from './lib/x11';

afterEach(encerrarTudo);

beforeAll(async () => {
  await exigirBackend();
  construirPaginaPlana();
}, 120_000);

// The program runs as a person starts it (a WebDriver session would stand between the page and the
// system's dialog); its start-up script signs in, opens the settings and presses "Baixar".
test('Baixar os clientes: o diálogo de salvar do sistema grava o CSV no caminho digitado', async () => {
  const conta = await contaComLoja();
  const sessao = await sessaoDaConta(conta);
  const nota = 'liga; depois das 18h\nsem falta';
  await postar(
    '/rest/v1/clientes',
    [
      { nome: 'Érica Conceição', telefone: '11988887777', cpf: '52998224725', observacao: nota },
      { nome: 'Bruno Souza', telefone: '21977776666', endereco: 'Rua A, 1' },
    ].map((c) => ({ tenant_id: conta.lojaId, ...c })),
    sessao.access_token,
  );
  // The day the store took them in, on this machine's clock as the program shows it.
  const [cliente] = (await ler('/rest/v1/clientes?select=criado_em&limit=1', sessao.access_token)) as { criado_em: string }[];
  const desde = new Date(cliente!.criado_em).toLocaleDateString('pt-BR');

  const perfil = novoPerfil();
  const pagina = paginaDoPrograma(perfil, { chave: 'sb-127-auth-token', sessao: JSON.stringify(sessao) }, 'pagina-exportacao');
  iniciar(perfil, ['--test-page', pagina]);

  const dialogo = await esperar('diálogo de salvar', () => janelas(/^Salvar$/)[0], 60_000);
  const arquivo = join(mkdtempSync(join(perfil.raiz, 'destino-')), 'clientes da loja.csv');
  teclas(dialogo, 'ctrl+a');
  xdotool('type', '--delay', '20', arquivo);
  teclas(dialogo, 'Return');

  await esperar('arquivo salvo', () => existsSync(arquivo));
  expect(readFileSync(arquivo, 'utf8')).toBe(
    '\uFEFFNome;Telefone;CPF;Endereço;Observação;Cliente desde\r\n' +
      `Bruno Souza;(21) 97777-6666;;Rua A, 1;;${desde}\r\n` +
      `Érica Conceição;(11) 98888-7777;52998224725;;"${nota}";${desde}`,
  );
});
