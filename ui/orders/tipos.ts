import type { FormaPagamento } from '../core/vocabulario';

/** Money as a rule or a dialog takes it: what the backend sends (a number), or a numeric string. */
export type Dinheiro = number | string;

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
