import { beforeAll, describe, expect, it } from 'vitest';
import { randomUUID } from 'node:crypto';
import { bruto, cliente, obter, psql } from './helpers';

// Grammar and relationship cases on rows of their own (tagged), checked as PostgREST answers them.
const anon = cliente();
const tag = randomUUID().slice(0, 8);
let livros: { id: number; titulo: string }[] = [];
const livro = (i: number) => obter(livros[i], `book ${i} from the fixture`);
const ids = () => livros.map((l) => l.id);

beforeAll(async () => {
  const a = await anon.from('p_autores').insert([{ nome: `Zélia ${tag}` }, { nome: `Abel ${tag}` }]).select('id');
  if (a.error) throw new Error(a.error.message);
  const [zelia, abel] = a.data!.map((x) => x.id);
  const l = await anon
    .from('p_livros')
    .insert([
      { titulo: `Vidro ${tag}`, autor_id: zelia, descricao: 'troca de tela e vidro traseiro' },
      { titulo: `Placa ${tag}`, autor_id: abel, descricao: 'placa oxidada depois de queda na água' },
      { titulo: `Botão ${tag}`, autor_id: null, descricao: 'botão de volume' },
    ])
    .select('id, titulo')
    .order('id');
  if (l.error) throw new Error(l.error.message);
  livros = l.data!;
  const f = await anon.from('p_fichas').insert([
    { livro_id: livro(0).id, dados: { cor: 'azul', n: 2, tags: ['a', 'b'], dono: { nome: 'Rui' } } },
    { livro_id: livro(1).id, dados: { cor: 'verde', n: 10, tags: ['c'] } },
  ]);
  if (f.error) throw new Error(f.error.message);
  const r = await anon.from('p_reservas').insert([
    { livro_id: livro(0).id, periodo: '[1,5)' },
    { livro_id: livro(1).id, periodo: '[5,10)' },
    { livro_id: livro(2).id, periodo: '[20,30)' },
  ]);
  if (r.error) throw new Error(r.error.message);
  const t = await anon.from('p_temas').insert([{ nome: `Tela ${tag}` }, { nome: `Água ${tag}` }]).select('id').order('id');
  if (t.error) throw new Error(t.error.message);
  const [tela, agua] = t.data!.map((x) => x.id);
  const lt = await anon.from('p_livro_temas').insert([
    { livro_id: livro(0).id, tema_id: tela },
    { livro_id: livro(0).id, tema_id: agua },
    { livro_id: livro(1).id, tema_id: agua },
  ]);
  if (lt.error) throw new Error(lt.error.message);
});

const titulos = (data: unknown) => ((data ?? []) as { titulo: string }[]).map((r) => r.titulo.replace(` ${tag}`, ''));

describe('one-to-one', () => {
  it('a unique foreign key embeds as an object from both sides, null when there is none', async () => {
    const { data, error } = await anon.from('p_livros').select('titulo, p_fichas(dados->>cor)').in('id', ids()).order('id');
    expect(error).toBeNull();
    expect(data).toEqual([
      { titulo: `Vidro ${tag}`, p_fichas: { cor: 'azul' } },
      { titulo: `Placa ${tag}`, p_fichas: { cor: 'verde' } },
      { titulo: `Botão ${tag}`, p_fichas: null },
    ]);
    const ficha = await anon.from('p_fichas').select('p_livros(titulo)').eq('livro_id', livro(0).id).single();
    expect(ficha.data).toEqual({ p_livros: { titulo: `Vidro ${tag}` } });
    const inner = await anon.from('p_livros').select('titulo, p_fichas!inner(id)').in('id', ids());
    expect(titulos(inner.data).sort()).toEqual(['Placa', 'Vidro']);
  });
});

