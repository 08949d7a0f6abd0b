import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { afterEach, describe, expect, test } from 'vitest';
import { esperar } from './lib/espera';
import { barramento, encerrarTudo, iniciar, lerEstado, novoPerfil } from './lib/programa';
import { estadoWm, geometria, janelas, maximizada, tela, teclas, temIcone, xdotool } from './lib/x11';

const KELVORA = /^Kelvora$/;

const janelaVisivel = () =>
  esperar('janela "Kelvora" visível', () => {
    const ids = janelas(KELVORA).filter((id) => geometria(id).visivel);
    return ids.length === 1 && ids[0];
  });

afterEach(encerrarTudo);

describe('janela principal', () => {
  test('sem tela, para com "erro ao iniciar o Kelvora" e não abre janela', async () => {
    const perfil = novoPerfil();
    perfil.env.DISPLAY = '';
    delete perfil.env.WAYLAND_DISPLAY;
    const execucao = iniciar(perfil);
    expect(await execucao.fim).toBe(1);
    expect(readFileSync(join(perfil.raiz, 'programa.log'), 'utf8')).toMatch(/^erro ao iniciar o Kelvora: /m);
    expect(janelas(KELVORA)).toEqual([]);
  });

  test.each([
    ['num perfil novo', undefined],
    ['com o arquivo de estado ilegível', '{"main": {"width": 900, "hei'],
  ])('a primeira abertura %s fica centrada, com 1280 × 800 por dentro e o título Kelvora', async (_, estado) => {
    const perfil = novoPerfil();
    if (estado !== undefined) {
      mkdirSync(dirname(perfil.arquivoDeEstado), { recursive: true });
      writeFileSync(perfil.arquivoDeEstado, estado);
    }
    iniciar(perfil);
    const id = await janelaVisivel();
    const g = geometria(id);
    const { largura, altura } = tela();
    expect([g.largura, g.altura]).toEqual([1280, 800]);
    // Centred: the frame's title strip may shift the inner area down by its own height.
    expect(Math.abs(g.x + g.largura / 2 - largura / 2)).toBeLessThanOrEqual(2);
    expect(Math.abs(g.y + g.altura / 2 - altura / 2)).toBeLessThanOrEqual(30);
    expect(temIcone(id)).toBe(true);
  });

  test('volta onde e do tamanho em que foi deixada', async () => {
    const perfil = novoPerfil();
    const primeira = iniciar(perfil);
    const id = await janelaVisivel();
    xdotool('windowsize', String(id), '1100', '750');
    xdotool('windowmove', String(id), '50', '60');
    const deixada = await esperar('movida e redimensionada', () => {
      const g = geometria(id);
      return g.largura === 1100 && g.altura === 750 && g.x < 200 && g.y < 200 && g;
    });
    teclas(id, 'alt+F4');
    expect(await primeira.fim).toBe(0);

    iniciar(perfil);
    const nova = await janelaVisivel();
    await esperar('mesma posição e tamanho', () => {
      const g = geometria(nova);
      return g.x === deixada.x && g.y === deixada.y && g.largura === 1100 && g.altura === 750;
    });
  });

  test('não fica menor que 1024 × 700', async () => {
    const perfil = novoPerfil();
    iniciar(perfil);
    const id = await janelaVisivel();
    xdotool('windowsize', String(id), '600', '400');
    await esperar('tamanho mínimo aplicado', () => {
      const g = geometria(id);
      return g.largura === 1024 && g.altura === 700;
    });
  });

  test('fechada maximizada, volta maximizada', async () => {
    const perfil = novoPerfil();
    const primeira = iniciar(perfil);
    const id = await janelaVisivel();
    const g = geometria(id);
    // A double click on the title bar maximises (the window manager's own rule).
    xdotool('mousemove', String(g.x + g.largura / 2), String(g.y - 8), 'click', '--repeat', '2', '1');
    await esperar('maximizada', () => maximizada(id));
    teclas(id, 'alt+F4');
    expect(await primeira.fim).toBe(0);
    expect(lerEstado(perfil)?.main).toMatchObject({ maximized: true, width: 1280, height: 800 });

    iniciar(perfil);
    const nova = await janelaVisivel();
    await esperar('maximizada de novo', () => maximizada(nova));
  });

  test('uma segunda abertura traz de volta a janela minimizada e não abre outra', async () => {
    const perfil = novoPerfil();
    await barramento(perfil);
    iniciar(perfil);
    const id = await janelaVisivel();
    const antes = geometria(id);
    xdotool('windowminimize', String(id));
    await esperar('minimizada', () => estadoWm(id).includes('HIDDEN'));

    const segunda = iniciar(perfil, ['qualquer', 'argumento']);
    expect(await segunda.fim).toBe(0);
    // The window manager animates the way back; done when the window is where it was.
    await esperar('restaurada', () => {
      const g = geometria(id);
      return !estadoWm(id).includes('HIDDEN') && g.visivel && g.x === antes.x && g.y === antes.y;
    });
    expect(janelas(KELVORA)).toEqual([id]);

    // Already in front: nothing changes.
    expect(await iniciar(perfil).fim).toBe(0);
    expect(janelas(KELVORA)).toEqual([id]);
    expect(geometria(id)).toEqual(antes);
  });
});
