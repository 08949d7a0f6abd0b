import type { QueryData } from '@supabase/supabase-js';
import { backend } from '../../core/backend';
import { dados, exigirAlteracao } from '../../core/erros';
import { soDigitos } from '../../core/formatacao';
import { termoDeBusca } from '../../core/texto';

const consultaClientes = () => backend.from('clientes').select('id, nome, telefone, cpf');

export type ClienteEncontrado = QueryData<ReturnType<typeof consultaClientes>>[number];

/** The intake finder: by name, and by phone once the text holds 3 digits. */
export async function buscarClientes(texto: string): Promise<ClienteEncontrado[]> {
  const t = termoDeBusca(texto);
  if (t === null) return [];
  const digitos = soDigitos(t);
  const filtro = digitos.length >= 3 ? `nome.ilike.%${t}%,telefone.ilike.%${digitos}%` : `nome.ilike.%${t}%`;
  return dados(consultaClientes().or(filtro).order('nome').limit(8));
}

/** Customers already using this phone, oldest first. */
export async function clientesPorTelefone(telefone: string): Promise<ClienteEncontrado[]> {
  const digitos = soDigitos(telefone);
  if (digitos.length < 10) return [];
  return dados(consultaClientes().eq('telefone', digitos).order('criado_em').limit(5));
}

export async function renomearCliente(id: string, nome: string): Promise<void> {
  await exigirAlteracao(backend.from('clientes').update({ nome }).eq('id', id).select('id'), 'o nome do cliente');
}
