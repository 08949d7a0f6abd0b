#!/usr/bin/env node
// Writes the page's database types (the `Database` parameter of supabase-js's createClient) from the
// catalogue of a migrated database: node scripts/tipos-banco.mjs --banco DB [--saida FILE].
// scripts/tipos-banco.sh makes the database and checks the committed file against a fresh run.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const raiz = join(dirname(fileURLToPath(import.meta.url)), '..');

const NUMEROS = new Set(['int2', 'int4', 'int8', 'float4', 'float8', 'numeric', 'oid']);
// PostgreSQL's own JSON rendering spells these as strings.
const TEXTOS = new Set([
  'text', 'varchar', 'bpchar', 'char', 'name', 'citext', 'uuid', 'date', 'time', 'timetz', 'timestamp',
  'timestamptz', 'interval', 'bytea', 'inet', 'cidr', 'macaddr', 'macaddr8', 'money', 'tsvector', 'tsquery',
  'xml', 'bit', 'varbit', 'ltree', 'vector',
]);

const porNome = (a, b) => (a < b ? -1 : a > b ? 1 : 0);
const texto = (s) => `'${s.replace(/\\/g, '\\\\').replace(/'/g, "\\'")}'`;
const listaDe = (t) => (t.includes(' | ') ? `(${t})[]` : `${t}[]`);
const chave = (s) => (/^[A-Za-z_$][\w$]*$/.test(s) ? s : texto(s));

/** The catalogue as scripts/tipos-banco.sql reads it. */
export function lerCatalogo(banco) {
  const saida = execFileSync(join(raiz, 'scripts/db.sh'), ['psql', banco, '-Atf', join(raiz, 'scripts/tipos-banco.sql')], {
    encoding: 'utf8',
    maxBuffer: 64 << 20,
  });
  return JSON.parse(saida);
}

/** A "col = ANY (ARRAY['a'::text, ...])" check as the list of its values; null for any other check. */
export function valoresDaChecagem(definicao) {
  const m = /^CHECK \(\(\(?(\w+)\)?(?:::[\w ]+)? = ANY \(\(?ARRAY\[(.*?)\]\)?(?:::[\w ]+\[\])?\)\)\)$/.exec(definicao);
  if (!m) return null;
  const valores = [];
  const item = /\s*'((?:[^']|'')*)'::[\w ]+\s*(,|$)/y;
  let achado;
  while (item.lastIndex < m[2].length && (achado = item.exec(m[2]))) valores.push(achado[1].replace(/''/g, "'"));
  return item.lastIndex === m[2].length ? valores : null;
}

