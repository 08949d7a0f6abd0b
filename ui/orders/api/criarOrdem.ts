import { backend } from '../../core/backend';
import { lerClienteExistente, type ParametrosCriarOrdem } from '../regras/novaOs';
import { comoErro } from './falha';

export interface OrdemCriada {
  ordem_id: string;
  numero: number;
}

/** Raises `ClienteExistente` when the phone already belongs to a customer of the store. */
export async function criarOrdem(parametros: ParametrosCriarOrdem): Promise<OrdemCriada> {
  const { data, error } = await backend.rpc('criar_ordem', parametros);
  if (error) throw lerClienteExistente(error) ?? comoErro(error);
  const linha = (Array.isArray(data) ? data[0] : data) as OrdemCriada | undefined;
  if (!linha) throw new Error('O banco não devolveu a OS criada');
  return linha;
}
