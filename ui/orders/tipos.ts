import type { StatusOrdem, FormaPagamento, EstadoChecklist, TipoSenha } from './vocabulario';

/** Money as the backend sends `numeric`: a number or a numeric string. */
export type Dinheiro = number | string;

export interface ClienteResumo {
  id?: string;
  nome: string;
  telefone: string | null;
  cpf?: string | null;
}

export interface AparelhoResumo {
  marca: string;
  modelo: string;
  cor?: string | null;
  imei?: string | null;
  senha_tipo?: TipoSenha | null;
  senha_valor?: string | null;
}

/** The row the board reads; the dashboard reads the same. */
export interface OrdemQuadro {
  id: string;
  numero: number;
  status: StatusOrdem;
  defeito_relatado: string;
  data_entrada: string;
  data_previsao: string | null;
  data_entrega: string | null;
  valor_servico: Dinheiro;
  valor_pecas: Dinheiro;
  desconto: Dinheiro;
  valor_total: Dinheiro;
  pago: boolean;
  token_publico: string | null;
  garantia_dias: number;
  cliente: ClienteResumo | null;
  aparelho: AparelhoResumo | null;
}

/** The order as the detail page reads it. */
export interface OrdemDetalhe extends OrdemQuadro {
  laudo_tecnico: string | null;
  acessorios: string | null;
  forma_pagamento: FormaPagamento | null;
  tecnico_id: string | null;
  ordem_origem_id: string | null;
  tecnico: { id: string; nome: string } | null;
  origem: { id: string; numero: number } | null;
}

export interface ServicoOrdem {
  id: string;
  descricao: string;
  preco: Dinheiro;
  servico_id: string | null;
}

export interface PecaOrdem {
  id: string;
  quantidade: number;
  preco_unit: Dinheiro;
  peca: { id: string; nome: string; sku: string | null } | null;
}

export interface ChecklistOrdem {
  id: string;
  item: string;
  estado: EstadoChecklist;
  obs: string | null;
  ordenacao: number;
}

export interface HistoricoOrdem {
  id: string;
  status_anterior: StatusOrdem | null;
  status_novo: StatusOrdem;
  criado_em: string;
  usuario: { nome: string } | null;
}

/** What the delivery dialog works on. */
export interface ResumoEntrega {
  id: string;
  numero: number;
  valor_servico: Dinheiro;
  valor_pecas: Dinheiro;
  desconto: Dinheiro;
}

export interface ResultadoEntrega {
  formaPagamento: FormaPagamento;
  desconto: number;
  pago: boolean;
}
