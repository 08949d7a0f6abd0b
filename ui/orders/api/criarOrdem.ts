import { backend } from '../../core/backend';
import { comoErro } from '../../core/erros';
import { lerClienteExistente, type ParametrosCriarOrdem } from '../regras/novaOs';

export interface OrdemCriada {
  ordem_id: string;
  numero: number;
}

/** The one row `criar_ordem` and `abrir_garantia` answer; an answer without it is an error. */
export function ordemCriada(linhas: { ordem_id: string | null; numero: number | null }[] | null, falta: string): OrdemCriada {
  const linha = linhas?.[0];
  if (!linha?.ordem_id || linha.numero === null) throw new Error(falta);
  return { ordem_id: linha.ordem_id, numero: linha.numero };
}

/**
 * Raises `ClienteExistente` when the phone already belongs to a customer of the store. `id` is made by
 * the page: sent again, it answers the order the first call opened.
 */
export async function criarOrdem(parametros: ParametrosCriarOrdem, id: string): Promise<OrdemCriada> {
  const { data, error } = await backend.rpc('criar_ordem', { ...parametros, p_id: id });
  if (error) throw lerClienteExistente(error) ?? comoErro(error);
  return ordemCriada(data, 'O banco não devolveu a OS criada');
}
