import { backend } from '../../core/backend';
import { paraNumero } from '../../core/formatacao';
import { lerEmPaginas } from '../../core/paginas';

export const FILTROS = [
  { valor: 'todos', rotulo: 'Todos' },
  { valor: 'abertas', rotulo: 'Com ordem aberta' },
  { valor: 'sem_retorno', rotulo: 'Sem retorno há 6 meses' },
] as const;
export type FiltroClientes = (typeof FILTROS)[number]['valor'];

export interface ClienteDiretorio {
  id: string;
  nome: string;
  telefone: string;
  cpf: string | null;
  ordens: number;
  abertas: number;
  ultima_visita: string | null;
  total: number;
  aparelhos: string;
}

/** Counts may come as numbers or numeric strings; anything not a finite number is 0. */
export function normalizarLinha(bruta: Record<string, unknown>): ClienteDiretorio {
  const texto = (v: unknown) => (typeof v === 'string' ? v : '');
  return {
    id: texto(bruta['id']),
    nome: texto(bruta['nome']),
    telefone: texto(bruta['telefone']),
    cpf: typeof bruta['cpf'] === 'string' ? bruta['cpf'] : null,
    ordens: paraNumero(bruta['ordens']),
    abertas: paraNumero(bruta['abertas']),
    ultima_visita: typeof bruta['ultima_visita'] === 'string' ? bruta['ultima_visita'] : null,
    total: paraNumero(bruta['total']),
    aparelhos: texto(bruta['aparelhos']),
  };
}

/**
 * The directory as the backend computes it, in its order (which ends in id), read in pages: a
 * hosted project cuts a procedure's rows at 1,000 per read too.
 */
export async function listarClientes(termo: string, filtro: FiltroClientes): Promise<ClienteDiretorio[]> {
  const linhas = await lerEmPaginas((de, ate) =>
    backend.rpc('listar_clientes', { p_termo: termo.trim(), p_filtro: filtro }).range(de, ate),
  );
  return linhas.map((l) => normalizarLinha(l as unknown as Record<string, unknown>));
}