describe('many-to-many through a junction table', () => {
  const semTag = (v: unknown) => JSON.parse(JSON.stringify(v).replaceAll(` ${tag}`, ''));
  it.each([
    ['from one side', 'p_temas(nome)'],
    ['with the junction as the hint', 'p_temas!p_livro_temas(nome)'],
  ])('embeds an array %s', async (_caso, embed) => {
    const { data, error } = await anon
      .from('p_livros')
      .select(`titulo, ${embed}`)
      .in('id', ids())
      .order('id')
      .order('id', { referencedTable: 'p_temas' });
    expect(error).toBeNull();
    expect(semTag(data)).toEqual([
      { titulo: 'Vidro', p_temas: [{ nome: 'Tela' }, { nome: 'Água' }] },
      { titulo: 'Placa', p_temas: [{ nome: 'Água' }] },
      { titulo: 'Botão', p_temas: [] },
    ]);
  });

  it('from the other side, and !inner with a filter on the far table', async () => {
    const temas = await anon
      .from('p_temas')
      .select('nome, p_livros(titulo)')
      .like('nome', `%${tag}`)
      .order('id')
      .order('id', { referencedTable: 'p_livros' });
    expect(semTag(temas.data)).toEqual([
      { nome: 'Tela', p_livros: [{ titulo: 'Vidro' }] },
      { nome: 'Água', p_livros: [{ titulo: 'Vidro' }, { titulo: 'Placa' }] },
    ]);
    const inner = await anon
      .from('p_livros')
      .select('titulo, p_temas!inner(nome)')
      .in('id', ids())
      .eq('p_temas.nome', `Tela ${tag}`);
    expect(semTag(inner.data)).toEqual([{ titulo: 'Vidro', p_temas: [{ nome: 'Tela' }] }]);
  });
});

describe('embedding by the key instead of the table', () => {
  it.each([
    ['the constraint, to the row it points to', 'p_livros', 'titulo,p_livros_autor_id_fkey(nome)', 'titulo', `Vidro ${tag}`,
      [{ titulo: `Vidro ${tag}`, p_livros_autor_id_fkey: { nome: `Zélia ${tag}` } }]],
    ['the constraint, to the rows pointing here', 'p_autores', 'nome,p_livros_autor_id_fkey(titulo)', 'nome', `Zélia ${tag}`,
      [{ nome: `Zélia ${tag}`, p_livros_autor_id_fkey: [{ titulo: `Vidro ${tag}` }] }]],
    ['the key column, to the row it points to', 'p_livros', 'titulo,autor:autor_id(nome)', 'titulo', `Placa ${tag}`,
      [{ titulo: `Placa ${tag}`, autor: { nome: `Abel ${tag}` } }]],
  ])('%s', async (_caso, tabela, select, coluna, valor, esperado) => {
    const { data, error } = await anon.from(tabela).select(select).eq(coluna, valor);
    expect(error).toBeNull();
    expect(data).toEqual(esperado);
  });

  it('the referenced column names every key pointing here: 300 PGRST201', async () => {
    const r = await bruto('/rest/v1/p_autores?select=nome,id(titulo)');
    const corpo = await r.json();
    expect([r.status, corpo.code]).toEqual([300, 'PGRST201']);
    expect(corpo.details.map((d: { relationship: string }) => d.relationship.split(' ')[0])).toEqual(
      expect.arrayContaining(['p_livros_autor_id_fkey', 'p_livros_revisor_id_fkey']),
    );
  });
});

describe('functions of a row', () => {
  it.each([
    ['a computed column, plain and aliased', 'titulo, p_titulo_curto, c:p_titulo_curto', [
      { titulo: `Vidro ${tag}`, p_titulo_curto: 'Vid', c: 'Vid' },
      { titulo: `Placa ${tag}`, p_titulo_curto: 'Pla', c: 'Pla' },
      { titulo: `Botão ${tag}`, p_titulo_curto: 'Bot', c: 'Bot' },
    ]],
    ['a set of rows embeds as an array', 'x:p_reservas_de(periodo)', [
      { x: [{ periodo: '[1,5)' }] },
      { x: [{ periodo: '[5,10)' }] },
      { x: [{ periodo: '[20,30)' }] },
    ]],
    ['a set declared rows 1 embeds as an object or null', 'p_autor_de(nome)', [
      { p_autor_de: { nome: expect.stringContaining('Zélia') } },
      { p_autor_de: { nome: expect.stringContaining('Abel') } },
      { p_autor_de: null },
    ]],
  ])('%s', async (_caso, select, esperado) => {
    const { data, error } = await anon.from('p_livros').select(select).in('id', ids()).order('id');
    expect(error).toBeNull();
    expect(data).toEqual(esperado);
  });

  it.each([
    ['filtered by a computed column', () => anon.from('p_livros').select('titulo').in('id', ids()).eq('p_titulo_curto', 'Pla'), ['Placa']],
    ['in a logic tree', () => anon.from('p_livros').select('titulo').in('id', ids()).or('p_titulo_curto.eq.Bot,p_titulo_curto.eq.Vid').order('id'), ['Vidro', 'Botão']],
    ['ordered by it', () => anon.from('p_livros').select('titulo').in('id', ids()).order('p_titulo_curto'), ['Botão', 'Placa', 'Vidro']],
  ])('%s', async (_caso, consulta, esperado) => {
    const { data, error } = await consulta();
    expect(error).toBeNull();
    expect(titulos(data)).toEqual(esperado);
  });

  it('a function giving a value is not a relationship: PGRST200', async () => {
    const r = await bruto('/rest/v1/p_livros?select=id,x:p_titulo_curto(*)');
    expect([r.status, (await r.json()).code]).toEqual([400, 'PGRST200']);
  });
});

