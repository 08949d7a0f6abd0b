import { backend } from '../../core/backend';
import { dados, exigirAlteracao } from '../../core/erros';
import { lojaAtual } from '../../core/loja';

export interface DadosCliente {
  nome: string;
  telefone: string;
  cpf: string | null;
  endereco: string | null;
  observacao: string | null;
}

export async function lerCliente(id: string): Promise<DadosCliente & { id: string }> {
  const cliente = await dados(backend.from('clientes').select('id, nome, telefone, cpf, endereco, observacao').eq('id', id).single());
  if (!cliente) throw new Error('Cliente não encontrado');
  return cliente;
}

export async function criarCliente(cliente: DadosCliente): Promise<void> {
  const tenant_id = await lojaAtual();
  await dados(backend.from('clientes').insert({ ...cliente, tenant_id }));
}

export async function atualizarCliente(id: string, cliente: DadosCliente): Promise<void> {
  await exigirAlteracao(backend.from('clientes').update(cliente).eq('id', id).select('id'), 'o cliente');
}
