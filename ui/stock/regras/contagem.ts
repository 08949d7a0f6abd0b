import type { TomAlerta } from '../../core/kit';
import { unidades } from './estoque';

const comSinal = (n: number) => (n > 0 ? `+${n}` : String(n));

export interface Previa {
  diferenca: number;
  /** Shown in bold. */
  valor: string;
  tom: TomAlerta;
  fim: string;
}

/** What a count typed against the balance shown would record; null while empty or equal. */
export function previaContagem(contado: string, saldo: number): Previa | null {
  if (contado === '') return null;
  const diferenca = Number(contado) - saldo;
  if (diferenca === 0) return null;
  return diferenca < 0
    ? { diferenca, valor: comSinal(diferenca), tom: 'alerta', fim: '— está faltando produto.' }
    : { diferenca, valor: comSinal(diferenca), tom: 'neutro', fim: '— tem mais do que o sistema sabia.' };
}

export const mensagemEntrada = (quantidade: number) => `${unidades(quantidade)} em estoque.`;

export function mensagemContagem(diferenca: number): string {
  return diferenca === 0 ? 'A contagem bateu com o sistema; nada mudou.' : `Diferença de ${comSinal(diferenca)} registrada.`;
}

export type Modo = 'entrada' | 'conferir';

/** The validation message of a registration, or null when it may go. */
export function faltaQuantidade(modo: Modo, quantidade: string): string | null {
  if (modo === 'entrada') return Number(quantidade || '0') === 0 ? 'Informe quantas unidades chegaram.' : null;
  return quantidade === '' ? 'Informe quantas unidades você contou.' : null;
}