describe('missing=default', () => {
  it("draws each row's own default in the body's order; a key sent as null stays null", async () => {
    const { data, error } = await anon
      .from('p_livros')
      .insert(
        [{ titulo: `D1 ${tag}` }, { titulo: `D2 ${tag}`, preco: 1 }, { titulo: `D3 ${tag}` }, { titulo: `D4 ${tag}`, preco: null }],
        { defaultToNull: false },
      )
      .select('id, titulo, preco');
    expect(error).toBeNull();
    const linhas = data ?? [];
    expect(titulos(linhas)).toEqual(['D1', 'D2', 'D3', 'D4']);
    const novos = linhas.map((l) => l.id);
    expect(novos).toEqual([...novos].sort((a, b) => a - b));
    expect(new Set(novos).size).toBe(4);
    expect(linhas.map((l) => l.preco)).toEqual([9.9, 1, 9.9, null]);
  });

  it('an update with columns writes only those: a listed key the body lacks is NULL, or its default', async () => {
    const novo = await anon.from('p_livros').insert({ titulo: `P ${tag}`, preco: 3 }).select('id').single();
    const alvo = obter(novo.data, 'the book to patch').id;
    const patch = async (prefer: string) => {
      const r = await bruto(`/rest/v1/p_livros?id=eq.${alvo}&columns=descricao,preco&select=titulo,descricao,preco`, {
        method: 'PATCH',
        headers: { 'Content-Type': 'application/json', Prefer: `return=representation${prefer}` },
        body: JSON.stringify({ descricao: 'nova', titulo: 'ignorado' }),
      });
      return [r.status, await r.json()];
    };
    expect(await patch('')).toEqual([200, [{ titulo: `P ${tag}`, descricao: 'nova', preco: null }]]);
    expect(await patch(', missing=default')).toEqual([200, [{ titulo: `P ${tag}`, descricao: 'nova', preco: 9.9 }]]);
  });
});

describe('JSON paths', () => {
  const fichas = () => anon.from('p_fichas').select('id').in('livro_id', ids());
  it.each([
    ['-> keeps JSON, named after the last key', 'dados->cor', [{ cor: 'azul' }, { cor: 'verde' }]],
    ['->> gives text, nested', 'dados->dono->>nome', [{ nome: 'Rui' }, { nome: null }]],
    ['an index is named after the key before it', 'dados->tags->0', [{ tags: 'a' }, { tags: 'c' }]],
    ['alias and cast', 'numero:dados->>n::int', [{ numero: 2 }, { numero: 10 }]],
  ])('select %s', async (_caso, select, esperado) => {
    const { data, error } = await anon.from('p_fichas').select(select).in('livro_id', ids()).order('livro_id');
    expect(error).toBeNull();
    expect(data).toEqual(esperado);
  });

  it.each([
    ['filter with ->>', () => fichas().eq('dados->>cor', 'verde'), [1]],
    ['filter with -> on a number', () => fichas().eq('dados->n', 2), [0]],
    ['in a logic tree', () => fichas().or('dados->>cor.eq.azul,dados->>n.eq.10'), [0, 1]],
    ['order by a JSON number', () => fichas().order('dados->n', { ascending: false }), [1, 0]],
  ])('%s', async (_caso, query, esperado) => {
    const { data, error } = await query();
    expect(error).toBeNull();
    const porId = await anon.from('p_fichas').select('id').in('livro_id', ids()).order('livro_id');
    const fichaDe = (porId.data ?? []).map((x) => x.id);
    expect((data ?? []).map((x) => fichaDe.indexOf(x.id))).toEqual(esperado);
  });

  it('order by text through ->> sorts as text (desc: verde first)', async () => {
    const { data } = await anon.from('p_fichas').select('c:dados->>cor').in('livro_id', ids()).order('dados->>cor', { ascending: false });
    expect(data).toEqual([{ c: 'verde' }, { c: 'azul' }]);
  });
});

