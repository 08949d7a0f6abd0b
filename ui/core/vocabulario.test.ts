import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { FORMAS_PAGAMENTO, STATUS, TIPOS_ITEM, TIPOS_MOVIMENTO } from './vocabulario';

// The page's words against the schema's, read from a freshly migrated database: a status or payment
// method added on one side only fails here instead of as a refused write in a shop.
const RAIZ = fileURLToPath(new URL('../..', import.meta.url));
const BANCO = `kelvora_vocabulario_${process.pid}`;
const AMBIENTE = {
  ...process.env,
  PGHOST: process.env.PGHOST ?? `${RAIZ}.local/pg/run`,
  PGPORT: process.env.PGPORT ?? '54322',
  PGUSER: process.env.PGUSER ?? 'postgres',
};

function consulta(sql: string): string[] {
  const saida = execFileSync('psql', ['-X', '-q', '-t', '-A', '-v', 'ON_ERROR_STOP=1', '-d', BANCO, '-c', sql], {
    env: AMBIENTE,
    encoding: 'utf8',
  });
  return saida.split('\n').filter((l) => l !== '');
}

/** The quoted words of an SQL fragment: `status = ANY (ARRAY['a'::text, 'b'::text])` gives a, b. */
const palavras = (sql: string) => [...sql.matchAll(/'([^']*)'/g)].map((m) => m[1]!);

/** The words of each table's check constraints on `coluna` (all of them: a sign rule may name a few too). */
function checagens(coluna: string): Map<string, string[]> {
  const linhas = consulta(
    `select conrelid::regclass || '|' || pg_get_constraintdef(oid) from pg_constraint
      where contype = 'c' and connamespace = 'public'::regnamespace
        and pg_get_constraintdef(oid) ~ '\\m${coluna}\\M'`,
  );
  const porTabela = new Map<string, string[]>();
  for (const l of linhas) {
    const tabela = l.slice(0, l.indexOf('|'));
    porTabela.set(tabela, [...(porTabela.get(tabela) ?? []), ...palavras(l.slice(l.indexOf('|') + 1))]);
  }
  return porTabela;
}

/** Each comparison a public function's body makes with a column or parameter named like `coluna`. */
function comparacoes(coluna: string): { funcao: string; trecho: string }[] {
  return consulta(
    `select proname || '|' || (regexp_matches(prosrc,
        '(\\w*${coluna}\\w*\\s*(?:=|<>|!=|not in|in)\\s*(?:''[^'']*''|\\([^)]*\\)))', 'gi'))[1]
       from pg_proc where pronamespace = 'public'::regnamespace`,
  ).map((l) => ({ funcao: l.slice(0, l.indexOf('|')), trecho: l.slice(l.indexOf('|') + 1) }));
}

beforeAll(() => {
  execFileSync(`${RAIZ}scripts/db.sh`, ['fresh', BANCO], { env: AMBIENTE, stdio: ['ignore', 'ignore', 'inherit'] });
}, 120_000);
afterAll(() => {
  execFileSync('psql', ['-X', '-q', '-d', 'postgres', '-c', `drop database if exists ${BANCO} with (force)`], { env: AMBIENTE });
});

const ordenadas = (xs: readonly string[]) => [...new Set(xs)].sort();

describe('the page and the schema name the same statuses, payment methods and stock kinds', () => {
  it('the order statuses are those the orders table accepts', () => {
    expect(ordenadas(checagens('status').get('ordens') ?? [])).toEqual(ordenadas(STATUS));
  });

  it.each([['ordens'], ['vendas']])('the payment methods are those %s accepts', (tabela) => {
    expect(ordenadas(checagens('forma_pagamento').get(tabela) ?? [])).toEqual(ordenadas(FORMAS_PAGAMENTO));
  });

  it.each([
    ['pecas', TIPOS_ITEM],
    ['estoque_movimentos', TIPOS_MOVIMENTO],
  ])('the kinds of %s are those the table accepts', (tabela, tipos) => {
    expect(ordenadas(checagens('tipo').get(tabela) ?? [])).toEqual(ordenadas(tipos));
  });

  it('every status a function compares with is one the page knows', () => {
    const achados = comparacoes('status');
    expect(achados.length).toBeGreaterThan(0);
    const desconhecidos = achados.filter(({ trecho }) => palavras(trecho).some((p) => !(STATUS as readonly string[]).includes(p)));
    expect(desconhecidos).toEqual([]);
  });

  it('a function that checks a payment method accepts exactly the page\'s list', () => {
    const listas = comparacoes('forma_pagamento').filter(({ trecho }) => /\bin\s*\(/i.test(trecho));
    expect(listas.length).toBeGreaterThan(0);
    for (const { funcao, trecho } of listas) expect([funcao, ordenadas(palavras(trecho))]).toEqual([funcao, ordenadas(FORMAS_PAGAMENTO)]);
  });
});
