import { formatarDataHora, formatarMoeda } from '../../core/formatacao';
import { rotuloMovimento } from '../../core/vocabulario';

export interface Movimento {
  id: string;
  tipo: string;
  quantidade: number;
  custo_unit: unknown;
  fornecedor: string | null;
  observacao: string | null;
  criado_em: string;
}

export interface LinhaExtrato {
  quantidade: string;
  entrou: boolean;
  descricao: string;
  observacao: string | null;
  /** Unit cost of an entry, with its dot, then the date. */
  direita: string;
}

export function linhaExtrato(m: Movimento): LinhaExtrato {
  const quando = formatarDataHora(m.criado_em);
  return {
    quantidade: m.quantidade > 0 ? `+${m.quantidade}` : String(m.quantidade),
    entrou: m.quantidade > 0,
    descricao: m.fornecedor ? `${rotuloMovimento(m.tipo)} · ${m.fornecedor}` : rotuloMovimento(m.tipo),
    observacao: m.observacao || null,
    direita: m.tipo === 'entrada' && m.custo_unit !== null ? `${formatarMoeda(m.custo_unit)} · ${quando}` : quando,
  };
}
