import { STATUS, type StatusOrdem } from '../core/vocabulario';

/** The board's columns, in order. */
export const STATUS_QUADRO = STATUS.slice(0, 6) as readonly StatusOrdem[];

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

export const TIPOS_SENHA = ['nenhuma', 'numerica', 'padrao'] as const;
export type TipoSenha = (typeof TIPOS_SENHA)[number];
