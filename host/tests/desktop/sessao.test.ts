import { afterEach, beforeAll, expect, test } from 'vitest';
import { type Conta, contaComLoja, exigirBackend } from './lib/backend';
import { esperar } from './lib/espera';
import { encerrarTudo, novoPerfil, type Perfil } from './lib/programa';
import { Sessao } from './lib/webdriver';
import { janelas, menuAberto, teclas } from './lib/x11';

// The embedded page against the real backend: sign-in, a session that outlives the program, and the
// native menu driving the page's routes.

let sessoes: Sessao[] = [];

async function abrir(perfil: Perfil): Promise<Sessao> {
  const s = await Sessao.abrir(perfil);
  sessoes.push(s);
  return s;
}

beforeAll(exigirBackend);

afterEach(async () => {
  for (const s of sessoes.splice(0)) await s.fechar();
  await encerrarTudo();
});

const lojaNoCabecalho = (s: Sessao) =>
  s.executar<string | null>(`return document.querySelector('header [data-teste=loja]')?.textContent ?? null;`);

async function digitar(s: Sessao, css: string, texto: string): Promise<void> {
  const [id] = Object.values(await s.buscar(css));
  await s.comando('POST', `/element/${id}/value`, { text: texto });
}

/** Signs in through the page's own form and waits for the main layout with the store's name. */
async function entrar(s: Sessao, conta: Conta): Promise<void> {
  await esperar('tela de entrada', async () => (await s.url()).endsWith('#/entrar'));
  await esperar('campo de e-mail', () => s.buscar('input[type=email]'));
  await digitar(s, 'input[type=email]', conta.email);
  await digitar(s, 'input[autocomplete=current-password]', conta.senha);
  await s.clicar(await s.buscar('form button[type=submit]'));
  await esperar(`cabeçalho com "${conta.loja}"`, async () => (await lojaNoCabecalho(s)) === conta.loja);
  expect(await s.url()).toMatch(/#\/painel$/);
}

/** Real X keys to the window: the first one alone, the rest once the menu it opened is up. */
async function acionar(janela: number, [primeira, ...resto]: readonly string[]): Promise<void> {
  teclas(janela, primeira!);
  if (!resto.length) return;
  await esperar(`menu aberto por ${primeira}`, () => menuAberto());
  teclas(janela, ...resto);
}

test.each([
  ['sair pelo menu Arquivo', ['alt+a', 'Down', 'Return']],
  ['fechar a janela', ['alt+F4']],
] as const)('entra pela página; depois de %s, o programa aberto de novo continua na sessão', async (_, saida) => {
  const conta = await contaComLoja();
  const perfil = novoPerfil();
  const primeira = await abrir(perfil);
  await entrar(primeira, conta);

  await acionar(await esperar('janela do programa', () => janelas(/^Kelvora$/)[0]), saida);
  await esperar('programa encerrado', () => janelas(/Kelvora/).length === 0);

  const segunda = await abrir(perfil);
  await esperar(
    `cabeçalho com "${conta.loja}" sem entrar de novo`,
    async () => (await lojaNoCabecalho(segunda)) === conta.loja,
  );
  expect(await segunda.url()).toMatch(/#\/painel$/);
});

test('F4 e o item Painel do menu levam a página real a #/painel', async () => {
  const conta = await contaComLoja();
  const s = await abrir(novoPerfil());
  await entrar(s, conta);
  const janela = await esperar('janela do programa', () => janelas(/^Kelvora$/)[0]);

  for (const [como, teclasDoCaso] of [
    ['F4', ['F4']],
    ['menu Ir > Painel', ['alt+i', 'Return']],
  ] as const) {
    await s.executar(`location.hash = '#/ordens';`);
    await esperar('na tela de ordens', async () => (await s.url()).endsWith('#/ordens'));
    await acionar(janela, teclasDoCaso);
    await esperar(`#/painel por ${como}`, async () => (await s.url()).endsWith('#/painel'));
    expect(await lojaNoCabecalho(s)).toBe(conta.loja);
  }
});
