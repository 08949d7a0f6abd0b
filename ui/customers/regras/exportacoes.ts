import { formatarData, formatarDataHora, formatarTelefone } from '../../core/formatacao';
import { ROTULO_FORMA_PAGAMENTO, rotuloMovimento, rotuloStatus, type FormaPagamento } from '../../core/vocabulario';
import { dinheiro, montarCsv, type Celula } from './montarCsv';

// What each export writes, from the rows its read returns (api/exportar.ts). Plain functions of rows,
// so every column is tested without a store.

export type ChaveExportacao = 'clientes' | 'ordens' | 'vendas' | 'estoque';

export const EXPORTACOES: readonly { chave: ChaveExportacao; rotulo: string; descricao: string }[] = [
  { chave: 'clientes', rotulo: 'Clientes', descricao: 'Nome, telefone, CPF e quando entrou na loja' },
  { chave: 'ordens', rotulo: 'Ordens de serviço', descricao: 'Todas as OS com cliente, aparelho, status e valores' },
  { chave: 'vendas', rotulo: 'Vendas de balcão', descricao: 'Cada venda com data, forma de pagamento e total' },
  { chave: 'estoque', rotulo: 'Extrato de estoque', descricao: 'Toda entrada e saída, com motivo e data' },
];

type Nome = { nome: string } | null;

const simNao = (v: boolean | null) => (v ? 'sim' : 'não');
const pagamento = (forma: string | null) => (forma ? (ROTULO_FORMA_PAGAMENTO[forma as FormaPagamento] ?? forma) : '');

export interface ClienteExportado {
  nome: string;
  telefone: string;
  cpf: string | null;
  endereco: string | null;
  observacao: string | null;
  criado_em: string;
}

export function csvClientes(linhas: readonly ClienteExportado[]): string {
  return montarCsv(
    ['Nome', 'Telefone', 'CPF', 'Endereço', 'Observação', 'Cliente desde'],
    linhas.map((c): Celula[] => [c.nome, formatarTelefone(c.telefone), c.cpf, c.endereco, c.observacao, formatarData(c.criado_em)]),
  );
}

export interface OrdemExportada {
  numero: number;
  status: string;
  defeito_relatado: string;
  laudo_tecnico: string | null;
  acessorios: string | null;
  valor_servico: unknown;
  valor_pecas: unknown;
  desconto: unknown;
  valor_total: unknown;
  forma_pagamento: string | null;
  pago: boolean;
  garantia_dias: number;
  data_entrada: string;
  data_previsao: string | null;
  data_entrega: string | null;
  cliente: { nome: string; telefone: string } | null;
  aparelho: { marca: string; modelo: string; imei: string | null } | null;
  tecnico: Nome;
}

export function csvOrdens(linhas: readonly OrdemExportada[]): string {
  return montarCsv(
    ['Nº', 'Status', 'Cliente', 'Telefone', 'Aparelho', 'IMEI', 'Defeito', 'Laudo', 'Acessórios', 'Técnico', 'Serviços',
      'Peças', 'Desconto', 'Total', 'Pagamento', 'Pago', 'Garantia (dias)', 'Entrada', 'Previsão', 'Entrega'],
    linhas.map((o): Celula[] => [
      o.numero,
      rotuloStatus(o.status),
      o.cliente?.nome ?? '',
      o.cliente ? formatarTelefone(o.cliente.telefone) : '',
      o.aparelho ? `${o.aparelho.marca} ${o.aparelho.modelo}` : '',
      o.aparelho?.imei ?? '',
      o.defeito_relatado,
      o.laudo_tecnico,
      o.acessorios,
      o.tecnico?.nome ?? '',
      dinheiro(o.valor_servico),
      dinheiro(o.valor_pecas),
      dinheiro(o.desconto),
      dinheiro(o.valor_total),
      pagamento(o.forma_pagamento),
      simNao(o.pago),
      o.garantia_dias,
      formatarData(o.data_entrada),
      formatarData(o.data_previsao),
      formatarData(o.data_entrega),
    ]),
  );
}

export interface VendaExportada {
  numero: number;
  subtotal: unknown;
  desconto: unknown;
  total: unknown;
  forma_pagamento: string | null;
  pago: boolean;
  observacao: string | null;
  cancelada_em: string | null;
  cancelada_motivo: string | null;
  criado_em: string;
  cliente: Nome;
}

export function csvVendas(linhas: readonly VendaExportada[]): string {
  return montarCsv(
    ['Nº', 'Data', 'Cliente', 'Subtotal', 'Desconto', 'Total', 'Pagamento', 'Pago', 'Cancelada em', 'Motivo do cancelamento', 'Observação'],
    linhas.map((v): Celula[] => [
      v.numero,
      formatarDataHora(v.criado_em),
      v.cliente?.nome ?? 'Consumidor',
      dinheiro(v.subtotal),
      dinheiro(v.desconto),
      dinheiro(v.total),
      pagamento(v.forma_pagamento),
      simNao(v.pago),
      v.cancelada_em ? formatarDataHora(v.cancelada_em) : '',
      v.cancelada_motivo,
      v.observacao,
    ]),
  );
}

export interface MovimentoExportado {
  tipo: string;
  quantidade: number;
  custo_unit: unknown;
  fornecedor: string | null;
  observacao: string | null;
  criado_em: string;
  peca: { nome: string; sku: string | null } | null;
  usuario: Nome;
}

export function csvEstoque(linhas: readonly MovimentoExportado[]): string {
  return montarCsv(
    ['Data', 'Item', 'Código', 'Movimento', 'Quantidade', 'Custo unit.', 'Fornecedor', 'Quem', 'Observação'],
    linhas.map((m): Celula[] => [
      formatarDataHora(m.criado_em),
      m.peca?.nome ?? '',
      m.peca?.sku ?? '',
      rotuloMovimento(m.tipo),
      m.quantidade,
      dinheiro(m.custo_unit),
      m.fornecedor,
      m.usuario?.nome ?? '',
      m.observacao,
    ]),
  );
}
