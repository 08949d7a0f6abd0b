// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { escaparHtml, escaparLinhas } from './escapar';
import { imprimirHtml } from './imprimirHtml';
import { lerPapel } from './papel';

describe('escaping', () => {
  it.each([
    [null, ''],
    [undefined, ''],
    [0, '0'],
    ['<b>"A&B"</b>', '&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;'],
    ["d'Ávila", "d'Ávila"],
  ])('%j → %j', (valor, esperado) => {
    expect(escaparHtml(valor)).toBe(esperado);
  });

  it('keeps line feeds of any kind as line breaks, after escaping', () => {
    expect(escaparLinhas('tela <1>\nbotão\r\nsom\rfim')).toBe('tela &lt;1&gt;<br>botão<br>som<br>fim');
    expect(escaparLinhas(null)).toBe('');
  });
});

describe('paper from a page rule', () => {
  it.each([
    ['A4', '8mm', { largura: 210, altura: 297, topo: 8, direita: 8, baixo: 8, esquerda: 8 }],
    ['a4 landscape', '0', { largura: 297, altura: 210, topo: 0, direita: 0, baixo: 0, esquerda: 0 }],
    ['72mm', '2mm', { largura: 72, altura: null, topo: 2, direita: 2, baixo: 2, esquerda: 2 }],
    ['50mm 30mm', '2mm 1mm', { largura: 50, altura: 30, topo: 2, direita: 1, baixo: 2, esquerda: 1 }],
    ['5cm 3cm', '1mm 2mm 3mm 4mm', { largura: 50, altura: 30, topo: 1, direita: 2, baixo: 3, esquerda: 4 }],
    ['8.5in 11in', '', { largura: 215.9, altura: 279.4, topo: 0, direita: 0, baixo: 0, esquerda: 0 }],
    ['A4', 'auto', { largura: 210, altura: 297, topo: 0, direita: 0, baixo: 0, esquerda: 0 }],
  ])('size %j, margin %j', (tamanho, margem, esperado) => {
    const papel = Object.entries(lerPapel(tamanho, margem)!).map(([k, v]) => [k, v === null ? v : Math.round(v * 1e6) / 1e6]);
    expect(Object.fromEntries(papel)).toEqual(esperado);
  });

  it.each(['', 'auto', 'portrait', '72mm auto', '50% 30mm', '-5mm', '1 2 3', 'banana'])('no paper from %j', (tamanho) => {
    expect(lerPapel(tamanho, '2mm')).toBeNull();
  });
});

describe('the print frame', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
    document.body.innerHTML = '';
  });

  function quadroCarregado(): HTMLIFrameElement {
    const quadro = document.querySelector('iframe')!;
    quadro.dispatchEvent(new Event('load'));
    return quadro;
  }

  it('is hidden, page-sized, script-free and holds the document as inline source', () => {
    imprimirHtml('<p>oi</p>');
    const quadro = document.querySelector('iframe')!;
    expect(quadro.getAttribute('aria-hidden')).toBe('true');
    expect(quadro.getAttribute('sandbox')).toBe('allow-same-origin allow-modals');
    expect(quadro.srcdoc).toBe('<p>oi</p>');
    expect(quadro.getAttribute('src')).toBeNull();
    expect(quadro.style).toMatchObject({ position: 'fixed', width: '210mm', height: '297mm', opacity: '0', pointerEvents: 'none' });
  });

  it('prints once loaded and leaves 500 ms after afterprint, once, even when afterprint comes twice', async () => {
    imprimirHtml('<p>oi</p>');
    const quadro = document.querySelector('iframe')!;
    const imprimir = vi.spyOn(quadro.contentWindow!, 'print').mockImplementation(() => undefined);
    const remover = vi.spyOn(quadro, 'remove');
    quadroCarregado();
    await vi.advanceTimersByTimeAsync(0);
    expect(imprimir).toHaveBeenCalledTimes(1);
    quadro.contentWindow!.dispatchEvent(new Event('afterprint'));
    quadro.contentWindow?.dispatchEvent(new Event('afterprint'));
    await vi.advanceTimersByTimeAsync(499);
    expect(document.contains(quadro)).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(document.contains(quadro)).toBe(false);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(remover).toHaveBeenCalledTimes(1);
  });

  it('without afterprint leaves 60.5 s after loading; a print that throws reaches no caller', async () => {
    imprimirHtml('<p>oi</p>');
    const quadro = document.querySelector('iframe')!;
    vi.spyOn(quadro.contentWindow!, 'print').mockImplementation(() => {
      throw new Error('sem impressora');
    });
    quadroCarregado();
    await vi.advanceTimersByTimeAsync(60_499);
    expect(document.contains(quadro)).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(document.contains(quadro)).toBe(false);
  });

  it('is removed at once when it has no window; each print gets its own frame', () => {
    imprimirHtml('<p>um</p>');
    imprimirHtml('<p>dois</p>');
    const [primeiro, segundo] = Array.from(document.querySelectorAll('iframe'));
    expect(primeiro).not.toBe(segundo);
    Object.defineProperty(primeiro!, 'contentWindow', { value: null });
    primeiro!.dispatchEvent(new Event('load'));
    expect(document.contains(primeiro!)).toBe(false);
    expect(document.contains(segundo!)).toBe(true);
  });
});
