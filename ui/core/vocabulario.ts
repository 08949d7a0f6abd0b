// Words shared by every screen: the statuses of an order and the ways a customer pays.

/** Order statuses in selector order; the first six are the board's columns. */
export const STATUS = [
  'orcamento',
  'aprovado',
  'em_reparo',
  'aguardando_peca',
  'pronto',
  'entregue',
  'recusado',
  'sem_reparo',
] as const;
export type StatusOrdem = (typeof STATUS)[number];

interface InfoStatus {
  rotulo: string;
  /** Background class from the colour tokens. */
  classe: string;
  cor: string;
}

export const INFO_STATUS: Record<StatusOrdem, InfoStatus> = {
  orcamento: { rotulo: 'Orçamento', classe: 'bg-status-orcamento', cor: '#8b93a5' },
  aprovado: { rotulo: 'Aprovado', classe: 'bg-status-aprovado', cor: '#2563c4' },
  em_reparo: { rotulo: 'Em reparo', classe: 'bg-status-em-reparo', cor: '#c07c1e' },
  aguardando_peca: { rotulo: 'Aguardando peça', classe: 'bg-status-aguardando', cor: '#c0392f' },
  pronto: { rotulo: 'Pronto', classe: 'bg-status-pronto', cor: '#15803d' },
  entregue: { rotulo: 'Entregue', classe: 'bg-status-entregue', cor: '#4b5468' },
  recusado: { rotulo: 'Recusado', classe: 'bg-status-aguardando', cor: '#c0392f' },
  sem_reparo: { rotulo: 'Sem reparo', classe: 'bg-status-entregue', cor: '#4b5468' },
};

export function rotuloStatus(status: string): string {
  return (INFO_STATUS as Record<string, InfoStatus | undefined>)[status]?.rotulo ?? status;
}

export const FORMAS_PAGAMENTO = ['dinheiro', 'pix', 'debito', 'credito'] as const;
export type FormaPagamento = (typeof FORMAS_PAGAMENTO)[number];
export const ROTULO_FORMA_PAGAMENTO: Record<FormaPagamento, string> = {
  dinheiro: 'Dinheiro',
  pix: 'Pix',
  debito: 'Cartão de débito',
  credito: 'Cartão de crédito',
};

/** What a stock item is: a part that goes into orders or a product sold at the counter. */
export const TIPOS_ITEM = ['peca', 'produto'] as const;
export type TipoItem = (typeof TIPOS_ITEM)[number];
export const INFO_TIPO_ITEM: Record<TipoItem, { rotulo: string; plural: string; dica: string }> = {
  peca: { rotulo: 'Peça de reparo', plural: 'Peças', dica: 'Aparece ao lançar peças numa OS' },
  produto: { rotulo: 'Produto de revenda', plural: 'Produtos', dica: 'Aparece na venda de balcão' },
};

/** Why a stock balance moved, as statements and exports name it. */
export const TIPOS_MOVIMENTO = ['entrada', 'venda', 'uso_os', 'devolucao_venda', 'devolucao_os', 'ajuste', 'perda'] as const;
export type TipoMovimento = (typeof TIPOS_MOVIMENTO)[number];
export const ROTULO_MOVIMENTO: Record<TipoMovimento, string> = {
  entrada: 'Entrada',
  venda: 'Venda no balcão',
  uso_os: 'Usada em OS',
  devolucao_venda: 'Devolução de venda',
  devolucao_os: 'Voltou da OS',
  ajuste: 'Acerto de inventário',
  perda: 'Perda',
};

export function rotuloMovimento(tipo: string): string {
  return (ROTULO_MOVIMENTO as Record<string, string | undefined>)[tipo] ?? tipo;
}