describe('operators', () => {
  const base = () => anon.from('p_livros').select('titulo').in('id', ids()).order('id');
  const reservas = () => anon.from('p_reservas').select('p_livros(titulo)').in('livro_id', ids()).order('id');
  it.each([
    ['like(any)', () => base().likeAnyOf('titulo', ['Vid*', 'Bot*']), ['Vidro', 'Botão']],
    ['like(all)', () => base().likeAllOf('titulo', ['P*', `*${tag}`]), ['Placa']],
    ['ilike(any)', () => base().ilikeAnyOf('titulo', ['vid%', 'PLACA%']), ['Vidro', 'Placa']],
    ['not ilike(all)', () => base().not('titulo', 'ilike(all)', '{v*,*o*}'), ['Placa', 'Botão']],
    ['eq(any)', () => base().filter('titulo', 'eq(any)', `{"Placa ${tag}","Botão ${tag}"}`), ['Placa', 'Botão']],
    ['eq(any) in a logic tree', () => base().or(`titulo.eq(any).{"Vidro ${tag}"},titulo.like.B*`), ['Vidro', 'Botão']],
    ['fts with a language', () => base().textSearch('descricao', 'vidro & tela', { config: 'portuguese' }), ['Vidro']],
    ['fts without a language', () => base().textSearch('descricao', 'volume'), ['Botão']],
    ['plfts', () => base().textSearch('descricao', 'placa oxidada', { type: 'plain', config: 'portuguese' }), ['Placa']],
    ['phfts: the words in order', () => base().textSearch('descricao', 'oxidada placa', { type: 'phrase', config: 'portuguese' }), []],
    ['wfts: a quoted phrase or a word', () => base().textSearch('descricao', '"de volume" or traseiro', { type: 'websearch', config: 'simple' }), ['Vidro', 'Botão']],
  ])('%s', async (_caso, query, esperado) => {
    const { data, error } = await query();
    expect(error).toBeNull();
    expect(titulos(data)).toEqual(esperado);
  });

  it.each([
    ['sl (strictly left of)', () => reservas().rangeLt('periodo', '[5,20)'), ['Vidro']],
    ['sr (strictly right of)', () => reservas().rangeGt('periodo', '[5,20)'), ['Botão']],
    ['nxl (does not extend to the left)', () => reservas().rangeGte('periodo', '[5,20)'), ['Placa', 'Botão']],
    ['nxr (does not extend to the right)', () => reservas().rangeLte('periodo', '[5,20)'), ['Vidro', 'Placa']],
    ['adj', () => reservas().rangeAdjacent('periodo', '[10,20)'), ['Placa', 'Botão']],
    ['ov', () => reservas().overlaps('periodo', '[4,6)'), ['Vidro', 'Placa']],
  ])('range %s', async (_caso, query, esperado) => {
    const { data, error } = await query();
    expect(error).toBeNull();
    expect(((data ?? []) as unknown as { p_livros: { titulo: string } }[]).map((r) => r.p_livros.titulo.replace(` ${tag}`, ''))).toEqual(esperado);
  });

  it('a bad array or language is the database error, a bad modifier a parse error', async () => {
    const array = await bruto(`/rest/v1/p_livros?titulo=eq(any).semchaves`);
    expect([array.status, (await array.json()).code]).toEqual([400, '22P02']);
    const lingua = await bruto(`/rest/v1/p_livros?descricao=fts(klingon).x`);
    expect([lingua.status, (await lingua.json()).code]).toEqual([400, '42704']);
    const mod = await bruto(`/rest/v1/p_livros?titulo=eq(some).{a}`);
    expect([mod.status, (await mod.json()).code]).toEqual([400, 'PGRST100']);
  });
});

