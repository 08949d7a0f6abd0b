import { MODELOS_MENSAGEM, TERMOS_PADRAO, type ColunaMensagem } from '../../orders';
import { soDigitos } from '../../core/formatacao';

export interface RascunhoLoja {
  nome: string;
  telefone: string;
  cnpj: string;
  endereco: string;
  exigirEntrada: boolean;
}

export interface DadosLoja {
  nome: string;
  telefone: string;
  cnpj: string | null;
  endereco: string | null;
  exigir_entrada: boolean;
}

export interface ErrosLoja {
  nome?: string;
  telefone?: string;
  cnpj?: string;
}

/** The field errors, in the order they are told; none means the row to write. */
export function validarLoja(r: RascunhoLoja): { erros: ErrosLoja } | { dados: DadosLoja } {
  if (r.nome.trim().length < 2) return { erros: { nome: 'Informe o nome da loja' } };
  const telefone = soDigitos(r.telefone);
  if (telefone.length < 10) return { erros: { telefone: 'Telefone incompleto' } };
  const cnpj = soDigitos(r.cnpj);
  if (cnpj.length > 0 && cnpj.length < 14) return { erros: { cnpj: 'CNPJ incompleto' } };
  return {
    dados: {
      nome: r.nome.trim(),
      telefone,
      cnpj: cnpj || null,
      endereco: r.endereco.trim() || null,
      exigir_entrada: r.exigirEntrada,
    },
  };
}

/** A stored text as written: the default (both trimmed) and the empty text as null, else trimmed. */
export function textoParaGravar(texto: string, padrao: string): string | null {
  const limpo = texto.trim();
  return limpo === '' || limpo === padrao.trim() ? null : limpo;
}

export function difereDoPadrao(texto: string, padrao: string): boolean {
  return texto.trim() !== padrao.trim();
}

export type TextosMensagem = Record<ColunaMensagem, string>;

/** The text areas' starting texts: the store's own, or the default where it has none. */
export function mensagensDaLoja(loja: Partial<Record<ColunaMensagem, string | null>> | null | undefined): TextosMensagem {
  return Object.fromEntries(MODELOS_MENSAGEM.map((m) => [m.coluna, loja?.[m.coluna] ?? m.padrao])) as TextosMensagem;
}

export function mensagensParaGravar(textos: TextosMensagem): Record<ColunaMensagem, string | null> {
  return Object.fromEntries(
    MODELOS_MENSAGEM.map((m) => [m.coluna, textoParaGravar(textos[m.coluna], m.padrao)]),
  ) as Record<ColunaMensagem, string | null>;
}

export function termosParaGravar(texto: string): string | null {
  return textoParaGravar(texto, TERMOS_PADRAO);
}
