import { linkWhatsApp } from '../../core/whatsapp';

/** "{n} cliente" / "{n} clientes". */
export function contarClientes(n: number): string {
  return `${n} ${n === 1 ? 'cliente' : 'clientes'}`;
}

/** Badge beside the order count: "1 aberta", "2 abertas"; none without open orders. */
export function rotuloAbertas(abertas: number): string | null {
  return abertas > 0 ? `${abertas} aberta${abertas > 1 ? 's' : ''}` : null;
}

/** A directory row has no order to talk about: the chat opens with a greeting by first name. */
export function whatsAppCliente(nome: string, telefone: string): string | null {
  const primeiro = nome.trim().split(/\s+/)[0] ?? '';
  return linkWhatsApp(telefone, primeiro ? `Olá, ${primeiro}!` : 'Olá!');
}

/** What an empty list says: still loading, nothing matches, or no customer at all (with the hint). */
export function textoListaVazia(carregou: boolean, filtrando: boolean): { texto: string; dica: boolean } {
  if (!carregou) return { texto: 'Carregando…', dica: false };
  if (filtrando) return { texto: 'Nenhum cliente com esse filtro.', dica: false };
  return { texto: 'Nenhum cliente cadastrado ainda.', dica: true };
}

export const DICA_SEM_CLIENTES =
  'O cliente também é criado direto na Nova OS — aqui é para consultar o histórico e corrigir cadastro.';
