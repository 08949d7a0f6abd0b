import { paraNumero } from '../../core/formatacao';

export interface DiaResumo {
  dia: string;
  valor: number;
  balcao: number;
}

export interface LinhaTopo {
  nome: string;
  quantas: number;
  valor: number;
  lucro: number;
}

export interface LinhaTecnico {
  nome: string;
  ordens: number;
  retrabalho: number;
  faturamento: number;
  lucro: number;
}

export const CAMPOS_NUMERICOS = [
  'total_geral',
  'lucro_geral',
  'a_receber_geral',
  'faturamento',
  'total_servicos',
  'total_pecas',
  'total_descontos',
  'custo_pecas',
  'lucro_bruto',
  'ticket_medio',
  'entregues',
  'prazo_medio_dias',
  'retrabalho',
  'balcao_faturamento',
  'balcao_custo',
  'balcao_lucro',
  'balcao_vendas',
  'balcao_itens',
  'balcao_ticket_medio',
] as const;

export type Resumo = Record<(typeof CAMPOS_NUMERICOS)[number], number> & {
  por_dia: DiaResumo[];
  servicos: LinhaTopo[];
  pecas: LinhaTopo[];
  produtos: LinhaTopo[];
  tecnicos: LinhaTecnico[];
};

type Objeto = Record<string, unknown>;

function comoObjeto(v: unknown): Objeto {
  return v !== null && typeof v === 'object' && !Array.isArray(v) ? (v as Objeto) : {};
}

function lista<T>(v: unknown, ler: (o: Objeto) => T): T[] {
  return Array.isArray(v) ? v.map((x) => ler(comoObjeto(x))) : [];
}

const texto = (v: unknown) => (typeof v === 'string' ? v : v === null || v === undefined ? '' : String(v));

const lerTopo = (o: Objeto): LinhaTopo => ({
  nome: texto(o.nome),
  quantas: paraNumero(o.quantas),
  valor: paraNumero(o.valor),
  lucro: paraNumero(o.lucro),
});

/** The summary as the screen reads it: numbers as numbers (numeric text too, else 0), lists as lists. */
export function lerResumo(bruto: unknown): Resumo {
  const o = comoObjeto(bruto);
  const numeros = Object.fromEntries(CAMPOS_NUMERICOS.map((c) => [c, paraNumero(o[c])])) as Record<
    (typeof CAMPOS_NUMERICOS)[number],
    number
  >;
  return {
    ...numeros,
    por_dia: lista(o.por_dia, (d) => ({ dia: texto(d.dia), valor: paraNumero(d.valor), balcao: paraNumero(d.balcao) })),
    servicos: lista(o.servicos, lerTopo),
    pecas: lista(o.pecas, lerTopo),
    produtos: lista(o.produtos, lerTopo),
    tecnicos: lista(o.tecnicos, (t) => ({
      nome: texto(t.nome),
      ordens: paraNumero(t.ordens),
      retrabalho: paraNumero(t.retrabalho),
      faturamento: paraNumero(t.faturamento),
      lucro: paraNumero(t.lucro),
    })),
  };
}

const dias = new Intl.NumberFormat('pt-BR', { maximumFractionDigits: 1 });

/** "3,5 dias": at most one decimal. */
export function formatarDias(n: number): string {
  return `${dias.format(n)} dias`;
}
