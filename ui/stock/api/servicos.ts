import { backend } from '../../core/backend';
import { exigirAlteracao } from '../../core/erros';
import { lerEmPaginas } from '../../core/paginas';
import { inserirUmaVez } from '../../core/umaVez';
import { termoDeBusca } from '../../core/texto';
import type { RegistroServico, ServicoLido } from '../regras/servico';
import { lojaAtual } from '../../core/loja';

export async function listarServicos({ busca, inativos }: { busca: string; inativos: boolean }): Promise<ServicoLido[]> {
  const termo = termoDeBusca(busca);
  return lerEmPaginas((de, ate) => {
    let q = backend.from('servicos_catalogo').select('id, nome, preco_padrao, tempo_estimado, ativo');
    if (!inativos) q = q.eq('ativo', true);
    if (termo) q = q.ilike('nome', `%${termo}%`);
    return q.order('nome').order('id').range(de, ate);
  });
}

/** A new catalogue service, with the id the page made. */
export async function criarServico(id: string, registro: RegistroServico): Promise<void> {
  const tenant_id = await lojaAtual();
  await inserirUmaVez(backend.from('servicos_catalogo').insert({ id, ...registro, tenant_id }));
}

export async function editarServico(id: string, registro: RegistroServico): Promise<void> {
  await exigirAlteracao(backend.from('servicos_catalogo').update(registro).eq('id', id).select('id'), 'o serviço');
}

export async function mudarSituacaoServico(id: string, ativo: boolean): Promise<void> {
  await exigirAlteracao(backend.from('servicos_catalogo').update({ ativo }).eq('id', id).select('id'), 'a situação do serviço');
}