describe('order by a to-one embedded column', () => {
  it('orders the parents by their author, nulls where PostgreSQL puts them', async () => {
    const { data, error } = await anon
      .from('p_livros')
      .select('titulo, p_autores!autor_id(nome)')
      .in('id', ids())
      .order('p_autores(nome)', { ascending: true, nullsFirst: true });
    expect(error).toBeNull();
    expect(titulos(data)).toEqual(['Botão', 'Placa', 'Vidro']);
  });

  it.each([
    ['a to-many embed', 'select=id,p_capitulos(id)&order=p_capitulos(id)', 'PGRST118'],
    ['an embed not in the select', 'select=id&order=p_autores(nome)', 'PGRST108'],
    ['a column the embed does not show', 'select=id,p_autores!autor_id(id)&order=p_autores(nome)', '42703'],
  ])('refuses %s', async (_caso, query, code) => {
    const r = await bruto(`/rest/v1/p_livros?${query}`);
    expect(r.status).toBe(400);
    expect((await r.json()).code).toBe(code);
  });
});

describe('counts and ranges', () => {
  const muitas = (query: string, prefer = 'count=exact') => bruto(`/rest/v1/p_muitas?select=n&n=lte.3&order=n&${query}`, { headers: { prefer } });
  it.each([
    ['every row: 200', '', 200, '0-2/3'],
    ['fewer rows than the total: 206', 'limit=2', 206, '0-1/3'],
    ['an offset at the end: 206, nothing', 'offset=3', 206, '*/3'],
    ['an offset past the end: 416', 'offset=4', 416, '*/3'],
  ])('%s', async (_caso, query, status, range) => {
    const r = await muitas(query);
    expect(r.status).toBe(status);
    expect(r.headers.get('content-range')).toBe(range);
    if (status === 416)
      expect(await r.json()).toEqual({
        code: 'PGRST103',
        message: 'Requested range not satisfiable',
        details: 'An offset of 4 was requested, but there are only 3 rows.',
        hint: null,
      });
  });

  it('supabase-js reads a partial page with its count and no error', async () => {
    const { data, count, status, error } = await anon.from('p_muitas').select('n', { count: 'exact' }).lte('n', 3).order('n').limit(2);
    expect([error, status, count, data]).toEqual([null, 206, 3, [{ n: 1 }, { n: 2 }]]);
  });

  it("count=planned gives the planner's figure; estimated is exact up to the max rows, planned past them", async () => {
    const plano = JSON.parse(psql('main', 'explain (format json) select 1 from public.p_muitas t0'))[0].Plan['Plan Rows'];
    const todas = (prefer: string) => bruto('/rest/v1/p_muitas?select=n&limit=1', { headers: { prefer } });
    expect((await todas('count=planned')).headers.get('content-range')).toBe(`0-0/${plano}`);
    expect((await todas('count=estimated')).headers.get('content-range')).toBe(`0-0/${plano}`);
    const poucas = await muitas('limit=1', 'count=estimated');
    expect([poucas.status, poucas.headers.get('content-range')]).toEqual([206, '0-0/3']);
  });

  it('count=exact on a function returning rows gives its total', async () => {
    const autor = await anon.from('p_livros').select('autor_id').eq('id', livro(0).id).single();
    const r = await bruto(`/rest/v1/rpc/p_livros_de?p_autor=${autor.data!.autor_id}&limit=0`, { headers: { prefer: 'count=exact' } });
    expect(r.status).toBe(206);
    expect(r.headers.get('content-range')).toBe('*/1');
  });

  it.each([
    ['exact', '0-2/3'],
    ['planned', '0-2/50'], // the function's declared rows
    ['estimated', '0-2/3'],
  ])('count=%s on a function returning rows', async (count, intervalo) => {
    const r = await bruto('/rest/v1/rpc/p_muitas_ate?p_n=3&select=n', { headers: { prefer: `count=${count}` } });
    expect(r.headers.get('content-range')).toBe(intervalo);
  });

  it('count=exact on a set of scalars', async () => {
    const r = await bruto('/rest/v1/rpc/p_numeros?p_ate=3', { headers: { prefer: 'count=exact' } });
    expect(r.headers.get('content-range')).toBe('0-2/3');
  });
});

