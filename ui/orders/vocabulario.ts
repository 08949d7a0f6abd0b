/** Statuses in selector order; the first six are the board's columns. */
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

export const STATUS_QUADRO = STATUS.slice(0, 6) as readonly StatusOrdem[];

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

export const ESTADOS_CHECKLIST = ['ok', 'avariado', 'nao_testado'] as const;
export type EstadoChecklist = (typeof ESTADOS_CHECKLIST)[number];
export const ROTULO_ESTADO_CHECKLIST: Record<EstadoChecklist, string> = {
  ok: 'Ok',
  avariado: 'Avariado',
  nao_testado: 'Não testado',
};

export const ITENS_CHECKLIST = [
  'tela',
  'touch',
  'câmera frontal',
  'câmera traseira',
  'alto-falante',
  'microfone',
  'botões',
  'carcaça',
  'molhou',
  'já foi aberto',
] as const;

export const MOMENTOS_FOTO = ['entrada', 'servico', 'saida'] as const;
export type MomentoFoto = (typeof MOMENTOS_FOTO)[number];
export const ROTULO_MOMENTO_FOTO: Record<MomentoFoto, string> = {
  entrada: 'entrada',
  servico: 'serviço',
  saida: 'saída',
};

export const FORMAS_PAGAMENTO = ['dinheiro', 'pix', 'debito', 'credito'] as const;
export type FormaPagamento = (typeof FORMAS_PAGAMENTO)[number];
export const ROTULO_FORMA_PAGAMENTO: Record<FormaPagamento, string> = {
  dinheiro: 'Dinheiro',
  pix: 'Pix',
  debito: 'Cartão de débito',
  credito: 'Cartão de crédito',
};

export const TIPOS_SENHA = ['nenhuma', 'numerica', 'padrao'] as const;
export type TipoSenha = (typeof TIPOS_SENHA)[number];
