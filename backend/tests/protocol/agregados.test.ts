import { beforeAll, describe, expect, it } from 'vitest';
import { randomUUID } from 'node:crypto';
import { bruto, cliente, obter, type Instancia } from './helpers';

// Aggregates as PostgREST answers them with db-aggregates-enabled: on for the "confirma" instance
// (KELVORA_DB_AGGREGATES=on in run.sh), off on "main". Each instance gets the same rows of its own.
const tag = randomUUID().slice(0, 8);
const doTag = `titulo=like.*${tag}`;
// Ids on the "confirma" instance.
let ids = { zelia: 0, abel: 0, vidro: 0, placa: 0 };

async function semear(i: Instancia) {
  const c = cliente(i);
  const a = await c
    .from('p_autores')
    .insert([{ nome: `Zélia ${tag}` }, { nome: `Abel ${tag}` }, { nome: `Sem ${tag}` }])
    .select('id')
    .order('id');
  if (a.error) throw new Error(a.error.message);
  const zelia = obter(a.data?.[0]?.id as number | undefined, 'first author');
  const abel = obter(a.data?.[1]?.id as number | undefined, 'second author');
  const l = await c
    .from('p_livros')
    .insert([
      { titulo: `Vidro ${tag}`, autor_id: zelia, preco: 10 },
      { titulo: `Placa ${tag}`, autor_id: abel, preco: 30.5 },
      { titulo: `Tela ${tag}`, autor_id: zelia, preco: 20 },
      { titulo: `Botão ${tag}`, autor_id: null, preco: 9.9 },
    ])
    .select('id')
    .order('id');
  if (l.error) throw new Error(l.error.message);
  const vidro = obter(l.data?.[0]?.id as number | undefined, 'first book');
  const placa = obter(l.data?.[1]?.id as number | undefined, 'second book');
  const f = await c.from('p_fichas').insert([
    { livro_id: vidro, dados: { n: 2, cor: 'azul' } },
    { livro_id: placa, dados: { n: 10, cor: 'verde' } },
  ]);
  if (f.error) throw new Error(f.error.message);
  return { zelia, abel, vidro, placa };
}

beforeAll(async () => {
  [ids] = await Promise.all([semear('confirma'), semear('main')]);
});

const nome = (n: string) => `${n} ${tag}`;
const autores = `p_autores?nome=like.*${tag}&order=nome`;
// Rows of a grouping whose order the request does not fix, compared as a set.
const semOrdem = (rows: unknown[]) => rows.map((r) => JSON.stringify(r)).sort();

