import { moedaParaCampo } from '../../core/formatacao';
import type { Dinheiro } from '../tipos';

/** The report and discount being edited, and where they came from. */
export interface Rascunhos {
  laudo: string;
  desconto: string;
  /** The order the drafts were initialised from. */
  ordemId: string | null;
  /** The stored discount (masked) the discount draft last followed. */
  descontoBase: string;
}

export const RASCUNHOS_VAZIOS: Rascunhos = { laudo: '', desconto: '', ordemId: null, descontoBase: '' };

interface OrdemLida {
  id: string;
  laudo_tecnico: string | null;
  desconto: Dinheiro;
}

/**
 * Drafts after a load. Another order: start from its stored values. The same order: keep what is
 * being typed, except that an untouched discount draft follows the stored discount, so that a
 * discount written by a delivery is what a later "Salvar" writes back.
 */
export function rascunhosAposCarga(atual: Rascunhos, ordem: OrdemLida): Rascunhos {
  const guardado = moedaParaCampo(ordem.desconto);
  if (atual.ordemId !== ordem.id) {
    return { laudo: ordem.laudo_tecnico ?? '', desconto: guardado, ordemId: ordem.id, descontoBase: guardado };
  }
  if (atual.desconto === guardado) {
    // Saved, or already in step: from now on it follows the stored value.
    return atual.descontoBase === guardado ? atual : { ...atual, descontoBase: guardado };
  }
  if (atual.desconto === atual.descontoBase) return { ...atual, desconto: guardado, descontoBase: guardado };
  return atual;
}

/** A delivery made on this page wrote its discount: the draft takes it, typed or not. */
export function rascunhosAposEntrega(atual: Rascunhos, desconto: number): Rascunhos {
  const campo = moedaParaCampo(desconto);
  return { ...atual, desconto: campo, descontoBase: campo };
}