describe('still refused, never a different answer', () => {
  it.each([
    ['aggregates while they are off', 'p_livros?select=count()', 400, 'PGRST123'],
    ['a column aggregate', 'p_livros?select=preco.sum()', 400, 'PGRST123'],
    ['an aggregate inside an embed', 'p_autores?select=nome,p_livros!autor_id(preco.sum())', 400, 'PGRST123'],
  ])('%s', async (_caso, caminho, status, code) => {
    const r = await bruto(`/rest/v1/${caminho}`);
    expect(r.status).toBe(status);
    expect((await r.json()).code).toBe(code);
  });

  it('a schema that is not exposed: 406 PGRST106 naming the exposed ones', async () => {
    const r = await bruto('/rest/v1/p_livros?select=id', { headers: { 'accept-profile': 'auth' } });
    expect(r.status).toBe(406);
    expect(await r.json()).toEqual({
      code: 'PGRST106',
      message: 'The schema must be one of the following: public, p_outro',
      details: null,
      hint: null,
    });
  });
});

describe('schemas other than public', () => {
  it('Accept-Profile reads and Content-Profile writes the other schema; public stays the default', async () => {
    const outro = cliente().schema('p_outro');
    const escrito = await outro.from('p_autores').insert({ nome: `Outro ${tag}` }).select('nome').single();
    expect([escrito.error, escrito.data]).toEqual([null, { nome: `Outro ${tag}` }]);
    const lidos = await outro.from('p_autores').select('nome').order('id');
    expect(lidos.data).toEqual([{ nome: 'de outro esquema' }, { nome: `Outro ${tag}` }]);
    const publico = await anon.from('p_autores').select('nome').eq('nome', `Outro ${tag}`);
    expect(publico.data).toEqual([]);
  });
});

