import { EVENTO_ATUALIZAR, EVENTO_IMPRIMIR, type EventoJanela } from './eventos';

export type Acao =
  | { tipo: 'ir'; rota: string }
  | { tipo: 'ir-e-buscar' }
  | { tipo: 'evento'; nome: EventoJanela }
  | { tipo: 'site' };

interface Tecla {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

const FUNCOES: Record<string, Acao> = {
  F2: { tipo: 'ir', rota: '/os/nova' },
  F3: { tipo: 'ir-e-buscar' },
  F4: { tipo: 'ir', rota: '/painel' },
  F5: { tipo: 'evento', nome: EVENTO_ATUALIZAR },
  F9: { tipo: 'ir', rota: '/financeiro' },
};

/** What a key press in the main layout does; null for nothing. Function keys rest while a dialog is open. */
export function acaoDaTecla(tecla: Tecla, dialogoAberto: boolean): Acao | null {
  if ((tecla.ctrlKey || tecla.metaKey) && tecla.key.toLowerCase() === 'p') return { tipo: 'evento', nome: EVENTO_IMPRIMIR };
  if (dialogoAberto) return null;
  return FUNCOES[tecla.key] ?? null;
}

const MENU: Record<string, Acao> = {
  'nova-os': { tipo: 'ir', rota: '/os/nova' },
  painel: { tipo: 'ir', rota: '/painel' },
  ordens: { tipo: 'ir', rota: '/ordens' },
  financeiro: { tipo: 'ir', rota: '/financeiro' },
  atualizar: { tipo: 'evento', nome: EVENTO_ATUALIZAR },
  site: { tipo: 'site' },
};

/**
 * The native menu's item ids; an unknown id does nothing. Inside the host F2/F4/F5/F9 are menu
 * accelerators that fire before the page sees the key, so the dialog rule of the function keys is
 * kept here too: navigating away would drop what was typed in the open dialog.
 */
export function acaoDoMenu(id: unknown, dialogoAberto: boolean): Acao | null {
  const acao = typeof id === 'string' && Object.hasOwn(MENU, id) ? MENU[id]! : null;
  if (acao && dialogoAberto && acao.tipo !== 'site') return null;
  return acao;
}

/** Browser behaviours that make no sense inside the desktop program (reload, find, zoom, dev tools). */
export function teclaSuprimida(tecla: Tecla): boolean {
  const k = tecla.key.toLowerCase();
  if (k === 'f5' || k === 'f12') return true;
  if (!(tecla.ctrlKey || tecla.metaKey)) return false;
  if (tecla.shiftKey && ['i', 'j', 'c'].includes(k)) return true;
  return ['r', 'f', 'g', 'u', '+', '-', '=', '0'].includes(k);
}
