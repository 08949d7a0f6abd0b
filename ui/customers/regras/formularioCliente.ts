import { mascaraCpf, mascaraTelefone, soDigitos } from '../../core/formatacao';
import type { DadosCliente } from '../api/cliente';

export interface FormCliente {
  nome: string;
  telefone: string;
  cpf: string;
  endereco: string;
  observacao: string;
  /** The phone as stored, sent back as it is while the field is untouched. */
  telefoneGuardado: string | null;
}

export const FORM_VAZIO: FormCliente = { nome: '', telefone: '', cpf: '', endereco: '', observacao: '', telefoneGuardado: null };

/**
 * The form for a stored customer. A phone longer than the mask (an imported "55 11 9...") shows as
 * stored: the mask would cut it to 11 digits and a save of the name would change the number.
 */
export function formDoCliente(c: DadosCliente): FormCliente {
  const longo = soDigitos(c.telefone).length > 11;
  return {
    nome: c.nome,
    telefone: longo ? c.telefone : mascaraTelefone(c.telefone),
    cpf: c.cpf ? mascaraCpf(c.cpf) : '',
    endereco: c.endereco ?? '',
    observacao: c.observacao ?? '',
    telefoneGuardado: longo ? c.telefone : null,
  };
}

export type ErrosForm = Partial<Record<'nome' | 'telefone', string>>;

/** The record to send, or the message for each field that stops the save. */
export function validarCliente(f: FormCliente): { ok: true; dados: DadosCliente } | { ok: false; erros: ErrosForm } {
  const nome = f.nome.trim();
  if (nome.length < 2) return { ok: false, erros: { nome: 'Informe o nome do cliente' } };
  const telefone = f.telefoneGuardado ?? soDigitos(f.telefone);
  if (telefone.length < 10) return { ok: false, erros: { telefone: 'Telefone incompleto' } };
  const cpf = soDigitos(f.cpf);
  return {
    ok: true,
    dados: {
      nome,
      telefone,
      cpf: cpf === '' ? null : cpf,
      endereco: f.endereco.trim() || null,
      observacao: f.observacao.trim() || null,
    },
  };
}
