import { centavos } from '../../core/formatacao';

export interface LinhaCompra {
  peca_id: string;
  nome: string;
  estoque: number;
  saida_30d: number;
  sugestao: number;
  custo: unknown;
}

/** "3 itens precisam de reposição", "1 item precisa de reposição". */
export function tituloCompras(n: number): string {
  return `${n} ${n === 1 ? 'item precisa' : 'itens precisam'} de reposição`;
}

/** What buying every suggestion costs at the last price paid, in cents. */
export function totalCompras(linhas: readonly LinhaCompra[]): number {
  return linhas.reduce((soma, l) => soma + centavos(l.custo) * l.sugestao, 0);
}