/** Renders the catalogue as the TypeScript module; deterministic for the same schema. */
export function renderizar(catalogo) {
  const tipos = new Map(catalogo.tipos.map((t) => [String(t.oid), t]));
  const tabelas = new Set(catalogo.relacoes.filter((r) => r.tipo === 'tabela').map((r) => r.nome));
  const visoes = new Set(catalogo.relacoes.filter((r) => r.tipo === 'visao').map((r) => r.nome));

  function ts(oid) {
    const t = tipos.get(String(oid));
    if (!t) return 'unknown';
    if (t.tipo === 'd') return ts(t.base);
    if (t.tipo === 'e') {
      if (t.publico) return `Database['public']['Enums'][${texto(t.nome)}]`;
      return (t.rotulos ?? []).map(texto).join(' | ') || 'string';
    }
    if (t.tipo === 'c') {
      if (t.publico && tabelas.has(t.nome)) return `Database['public']['Tables'][${texto(t.nome)}]['Row']`;
      if (t.publico && visoes.has(t.nome)) return `Database['public']['Views'][${texto(t.nome)}]['Row']`;
      if (t.publico) return `Database['public']['CompositeTypes'][${texto(t.nome)}]`;
      return 'Record<string, unknown>';
    }
    if (t.categoria === 'A' && t.elemento) {
      return listaDe(ts(t.elemento));
    }
    if (t.nome === 'bool') return 'boolean';
    if (t.nome === 'json' || t.nome === 'jsonb') return 'Json';
    if (t.nome === 'void') return 'undefined';
    if (t.nome === 'record') return 'Record<string, unknown>';
    if (NUMEROS.has(t.nome)) return 'number';
    if (TEXTOS.has(t.nome)) return 'string';
    return 'unknown';
  }

  const linhas = [];
  const escrever = (nivel, s) => linhas.push(`${'  '.repeat(nivel)}${s}`);
  const vazio = (nivel, nome) => escrever(nivel, `${nome}: { [_ in never]: never };`);

  function colunaTs(relacao, coluna, valores) {
    const lista = valores.get(coluna.nome);
    return lista ? lista.map(texto).join(' | ') : ts(coluna.tipo);
  }

  function relacao(nivel, r) {
    // A column whose single check lists its values takes them as its type (statuses, payment methods).
    const valores = new Map();
    for (const c of r.checagens) {
      const lista = valoresDaChecagem(c.definicao);
      if (lista && lista.length > 0) valores.set(c.coluna, lista);
    }
    const colunas = [...r.colunas].sort((a, b) => porNome(a.nome, b.nome));
    escrever(nivel, `${chave(r.nome)}: {`);
    escrever(nivel + 1, 'Row: {');
    for (const c of colunas) escrever(nivel + 2, `${chave(c.nome)}: ${colunaTs(r, c, valores)}${c.nulo ? ' | null' : ''};`);
    escrever(nivel + 1, '};');
    const nunca = (c) => c.identidade === 'a' || c.gerada !== '' || !c.atualizavel;
    if (r.tipo === 'tabela' || r.insere) {
      escrever(nivel + 1, 'Insert: {');
      for (const c of colunas) {
        if (nunca(c)) escrever(nivel + 2, `${chave(c.nome)}?: never;`);
        else {
          const opcional = c.nulo || c.padrao || c.identidade !== '';
          escrever(nivel + 2, `${chave(c.nome)}${opcional ? '?' : ''}: ${colunaTs(r, c, valores)}${c.nulo ? ' | null' : ''};`);
        }
      }
      escrever(nivel + 1, '};');
    }
    if (r.tipo === 'tabela' || r.atualiza) {
      escrever(nivel + 1, 'Update: {');
      for (const c of colunas) {
        if (nunca(c)) escrever(nivel + 2, `${chave(c.nome)}?: never;`);
        else escrever(nivel + 2, `${chave(c.nome)}?: ${colunaTs(r, c, valores)}${c.nulo ? ' | null' : ''};`);
      }
      escrever(nivel + 1, '};');
    }
    const chaves = [...r.chaves].sort((a, b) => porNome(a.nome, b.nome));
    if (chaves.length === 0) escrever(nivel + 1, 'Relationships: [];');
    else {
      escrever(nivel + 1, 'Relationships: [');
      for (const k of chaves) {
        escrever(nivel + 2, '{');
        escrever(nivel + 3, `foreignKeyName: ${texto(k.nome)};`);
        escrever(nivel + 3, `columns: [${k.colunas.map(texto).join(', ')}];`);
        escrever(nivel + 3, `isOneToOne: ${k.umParaUm};`);
        escrever(nivel + 3, `referencedRelation: ${texto(k.referida)};`);
        escrever(nivel + 3, `referencedColumns: [${k.colunasReferidas.map(texto).join(', ')}];`);
        escrever(nivel + 2, '},');
      }
      escrever(nivel + 1, '];');
    }
    escrever(nivel, '};');
  }

  function funcao(f) {
    const nomes = f.argumentos;
    const modos = f.modos.length > 0 ? f.modos : f.tiposArgumentos.map(() => 'i');
    const entradas = [];
    const saidas = [];
    f.tiposArgumentos.forEach((tipo, i) => {
      const modo = modos[i];
      const nome = nomes[i] ?? '';
      if (modo === 'i' || modo === 'b' || modo === 'v') entradas.push({ nome, tipo });
      if (modo === 'o' || modo === 'b' || modo === 't') saidas.push({ nome, tipo });
    });
    // Called by name over HTTP: a function with an unnamed argument cannot be reached that way.
    if (entradas.some((a) => a.nome === '')) return null;
    const primeiroComPadrao = entradas.length - f.comPadrao;
    // Only a strict function turns a null argument away without running.
    const nulo = f.estrita ? '' : ' | null';
    const args = entradas.map((a, i) => `${chave(a.nome)}${i >= primeiroComPadrao ? '?' : ''}: ${ts(a.tipo)}${nulo}`);
    // What a function gives back carries no not-null constraint; a set comes back as an array, maybe empty.
    let retorno;
    const registro = tipos.get(String(f.retorno))?.nome === 'record';
    if (registro && saidas.length > 0) {
      const campos = saidas.map((s) => `${chave(s.nome)}: ${ts(s.tipo)} | null`);
      retorno = f.conjunto ? `{ ${campos.join('; ')} }[]` : `{ ${campos.join('; ')} } | null`;
    } else {
      const t = ts(f.retorno);
      const linhaDeTabela = t.startsWith("Database['public']['Tables']") || t.startsWith("Database['public']['Views']");
      if (f.conjunto) retorno = listaDe(t);
      else retorno = t === 'undefined' || t === 'unknown' || linhaDeTabela ? t : `${t} | null`;
    }
    return { args, retorno };
  }

  function escreverFuncao(nivel, v, fim) {
    if (v.args.length === 0) escrever(nivel, 'Args: Record<PropertyKey, never>;');
    else {
      escrever(nivel, 'Args: {');
      for (const a of v.args) escrever(nivel + 1, `${a};`);
      escrever(nivel, '};');
    }
    escrever(nivel, `Returns: ${v.retorno};`);
    escrever(nivel - 1, fim);
  }

  escrever(0, '// Written by scripts/tipos-banco.mjs from the migrated schema (`make types`); do not edit by hand.');
  escrever(0, '// A text column whose one check lists its values (`col in (...)`) is typed as those values.');
  escrever(0, '');
  escrever(0, 'export type Json = string | number | boolean | null | { [key: string]: Json | undefined } | Json[];');
  escrever(0, '');
  escrever(0, 'export type Database = {');
  escrever(1, 'public: {');
  for (const [grupo, tipo] of [
    ['Tables', 'tabela'],
    ['Views', 'visao'],
  ]) {
    const lista = catalogo.relacoes.filter((r) => r.tipo === tipo).sort((a, b) => porNome(a.nome, b.nome));
    if (lista.length === 0) vazio(2, grupo);
    else {
      escrever(2, `${grupo}: {`);
      for (const r of lista) relacao(3, r);
      escrever(2, '};');
    }
  }

  const funcoes = new Map();
  for (const f of catalogo.funcoes) {
    const feita = funcao(f);
    if (!feita) continue;
    const lista = funcoes.get(f.nome) ?? [];
    lista.push(feita);
    funcoes.set(f.nome, lista);
  }
  if (funcoes.size === 0) vazio(2, 'Functions');
  else {
    escrever(2, 'Functions: {');
    for (const nome of [...funcoes.keys()].sort(porNome)) {
      const versoes = funcoes.get(nome).sort((a, b) => porNome(a.args.join(), b.args.join()));
      if (versoes.length === 1) {
        escrever(3, `${chave(nome)}: {`);
        escreverFuncao(4, versoes[0], '};');
      } else {
        // Overloads: supabase-js picks the one whose arguments match.
        escrever(3, `${chave(nome)}:`);
        versoes.forEach((v, i) => {
          escrever(4, '| {');
          escreverFuncao(6, v, i === versoes.length - 1 ? '};' : '}');
        });
      }
    }
    escrever(2, '};');
  }

  const enums = catalogo.tipos.filter((t) => t.publico && t.tipo === 'e').sort((a, b) => porNome(a.nome, b.nome));
  if (enums.length === 0) vazio(2, 'Enums');
  else {
    escrever(2, 'Enums: {');
    for (const e of enums) escrever(3, `${chave(e.nome)}: ${(e.rotulos ?? []).map(texto).join(' | ') || 'never'};`);
    escrever(2, '};');
  }

  const compostos = [...catalogo.compostos].sort((a, b) => porNome(a.nome, b.nome));
  if (compostos.length === 0) vazio(2, 'CompositeTypes');
  else {
    escrever(2, 'CompositeTypes: {');
    for (const c of compostos) {
      escrever(3, `${chave(c.nome)}: {`);
      // A composite value's attributes carry no not-null constraint.
      for (const a of [...(c.atributos ?? [])].sort((x, y) => porNome(x.nome, y.nome)))
        escrever(4, `${chave(a.nome)}: ${ts(a.tipo)} | null;`);
      escrever(3, '};');
    }
    escrever(2, '};');
  }
  escrever(1, '};');
  escrever(0, '};');
  return `${linhas.join('\n')}\n`;
}

function opcoes(argv) {
  const o = { banco: null, saida: join(raiz, 'ui/core/banco.tipos.ts') };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--banco') o.banco = argv[++i];
    else if (argv[i] === '--saida') o.saida = argv[++i];
    else throw new Error(`unknown option: ${argv[i]}`);
  }
  if (!o.banco) throw new Error('usage: tipos-banco.mjs --banco DB [--saida FILE]');
  return o;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const o = opcoes(process.argv.slice(2));
  writeFileSync(o.saida, renderizar(lerCatalogo(o.banco)));
}
