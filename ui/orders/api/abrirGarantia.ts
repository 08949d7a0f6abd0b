import { backend } from '../../core/backend';
import { comoErro } from '../../core/erros';
import { ordemCriada, type OrdemCriada } from './criarOrdem';

export async function abrirGarantia(ordemOrigem: string, defeito: string): Promise<OrdemCriada> {
  const { data, error } = await backend.rpc('abrir_garantia', {
    p_ordem_origem: ordemOrigem,
    p_defeito: defeito.trim() || 'retorno em garantia',
  });
  if (error) throw comoErro(error);
  return ordemCriada(data, 'O banco não devolveu a OS de garantia');
}
