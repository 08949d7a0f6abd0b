import { centavos } from '../../core/formatacao';

export interface ServicoLido {
  id: string;
  nome: string;
  preco_padrao: unknown;
  tempo_estimado: number | null;
  ativo: boolean;
}

export interface FormServico {
  nome: string;
  preco: string;
  tempo: string;
}

export const PRECO_MAXIMO = 9_999_999.99;
/** A week of bench work; the column is a 32-bit integer. */
export const TEMPO_MAXIMO = 10_080;

/** Price and time as plain numbers with a decimal comma ("89,90", "45,5"). */
export function formServico(s: ServicoLido | null): FormServico {
  if (!s) return { nome: '', preco: '0', tempo: '' };
  return {
    nome: s.nome,
    preco: String(centavos(s.preco_padrao) / 100).replace('.', ','),
    tempo: s.tempo_estimado === null ? '' : String(s.tempo_estimado),
  };
}

/**
 * A number typed the Brazilian way: the comma is the decimal point and dots group thousands
 * ("1.234,5", "10.000.000"); a lone dot without a comma is taken as the decimal point ("45.5").
 * NaN when it is not a number.
 */
export function lerDecimal(texto: string): number {
  const bruto = texto.trim();
  const milhares = bruto.includes(',') || bruto.indexOf('.') !== bruto.lastIndexOf('.');
  const t = milhares ? bruto.replace(/\./g, '').replace(',', '.') : bruto;
  return t === '' ? Number.NaN : Number(t);
}

/** Whole minutes of the time field; null when empty, not a number or not above 0. */
export function lerTempo(texto: string): number | null {
  const n = Math.round(lerDecimal(texto));
  return Number.isFinite(n) && n > 0 ? n : null;
}

export interface RegistroServico {
  nome: string;
  preco_padrao: number;
  tempo_estimado: number | null;
}

export type ErrosServico = Partial<Record<'nome' | 'preco' | 'tempo', string>>;

/** The record to save, or the messages that stop it; a price that is not a positive number saves as 0. */
export function registroServico(f: FormServico): { erros: ErrosServico } | { registro: RegistroServico } {
  const erros: ErrosServico = {};
  const nome = f.nome.trim();
  if (nome.length < 2) erros.nome = 'Informe o nome do serviço';
  const preco = lerDecimal(f.preco);
  if (preco > PRECO_MAXIMO) erros.preco = 'O preço vai até R$ 9.999.999,99.';
  const tempo = lerTempo(f.tempo);
  if (tempo !== null && tempo > TEMPO_MAXIMO) erros.tempo = 'O tempo vai até 10.080 minutos (uma semana).';
  if (Object.keys(erros).length > 0) return { erros };
  return {
    registro: {
      nome,
      preco_padrao: Number.isFinite(preco) && preco > 0 ? Math.round(preco * 100) / 100 : 0,
      tempo_estimado: tempo,
    },
  };
}

/** "Preço médio": the average price of the active services that have one, in cents. */
export function precoMedio(linhas: readonly ServicoLido[]): number {
  const precos = linhas.filter((s) => s.ativo).map((s) => centavos(s.preco_padrao)).filter((c) => c > 0);
  return precos.length === 0 ? 0 : Math.round(precos.reduce((a, b) => a + b, 0) / precos.length);
}