describe('aggregates turned on', () => {
  it.each([
    ['count() of the rows', `p_livros?select=count()&${doTag}`, () => [{ count: 4 }]],
    [
      'max, min and an aliased avg',
      `p_livros?select=preco.max(),preco.min(),media:preco.avg()&${doTag}`,
      () => [{ max: 30.5, min: 9.9, media: 17.6 }],
    ],
    [
      'grouped by the other columns',
      `p_livros?select=autor_id,n:count(),total:preco.sum()&${doTag}&order=autor_id.nullsfirst`,
      () => [
        { autor_id: null, n: 1, total: 9.9 },
        { autor_id: ids.zelia, n: 2, total: 30 },
        { autor_id: ids.abel, n: 1, total: 30.5 },
      ],
    ],
    [
      'casts of the input and of the result',
      `p_livros?select=preco::int.sum()::text,c:count()::text&${doTag}`,
      () => [{ sum: '71', c: '4' }],
    ],
    [
      'over JSON paths',
      () => `p_fichas?select=dados->>n::int.sum(),dados->cor.count()&livro_id=in.(${ids.vidro},${ids.placa})`,
      () => [{ sum: 12, count: 2 }],
    ],
    [
      'inside an embed, for each parent row (no rows: one row of nulls and a zero count)',
      `${autores}&select=nome,p_livros!autor_id(preco.sum(),count())`,
      () => [
        { nome: nome('Abel'), p_livros: [{ sum: 30.5, count: 1 }] },
        { nome: nome('Sem'), p_livros: [{ sum: null, count: 0 }] },
        { nome: nome('Zélia'), p_livros: [{ sum: 30, count: 2 }] },
      ],
    ],
    [
      'inside an embed, grouped by its other columns',
      `${autores}&select=nome,p_livros!autor_id(autor_id,n:count())`,
      () => [
        { nome: nome('Abel'), p_livros: [{ autor_id: ids.abel, n: 1 }] },
        { nome: nome('Sem'), p_livros: [] },
        { nome: nome('Zélia'), p_livros: [{ autor_id: ids.zelia, n: 2 }] },
      ],
    ],
    [
      "an embed's rows counted with a plain count",
      `${autores}&select=nome,p_livros!autor_id(count)`,
      () => [
        { nome: nome('Abel'), p_livros: [{ count: 1 }] },
        { nome: nome('Sem'), p_livros: [{ count: 0 }] },
        { nome: nome('Zélia'), p_livros: [{ count: 2 }] },
      ],
    ],
    [
      "a to-one spread's aggregates, lifted over the parent's rows",
      () => `p_fichas?select=...p_livros(total:preco.sum(),n:count())&livro_id=in.(${ids.vidro},${ids.placa})`,
      () => [{ total: 40.5, n: 2 }],
    ],
    [
      'on the rows a function returns',
      () => `rpc/p_livros_de?p_autor=${ids.zelia}&select=total:preco.sum(),n:count()`,
      () => [{ total: 30, n: 2 }],
    ],
  ] as const)('%s', async (_caso, caminho, esperado) => {
    const c = typeof caminho === 'function' ? caminho() : caminho;
    const r = await bruto(`/rest/v1/${c}`, {}, 'confirma');
    expect(r.status).toBe(200);
    expect(await r.json()).toEqual(esperado());
  });

  it("a to-one spread's aggregates grouped by the other keys, the spread's own among them", async () => {
    const r = await bruto(`/rest/v1/p_fichas?select=...p_livros(autor_id,preco.sum())&livro_id=in.(${ids.vidro},${ids.placa})`, {}, 'confirma');
    expect(r.status).toBe(200);
    expect(semOrdem(await r.json())).toEqual(semOrdem([{ autor_id: ids.zelia, sum: 10 }, { autor_id: ids.abel, sum: 30.5 }]));
  });

  it('one object with .single(), through supabase-js', async () => {
    const { data, error } = await cliente('confirma')
      .from('p_livros')
      .select('total:preco.sum(), n:count()')
      .like('titulo', `*${tag}`)
      .single();
    expect(error).toBeNull();
    expect(data).toEqual({ total: 70.4, n: 4 });
  });

  it('an embed as a grouping column, through supabase-js', async () => {
    const { data, error } = await cliente('confirma')
      .from('p_livros')
      .select('n:count(), p_autores!autor_id(nome)')
      .like('titulo', `*${tag}`);
    expect(error).toBeNull();
    expect(semOrdem(data!)).toEqual(
      semOrdem([
        { n: 2, p_autores: { nome: nome('Zélia') } },
        { n: 1, p_autores: { nome: nome('Abel') } },
        { n: 1, p_autores: null },
      ]),
    );
  });

  it('a write answering aggregates still counts every row written against max-affected', async () => {
    const c = cliente('confirma');
    const apagar = `Apagar ${tag}`;
    const ins = await c.from('p_autores').insert([{ nome: `${apagar} 1` }, { nome: `${apagar} 2` }]);
    expect(ins.error).toBeNull();
    const caminho = `/rest/v1/p_autores?nome=like.${encodeURIComponent(apagar)}*&select=count()`;
    const remover = (prefer: string) => bruto(caminho, { method: 'DELETE', headers: { prefer } }, 'confirma');
    const barrado = await remover('return=representation, max-affected=1, handling=strict');
    expect([barrado.status, (await barrado.json()).code]).toEqual([400, 'PGRST124']);
    expect((await c.from('p_autores').select('id').like('nome', `${apagar}*`)).data).toHaveLength(2);
    const feito = await remover('return=representation');
    expect([feito.status, await feito.json()]).toEqual([200, [{ count: 2 }]]);
  });

  it.each([
    ['an aggregate of a star', `p_livros?select=*.sum()`, 400, 'PGRST100'],
    ['an unknown aggregate', `p_livros?select=preco.total()`, 400, 'PGRST100'],
    ['ordering by an aggregate', `p_livros?select=preco.sum()&order=sum`, 400, '42703'],
    ['an aggregate PostgreSQL lacks for the type', `p_livros?select=titulo.sum()`, 404, '42883'],
    ['a plain count beside a column, with nothing grouped', `p_livros?select=titulo,count`, 400, '42803'],
    ['an aggregate inside a to-many spread', `p_autores?select=nome,...p_livros!autor_id(preco.sum())`, 400, 'PGRST127'],
    ['lifted from a to-one spread into a to-many one', `p_autores?select=nome,...p_livros!autor_id(...p_fichas(dados->n.count()))`, 400, 'PGRST127'],
  ])('%s', async (_caso, caminho, status, code) => {
    const r = await bruto(`/rest/v1/${caminho}`, {}, 'confirma');
    expect(r.status).toBe(status);
    expect((await r.json()).code).toBe(code);
  });
});

describe('aggregates turned off', () => {
  // A plain `count` is PostgreSQL's count of the rows (t.count), not an aggregate PostgREST refuses.
  it.each([
    ['the rows', `p_livros?select=count&${doTag}`, [{ count: 4 }]],
    [
      "an embed's rows",
      `${autores}&select=nome,p_livros!autor_id(count)`,
      [
        { nome: nome('Abel'), p_livros: [{ count: 1 }] },
        { nome: nome('Sem'), p_livros: [{ count: 0 }] },
        { nome: nome('Zélia'), p_livros: [{ count: 2 }] },
      ],
    ],
  ])('a plain count still counts %s', async (_caso, caminho, esperado) => {
    const r = await bruto(`/rest/v1/${caminho}`);
    expect(r.status).toBe(200);
    expect(await r.json()).toEqual(esperado);
  });
});
