import { existsSync } from 'node:fs';
import { afterEach, expect, test } from 'vitest';
import { esperar } from './lib/espera';
import { paginaDeTeste } from './lib/pagina-teste';
import { encerrarTudo, lerEstado, novoPerfil } from './lib/programa';
import { Sessao } from './lib/webdriver';
import { janelas, menuAberto, teclas } from './lib/x11';

let sessao: Sessao | undefined;

afterEach(async () => {
  await sessao?.fechar();
  sessao = undefined;
  await encerrarTudo();
});

test('teclas de função e itens do menu mandam "menu" com o id; edição, Sobre e Sair funcionam', async () => {
  const perfil = novoPerfil();
  sessao = await Sessao.abrir(perfil, ['--test-page', paginaDeTeste(perfil)]);
  const s = sessao;
  await s.executar(`window.recebidos = []; window.kelvoraHost.listen('menu', (id) => window.recebidos.push(id));`);
  const recebidos = () => s.executar<string[]>('return window.recebidos;');
  const janela = await esperar('janela do programa', () => janelas(/^Kelvora$/)[0]);

  // WebDriver's key actions never reach GTK's accelerators, so real X keys are sent.
  teclas(janela, 'F2', 'F4', 'F9', 'F5');
  const atalhos = ['nova-os', 'painel', 'financeiro', 'atualizar'];
  await esperar('eventos dos atalhos', async () => (await recebidos()).length === 4);
  expect(await recebidos()).toEqual(atalhos);

  // Each item through the keyboard: Alt+letter opens its menu, arrows pick (separators are skipped).
  const itens: [string, string[], string][] = [
    ['alt+a', [], 'nova-os'],
    ['alt+i', [], 'painel'],
    ['alt+i', ['Down'], 'ordens'],
    ['alt+i', ['Down', 'Down'], 'financeiro'],
    ['alt+i', ['Down', 'Down', 'Down'], 'atualizar'],
    ['alt+j', [], 'site'],
  ];
  const esperados = [...atalhos];
  for (const [abrir, setas, id] of itens) {
    teclas(janela, abrir);
    await esperar(`menu aberto por ${abrir}`, () => menuAberto());
    teclas(janela, ...setas, 'Return');
    esperados.push(id);
    await esperar(`evento ${id}`, async () => (await recebidos()).length === esperados.length);
    await esperar('menu fechado', () => !menuAberto());
  }
  expect(await recebidos()).toEqual(esperados);

  // Editing items act on the focused field: select all, cut, then paste back.
  await s.executar(`document.getElementById('campo').focus();`);
  const campo = () => s.executar<string>(`return document.getElementById('campo').value;`);
  for (const [setas, valor] of [
    [['Down', 'Down', 'Down', 'Down', 'Down'], 'texto de teste'],
    [['Down', 'Down'], ''],
    [['Down', 'Down', 'Down', 'Down'], 'texto de teste'],
  ] as const) {
    teclas(janela, 'alt+e');
    await esperar('menu Editar aberto', () => menuAberto());
    teclas(janela, ...setas, 'Return');
    await esperar(`campo com "${valor}"`, async () => (await campo()) === valor);
    await esperar('menu fechado', () => !menuAberto());
  }

  teclas(janela, 'alt+j');
  await esperar('menu Ajuda aberto', () => menuAberto());
  teclas(janela, 'Down', 'Return');
  const sobre = await esperar('caixa Sobre', () => janelas(/Kelvora/).find((id) => id !== janela));
  teclas(sobre, 'Escape');
  await esperar('caixa Sobre fechada', () => janelas(/Kelvora/).length === 1);

  teclas(janela, 'alt+a');
  await esperar('menu Arquivo aberto', () => menuAberto());
  teclas(janela, 'Down', 'Return');
  await esperar('programa encerrado por Sair', () => janelas(/Kelvora/).length === 0);
  await esperar('estado da janela gravado', () => existsSync(perfil.arquivoDeEstado));
  expect(lerEstado(perfil)?.main).toMatchObject({ width: 1280, height: 800, maximized: false });
});