describe('spread embeds', () => {
  const semTag = (v: unknown) => JSON.parse(JSON.stringify(v).replaceAll(` ${tag}`, ''));
  const consulta = (select: string) => anon.from('p_livros').select(select).in('id', ids()).order('id');
  type Consulta = ReturnType<typeof consulta>;
  const nada = (q: Consulta) => q;
  it.each<[string, string, unknown[], (q: Consulta) => Consulta]>([
    ['to-one: the columns join the row, null without a relation', 'titulo,...p_autores!autor_id(nome,autor:id)', [
      { titulo: 'Vidro', nome: 'Zélia', autor: expect.any(Number) },
      { titulo: 'Placa', nome: 'Abel', autor: expect.any(Number) },
      { titulo: 'Botão', nome: null, autor: null },
    ], nada],
    ['one-to-one with a JSON path and an alias', 'titulo,...p_fichas(cor:dados->>cor,n:dados->n)', [
      { titulo: 'Vidro', cor: 'azul', n: 2 }, { titulo: 'Placa', cor: 'verde', n: 10 }, { titulo: 'Botão', cor: null, n: null },
    ], nada],
    ['nested, and inside an embed', 'titulo,...p_fichas(ficha:id,...p_livros(p:titulo)),r:p_reservas(periodo,...p_livros(livro:titulo))', [
      { titulo: 'Vidro', ficha: expect.any(Number), p: 'Vidro', r: [{ periodo: '[1,5)', livro: 'Vidro' }] },
      { titulo: 'Placa', ficha: expect.any(Number), p: 'Placa', r: [{ periodo: '[5,10)', livro: 'Placa' }] },
      { titulo: 'Botão', ficha: null, p: null, r: [{ periodo: '[20,30)', livro: 'Botão' }] },
    ], nada],
    ['to-many: each column an array, in the embed order and limit, [] without rows', 'titulo,...p_temas(temas:nome,tema_ids:id)', [
      { titulo: 'Vidro', temas: ['Água'], tema_ids: [expect.any(Number)] },
      { titulo: 'Placa', temas: ['Água'], tema_ids: [expect.any(Number)] },
      { titulo: 'Botão', temas: [], tema_ids: [] },
    ], (q) => q.order('id', { referencedTable: 'p_temas', ascending: false }).limit(1, { referencedTable: 'p_temas' })],
    ['to-many with *: every column an array', 'titulo,...p_reservas(*)', [
      { titulo: 'Vidro', id: [expect.any(Number)], livro_id: [expect.any(Number)], periodo: ['[1,5)'] },
      { titulo: 'Placa', id: [expect.any(Number)], livro_id: [expect.any(Number)], periodo: ['[5,10)'] },
      { titulo: 'Botão', id: [expect.any(Number)], livro_id: [expect.any(Number)], periodo: ['[20,30)'] },
    ], nada],
    ['!inner keeps the rows that have one', 'titulo,...p_temas!inner(temas:nome)', [
      { titulo: 'Vidro', temas: ['Tela', 'Água'] }, { titulo: 'Placa', temas: ['Água'] },
    ], (q) => q.order('id', { referencedTable: 'p_temas' })],
    ['functions of the row: one row, and a set', 'titulo,...p_autor_de(autor:nome),...p_reservas_de(periodo)', [
      { titulo: 'Vidro', autor: 'Zélia', periodo: ['[1,5)'] },
      { titulo: 'Placa', autor: 'Abel', periodo: ['[5,10)'] },
      { titulo: 'Botão', autor: null, periodo: ['[20,30)'] },
    ], nada],
  ])('%s', async (_caso, select, esperado, ajuste) => {
    const { data, error } = await ajuste(consulta(select));
    expect(error).toBeNull();
    expect(semTag(data)).toEqual(esperado);
  });

  it('a to-many relation inside a to-many spread adds its rows to the arrays', async () => {
    const { data, error } = await anon
      .from('p_autores')
      .select('nome,...p_livros!autor_id(titulo,...p_temas(tema:nome))')
      .like('nome', `%${tag}`)
      .order('id')
      .order('id', { referencedTable: 'p_livros.p_temas' });
    expect(error).toBeNull();
    expect(semTag(data)).toEqual([
      { nome: 'Zélia', titulo: ['Vidro', 'Vidro'], tema: ['Tela', 'Água'] },
      { nome: 'Abel', titulo: ['Placa'], tema: ['Água'] },
    ]);
  });

  it('nulls=stripped leaves nulls out of the arrays and the absent to-one columns out of the row', async () => {
    const caminho = `/rest/v1/p_livros?select=titulo,...p_autores!autor_id(autor:nome),...p_reservas(periodo,...p_livros(a:autor_id))&id=in.(${ids()})&order=id`;
    const r = await bruto(caminho, { headers: { accept: 'application/vnd.pgrst.array+json;nulls=stripped' } });
    expect(r.status).toBe(200);
    expect(semTag(await r.json())).toEqual([
      { titulo: 'Vidro', autor: 'Zélia', periodo: ['[1,5)'], a: [expect.any(Number)] },
      { titulo: 'Placa', autor: 'Abel', periodo: ['[5,10)'], a: [expect.any(Number)] },
      { titulo: 'Botão', periodo: ['[20,30)'], a: [] },
    ]);
  });

  it.each([
    ['two relationships and no hint', 'p_livros?select=id,...p_autores(nome)', 300, 'PGRST201'],
    ['no columns in parentheses', 'p_livros?select=id,...p_autores!autor_id', 400, 'PGRST100'],
    ['an alias on the spread', 'p_livros?select=id,a:...p_autores!autor_id(nome)', 400, 'PGRST100'],
    ['a fourth dot', 'p_livros?select=id,....p_autores!autor_id(nome)', 400, 'PGRST100'],
    ['an aggregate inside, while they are off', 'p_livros?select=id,...p_reservas(id.count())', 400, 'PGRST123'],
    ['ordering by a to-many spread', 'p_livros?select=id,...p_temas(nome)&order=p_temas(nome)', 400, 'PGRST118'],
  ])('refused: %s', async (_caso, caminho, status, code) => {
    const r = await bruto(`/rest/v1/${caminho}`);
    expect([r.status, (await r.json()).code]).toEqual([status, code]);
  });
});
