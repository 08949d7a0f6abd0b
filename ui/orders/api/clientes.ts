import { backend } from '../../core/backend';
import { exigirAlteracao } from '../../core/erros';
import { soDigitos } from '../../core/formatacao';
import { textoBuscaCliente } from '../regras/novaOs';
import type { ClienteResumo } from '../tipos';
import { dados } from './falha';

export type ClienteEncontrado = Required<Pick<ClienteResumo, 'id' | 'nome' | 'telefone' | 'cpf'>>;

const COLUNAS = 'id, nome, telefone, cpf';

/** The intake finder: by name, and by phone once the text holds 3 digits. */
export async function buscarClientes(texto: string): Promise<ClienteEncontrado[]> {
  const t = textoBuscaCliente(texto);
  if (t === null) return [];
  const digitos = soDigitos(t);
  const filtro = digitos.length >= 3 ? `nome.ilike.%${t}%,telefone.ilike.%${digitos}%` : `nome.ilike.%${t}%`;
  const linhas = await dados(backend.from('clientes').select(COLUNAS).or(filtro).order('nome').limit(8));
  return (linhas ?? []) as ClienteEncontrado[];
}

/** Customers already using this phone, oldest first. */
export async function clientesPorTelefone(telefone: string): Promise<ClienteEncontrado[]> {
  const digitos = soDigitos(telefone);
  if (digitos.length < 10) return [];
  const linhas = await dados(
    backend.from('clientes').select(COLUNAS).eq('telefone', digitos).order('criado_em').limit(5),
  );
  return (linhas ?? []) as ClienteEncontrado[];
}

export async function renomearCliente(id: string, nome: string): Promise<void> {
  await exigirAlteracao(backend.from('clientes').update({ nome }).eq('id', id).select('id'), 'o nome do cliente');
}
