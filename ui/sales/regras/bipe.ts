import type { ItemBalcao } from './carrinho';
import { termoDeBusca } from '../../core/texto';

/** A result list and the text it was searched for. */
export interface ListaBusca {
  texto: string;
  linhas: readonly ItemBalcao[];
}

export type DecisaoBipe = { acao: 'adicionar'; item: ItemBalcao } | { acao: 'buscar' } | { acao: 'nada' };

/**
 * Enter with a code: the exact match wins; else the first row of a list searched for that same text,
 * never of a list left from other text (an unknown code scanned before the pending search ran would
 * add whatever is shown); with no such list, search for it first.
 */
export function decidirBipe(codigo: string, exato: ItemBalcao | null, lista: ListaBusca | null): DecisaoBipe {
  if (exato) return { acao: 'adicionar', item: exato };
  if (!lista || termoDeBusca(lista.texto) !== termoDeBusca(codigo)) return { acao: 'buscar' };
  const primeiro = lista.linhas[0];
  return primeiro ? { acao: 'adicionar', item: primeiro } : { acao: 'nada' };
}
