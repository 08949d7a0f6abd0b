import { execFileSync } from 'node:child_process';

// Reads and drives the X server the way a person would: window list, geometry, keys.

function x(cmd: string, args: string[]): string {
  try {
    return execFileSync(cmd, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (erro) {
    const e = erro as { stdout?: string };
    return e.stdout ?? '';
  }
}

/** Windows the window manager manages (minimised ones included), by title. */
export function janelas(titulo: RegExp): number[] {
  const lista = x('xprop', ['-root', '_NET_CLIENT_LIST']);
  const ids = [...lista.matchAll(/0x[0-9a-f]+/g)].map((m) => Number.parseInt(m[0], 16));
  return ids.filter((id) => titulo.test(tituloDe(id)));
}

export function tituloDe(id: number): string {
  const m = /_NET_WM_NAME\(UTF8_STRING\) = "(.*)"/.exec(x('xprop', ['-id', String(id), '_NET_WM_NAME']));
  return m?.[1] ?? '';
}

export interface Geometria {
  x: number;
  y: number;
  largura: number;
  altura: number;
  visivel: boolean;
}

export function geometria(id: number): Geometria {
  const info = x('xwininfo', ['-id', String(id)]);
  const n = (rotulo: string) => Number(new RegExp(`${rotulo}:\\s+(-?\\d+)`).exec(info)?.[1] ?? NaN);
  return {
    x: n('Absolute upper-left X'),
    y: n('Absolute upper-left Y'),
    largura: n('Width'),
    altura: n('Height'),
    visivel: /Map State: IsViewable/.test(info),
  };
}

/** Atoms of _NET_WM_STATE, without the prefix: ["MAXIMIZED_VERT", "HIDDEN", ...]. */
export function estadoWm(id: number): string[] {
  const linha = x('xprop', ['-id', String(id), '_NET_WM_STATE']);
  return [...linha.matchAll(/_NET_WM_STATE_([A-Z_]+)/g)].map((m) => m[1]!);
}

export function maximizada(id: number): boolean {
  const estado = estadoWm(id);
  return estado.includes('MAXIMIZED_VERT') && estado.includes('MAXIMIZED_HORZ');
}

export function tela(): { largura: number; altura: number } {
  const m = /dimensions:\s+(\d+)x(\d+)/.exec(x('xdpyinfo', []));
  return { largura: Number(m?.[1]), altura: Number(m?.[2]) };
}

export function xdotool(...args: string[]): void {
  execFileSync('xdotool', args, { stdio: 'ignore' });
}

/** Gives the window the input focus, then types the keys (xdotool names: F2, alt+i, Down, Return). */
export function teclas(id: number, ...keys: string[]): void {
  xdotool('windowactivate', '--sync', String(id));
  for (const k of keys) xdotool('key', '--clearmodifiers', k);
}

/** Whether one of the program's drop-down menus is open. */
export function menuAberto(): boolean {
  const ids = x('xdotool', ['search', '--onlyvisible', '--class', 'Kelvora']).split('\n').filter(Boolean);
  return ids.some((id) => x('xprop', ['-id', id, '_NET_WM_WINDOW_TYPE']).includes('_NET_WM_WINDOW_TYPE_POPUP_MENU'));
}

export function temIcone(id: number): boolean {
  return /_NET_WM_ICON\(CARDINAL\) = /.test(x('xprop', ['-id', String(id), '_NET_WM_ICON']));
}
