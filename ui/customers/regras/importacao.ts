import { cpfValido, nomeProprio, soDigitos } from '../../core/formatacao';
import type { Planilha } from './lerCsv';

export type CampoCliente = 'nome' | 'telefone' | 'cpf' | 'endereco' | 'observacao';

/** Header names each field is known by, in the order tried (normalised: no accents, lower case). */
export const APELIDOS: Record<CampoCliente, readonly string[]> = {
  nome: ['nome', 'cliente', 'nome do cliente', 'razao social'],
  telefone: ['telefone', 'celular', 'fone', 'whatsapp', 'contato', 'tel'],
  cpf: ['cpf', 'documento', 'cpf/cnpj'],
  endereco: ['endereco', 'logradouro'],
  observacao: ['observacao', 'obs', 'anotacoes'],
};

/** An exact alias first; failing that, the first column (left to right) containing an alias, in alias order. */
export function acharColuna(colunas: readonly string[], campo: CampoCliente): string | null {
  const apelidos = APELIDOS[campo];
  for (const a of apelidos) if (colunas.includes(a)) return a;
  for (const a of apelidos) {
    const achada = colunas.find((c) => c.includes(a));
    if (achada !== undefined) return achada;
  }
  return null;
}

export interface Candidato {
  nome: string;
  telefone: string;
  cpf: string | null;
  endereco: string | null;
  observacao: string | null;
  problema: string | null;
}

// The store keeps a phone of 10 to 20 digits.
const TELEFONE_MAXIMO = 20;

export type Leitura = { ok: true; candidatos: Candidato[] } | { ok: false; erro: string };

/** The file's phones that the store could hold: the only ones worth asking the store about. */
export function telefonesDaPlanilha(planilha: Planilha): string[] {
  const coluna = acharColuna(planilha.colunas, 'telefone');
  if (coluna === null) return [];
  const telefones = planilha.linhas.map((l) => soDigitos(l[coluna])).filter((t) => t.length >= 10 && t.length <= TELEFONE_MAXIMO);
  return [...new Set(telefones)];
}

/**
 * One candidate per data row, with the first reason it would be skipped. Besides the file's own faults,
 * it skips what the store would refuse (a phone it holds, one phone under two names, over 20 digits),
 * so that no batch fails half-way. `naLoja`: the file's phones the store already holds.
 */
export function lerCandidatos(planilha: Planilha, naLoja: ReadonlySet<string>): Leitura {
  const colunas = Object.fromEntries(
    (Object.keys(APELIDOS) as CampoCliente[]).map((campo) => [campo, acharColuna(planilha.colunas, campo)]),
  ) as Record<CampoCliente, string | null>;
  if (colunas.nome === null || colunas.telefone === null) {
    const achadas = planilha.colunas.length > 0 ? planilha.colunas.join(', ') : 'nenhuma coluna';
    return { ok: false, erro: `A planilha precisa de uma coluna de nome e uma de telefone. Encontrei: ${achadas}.` };
  }
  const celula = (linha: Record<string, string>, campo: CampoCliente) => {
    const coluna = colunas[campo];
    return coluna === null ? '' : (linha[coluna] ?? '');
  };
  const prontos = new Set<string>();
  const telefonesProntos = new Set<string>();
  const candidatos = planilha.linhas.map((linha): Candidato => {
    const nome = nomeProprio(celula(linha, 'nome'));
    const telefone = soDigitos(celula(linha, 'telefone'));
    const cpf = soDigitos(celula(linha, 'cpf'));
    const problema =
      nome.length < 2
        ? 'sem nome'
        : telefone.length < 10
          ? 'telefone incompleto'
          : telefone.length > TELEFONE_MAXIMO
            ? 'telefone inválido'
            : prontos.has(`${nome}\n${telefone}`)
              ? 'repetido na planilha'
              : telefonesProntos.has(telefone)
                ? 'telefone repetido na planilha'
                : naLoja.has(telefone)
                  ? 'telefone já cadastrado'
                  : null;
    if (problema === null) {
      prontos.add(`${nome}\n${telefone}`);
      telefonesProntos.add(telefone);
    }
    return {
      nome,
      telefone,
      cpf: cpfValido(cpf) ? cpf : null,
      endereco: celula(linha, 'endereco') || null,
      observacao: celula(linha, 'observacao') || null,
      problema,
    };
  });
  return { ok: true, candidatos };
}

/** Rows sent per insert. */
export const LOTE_IMPORTACAO = 200;

export function emLotes<T>(itens: readonly T[], tamanho: number = LOTE_IMPORTACAO): T[][] {
  const lotes: T[][] = [];
  for (let i = 0; i < itens.length; i += tamanho) lotes.push(itens.slice(i, i + tamanho));
  return lotes;
}
