import { beforeAll, describe, expect, it } from 'vitest';
import { randomUUID } from 'node:crypto';
import { bruto, cliente, esperar, obter, psql, url, usuarioNovo } from './helpers';

const anon = cliente();
const tag = randomUUID().slice(0, 8);
let autores: { id: number; nome: string }[] = [];
let livros: { id: number; titulo: string }[] = [];
const ids = () => livros.map((l) => l.id);
const autor = (i: number) => obter(autores[i], `author ${i} from the fixture`);
const livro = (i: number) => obter(livros[i], `book ${i} from the fixture`);

beforeAll(async () => {
  const a = await anon.from('p_autores').insert([{ nome: `Ana ${tag}` }, { nome: `Bruno ${tag}` }]).select('id, nome');
  if (a.error) throw new Error(a.error.message);
  autores = a.data!;
  const ana = autor(0);
  const bruno = autor(1);
  const l = await anon
    .from('p_livros')
    .insert([
      { titulo: `Tela quebrada ${tag}`, autor_id: ana.id, revisor_id: bruno.id, preco: 10.5, descricao: 'tela quebrada, vidro' },
      { titulo: `Bateria ${tag}`, autor_id: ana.id, revisor_id: null, preco: 100, descricao: null },
      { titulo: `Conector, USB (C) ${tag}`, autor_id: bruno.id, revisor_id: ana.id, preco: 55.25, descricao: 'a,b' },
    ])
    .select('id, titulo');
  if (l.error) throw new Error(l.error.message);
  livros = l.data!;
  await anon.from('p_livros').insert({ titulo: `Garantia ${tag}`, autor_id: ana.id, origem_id: livro(0).id });
  const caps = livros.flatMap((x, i) => [1, 2, 3].map((n) => ({ livro_id: x.id, numero: n, titulo: `cap ${i}.${n}` })));
  await anon.from('p_capitulos').insert(caps);
});

const titulos = (data: unknown) => ((data ?? []) as { titulo: string }[]).map((r) => r.titulo.replace(` ${tag}`, '')).sort();

describe('filters', () => {
  const base = () => anon.from('p_livros').select('titulo').ilike('titulo', `%${tag}`);
  it.each([
    ['eq', () => base().eq('preco', 100), ['Bateria']],
    ['neq leaves NULLs out', () => base().neq('descricao', 'a,b'), ['Tela quebrada']],
    ['gt / lte', () => base().gt('preco', 10.5).lte('preco', 100), ['Bateria', 'Conector, USB (C)']],
    ['gte / lt on decimals', () => base().gte('preco', 10.5).lt('preco', 55.25), ['Tela quebrada']],
    ['ilike with a space (+ in the query string)', () => base().ilike('descricao', '%tela quebrada%'), ['Tela quebrada']],
    ['like with *', () => base().like('titulo', 'Bat*'), ['Bateria']],
    ['is null', () => base().is('descricao', null), ['Bateria', 'Garantia']],
    ['not is null', () => base().not('revisor_id', 'is', null), ['Conector, USB (C)', 'Tela quebrada']],
    ['in with quoted commas, quotes and parentheses', () => base().in('titulo', [`Conector, USB (C) ${tag}`, `Bateria ${tag}`]), ['Bateria', 'Conector, USB (C)']],
    ['in empty list matches nothing', () => base().in('titulo', []), []],
    ['not in', () => base().not('titulo', 'in', `(Bateria ${tag})`).not('origem_id', 'is', null), ['Garantia']],
    ['or with a nested and', () => base().or(`preco.eq.100,and(preco.gt.50,descricao.eq."a,b")`), ['Bateria', 'Conector, USB (C)']],
    ['or with is.null and a timestamp', () => base().or('descricao.is.null,criado_em.lt.2000-01-01T00:00:00+00:00'), ['Bateria', 'Garantia']],
    ['repeated key means AND', () => base().neq('preco', 100).in('preco', [100, 10.5]), ['Tela quebrada']],
    ['hostile value stays a value', () => base().eq('titulo', "x'; drop table p_livros; --"), []],
  ])('%s', async (_caso, query, esperado) => {
    const { data, error } = await query();
    expect(error).toBeNull();
    expect(titulos(data)).toEqual(esperado);
  });
});

describe('order, limit and count', () => {
  it('orders desc with nulls first, pages with range and counts exactly', async () => {
    const { data, error, count } = await anon
      .from('p_livros')
      .select('titulo, descricao', { count: 'exact' })
      .in('id', ids())
      .order('descricao', { ascending: false, nullsFirst: true })
      .range(1, 2);
    expect(error).toBeNull();
    expect(count).toBe(3);
    expect((data as { titulo: string }[]).map((r) => r.titulo)).toEqual([`Tela quebrada ${tag}`, `Conector, USB (C) ${tag}`]);
  });

  it('HEAD with count: exact returns only the count', async () => {
    const { data, count, error, status } = await anon.from('p_livros').select('*', { count: 'exact', head: true }).in('id', ids());
    expect(error).toBeNull();
    expect(status).toBe(200);
    expect(data).toBeNull();
    expect(count).toBe(3);
  });

  it('numbers come out as JSON numbers, aliases and casts apply', async () => {
    const { data } = await anon.from('p_livros').select('nome:titulo, preco, id_texto:id::text').eq('id', livro(0).id).single();
    expect(data).toEqual({ nome: `Tela quebrada ${tag}`, preco: 10.5, id_texto: String(livro(0).id) });
  });
});

describe('embedding', () => {
  it('embeds many-to-one as an object and one-to-many as an ordered, limited array', async () => {
    const { data, error } = await anon
      .from('p_livros')
      .select('titulo, autor:p_autores!autor_id(nome), capitulos:p_capitulos(numero, titulo)')
      .eq('id', livro(0).id)
      .order('numero', { referencedTable: 'capitulos', ascending: false })
      .limit(2, { referencedTable: 'capitulos' })
      .single();
    expect(error).toBeNull();
    expect(data).toEqual({
      titulo: `Tela quebrada ${tag}`,
      autor: { nome: `Ana ${tag}` },
      capitulos: [{ numero: 3, titulo: 'cap 0.3' }, { numero: 2, titulo: 'cap 0.2' }],
    });
  });

  it('embeds by constraint name, nests, and gives null / [] when nothing is related', async () => {
    const { data } = await anon
      .from('p_livros')
      .select('id, revisor:p_autores!p_livros_revisor_id_fkey(nome, livros:p_livros!autor_id(titulo)), capitulos:p_capitulos(id)')
      .eq('id', livro(1).id)
      .single();
    expect(data).toMatchObject({ revisor: null });
    const nested = await anon
      .from('p_livros')
      .select('revisor:p_autores!p_livros_revisor_id_fkey(nome, livros:p_livros!autor_id(titulo))')
      .eq('id', livro(0).id)
      .single();
    // A to-one embed arrives as an object; the untyped client declares it an array.
    const revisor: unknown = obter(nested.data, 'nested row').revisor;
    expect(titulos((revisor as { livros: unknown }).livros)).toEqual(['Conector, USB (C)']);
  });

  it('self-reference: the FK column gives the parent, the table name the children', async () => {
    const { data, error } = await anon
      .from('p_livros')
      .select('titulo, origem:origem_id(id, titulo), retornos:p_livros(titulo)')
      .ilike('titulo', `%${tag}`)
      .in('titulo', [`Garantia ${tag}`, `Tela quebrada ${tag}`])
      .order('titulo');
    expect(error).toBeNull();
    expect(data).toEqual([
      { titulo: `Garantia ${tag}`, origem: { id: livro(0).id, titulo: `Tela quebrada ${tag}` }, retornos: [] },
      { titulo: `Tela quebrada ${tag}`, origem: null, retornos: [{ titulo: `Garantia ${tag}` }] },
    ]);
  });

  it('filters on an embed restrict the embedded rows; !inner restricts the parents', async () => {
    const plain = await anon.from('p_livros').select('id, capitulos:p_capitulos(numero)').in('id', ids()).eq('capitulos.numero', 2).order('id');
    expect((plain.data as { capitulos: unknown[] }[]).map((r) => r.capitulos)).toEqual([[{ numero: 2 }], [{ numero: 2 }], [{ numero: 2 }]]);
    const inner = await anon.from('p_livros').select('id, p_autores!autor_id!inner(nome)').in('id', ids()).eq('p_autores.nome', `Bruno ${tag}`);
    expect(inner.error).toBeNull();
    expect((inner.data as { id: number }[]).map((r) => r.id)).toEqual([livro(2).id]);
  });

  it.each([
    ['ambiguous relationship', 'id, p_autores(nome)', 300, 'PGRST201'],
    ['unknown relationship', 'id, editoras(nome)', 400, 'PGRST200'],
    ['unknown column', 'id, nao_existe', 400, '42703'],
    ['quote and semicolon in a column name', 'id,"a;b\\"c"', 400, '42703'],
  ])('%s', async (_caso, select, status, code) => {
    const r = await anon.from('p_livros').select(select).limit(1);
    expect(r.status).toBe(status);
    expect(r.error).toMatchObject({ code });
  });

  it('names the PostgREST texts for a missing relationship and an ambiguous one', async () => {
    const unknown = await anon.from('p_livros').select('id, editoras(nome)');
    expect(unknown.error?.message).toBe("Could not find a relationship between 'p_livros' and 'editoras' in the schema cache");
    const amb = await anon.from('p_livros').select('id, p_autores(nome)');
    expect(amb.error?.details).toHaveLength(2);
    expect(amb.error?.message).toBe("Could not embed because more than one relationship was found for 'p_livros' and 'p_autores'");
    const notEmbedded = await anon.from('p_livros').select('id').eq('capitulos.numero', 1);
    expect(notEmbedded.error).toMatchObject({ code: 'PGRST108' });
  });
});

describe('single and maybeSingle', () => {
  it.each([
    ['single, 1 row', 'single', [livros[0]?.id], null, 200],
    ['single, 0 rows', 'single', [-1], 'PGRST116', 406],
    ['single, 2 rows', 'single', 'two', 'PGRST116', 406],
    ['maybeSingle, 0 rows', 'maybeSingle', [-1], null, 200],
    ['maybeSingle, 2 rows', 'maybeSingle', 'two', 'PGRST116', 406],
  ] as const)('%s', async (_caso, how, which, code, status) => {
    const list = which === 'two' ? ids().slice(0, 2) : which[0] === undefined ? [livro(0).id] : (which as readonly number[]);
    const q = anon.from('p_livros').select('id').in('id', list as number[]);
    const r = how === 'single' ? await q.single() : await q.maybeSingle();
    expect(r.status).toBe(status);
    expect(r.error?.code ?? null).toBe(code);
    if (how === 'single' && code) expect(r.error?.message).toBe('Cannot coerce the result to a single JSON object');
  });
});

describe('writes', () => {
  it('insert without select answers 201 and no data', async () => {
    const r = await anon.from('p_autores').insert({ nome: `Carla ${tag}` });
    expect(r).toMatchObject({ status: 201, data: null, error: null });
  });

  it('array insert gives NULL for a missing key, unless missing=default', async () => {
    const plain = await anon
      .from('p_livros')
      .insert([{ titulo: `Sem preço ${tag}` }, { titulo: `Com preço ${tag}`, preco: 3 }])
      .select('titulo, preco');
    expect(plain.data).toEqual([{ titulo: `Sem preço ${tag}`, preco: null }, { titulo: `Com preço ${tag}`, preco: 3 }]);
    const def = await anon
      .from('p_livros')
      .insert([{ titulo: `Padrão ${tag}` }, { titulo: `Dado ${tag}`, preco: 4 }], { defaultToNull: false })
      .select('titulo, preco');
    expect(def.error).toBeNull();
    expect(def.data).toEqual(expect.arrayContaining([{ titulo: `Padrão ${tag}`, preco: 9.9 }, { titulo: `Dado ${tag}`, preco: 4 }]));
  });

  it('insert().select().single() returns the object with embeds', async () => {
    const r = await anon
      .from('p_livros')
      .insert({ titulo: `Novo ${tag}`, autor_id: autor(0).id })
      .select('id, titulo, autor:p_autores!autor_id(nome)')
      .single();
    expect(r.status).toBe(201);
    expect(r.data).toMatchObject({ titulo: `Novo ${tag}`, autor: { nome: `Ana ${tag}` } });
  });

  it('update returns the changed ids, [] when nothing matched; delete answers 204', async () => {
    const { data: novo } = await anon.from('p_autores').insert({ nome: `Davi ${tag}` }).select('id').single();
    const upd = await anon.from('p_autores').update({ nome: `Davi Souza ${tag}` }).eq('id', novo!.id).select('id');
    expect(upd).toMatchObject({ status: 200, data: [{ id: novo!.id }] });
    const none = await anon.from('p_autores').update({ nome: 'ninguém' }).eq('id', -5).select('id');
    expect(none).toMatchObject({ status: 200, data: [] });
    const silent = await anon.from('p_autores').update({ nome: `Davi S. ${tag}` }).eq('id', novo!.id);
    expect(silent).toMatchObject({ status: 204, data: null, error: null });
    const del = await anon.from('p_autores').delete().eq('id', novo!.id);
    expect(del).toMatchObject({ status: 204, data: null, error: null });
    expect((await anon.from('p_autores').select('id').eq('id', novo!.id)).data).toEqual([]);
  });

  it('update with single() on 2 rows fails with 406 and changes nothing', async () => {
    const r = await anon.from('p_livros').update({ descricao: 'mudou' }).in('id', ids().slice(0, 2)).select('id').single();
    expect(r.status).toBe(406);
    const after = await anon.from('p_livros').select('descricao').in('id', ids().slice(0, 2));
    expect((after.data as { descricao: string }[]).map((x) => x.descricao)).not.toContain('mudou');
  });

  it('upsert merges on the conflict column', async () => {
    const nome = `Elisa ${tag}`;
    await anon.from('p_autores').insert({ nome });
    const r = await anon.from('p_autores').upsert({ nome }, { onConflict: 'nome' }).select('nome');
    expect(r.error).toBeNull();
    expect(r.data).toEqual([{ nome }]);
    expect((await anon.from('p_autores').select('id').eq('nome', nome)).data).toHaveLength(1);
  });

  it('upsert answers 201 when it inserts and 200 when it only updates; write ranges as PostgREST gives them', async () => {
    const [a, b, c] = [`Fábio ${tag}`, `Gil ${tag}`, `Hugo ${tag}`] as const;
    const escrever = (metodo: string, caminho: string, prefer: string, corpo?: unknown) =>
      bruto(`/rest/v1/p_autores${caminho}`, {
        method: metodo,
        headers: { 'Content-Type': 'application/json', Prefer: prefer },
        body: corpo === undefined ? undefined : JSON.stringify(corpo),
      });
    const mescla = 'resolution=merge-duplicates';
    const q = encodeURIComponent;
    const casos: [string, () => Promise<Response>, number, string, string | null][] = [
      ['upsert that inserts', () => escrever('POST', '?on_conflict=nome&select=nome', `${mescla},return=representation`, [{ nome: a }]), 201, '*/*', `[{"nome":"${a}"}]`],
      ['upsert that only updates', () => escrever('POST', '?on_conflict=nome&select=nome', `${mescla},return=representation`, [{ nome: a }]), 200, '*/*', `[{"nome":"${a}"}]`],
      ['the same, no body asked', () => escrever('POST', '?on_conflict=nome', `${mescla},return=minimal`, [{ nome: a }]), 200, '*/*', ''],
      ['upsert of a new and an old row', () => escrever('POST', '?on_conflict=nome', `${mescla},count=exact`, [{ nome: a }, { nome: b }]), 201, '*/2', ''],
      ['plain insert', () => escrever('POST', '', 'return=minimal', { nome: c }), 201, '*/*', ''],
      ['update', () => escrever('PATCH', `?nome=eq.${q(a)}`, 'return=minimal', { nome: `${a}!` }), 204, '0-0/*', null],
      ['update counted', () => escrever('PATCH', `?nome=eq.${q(c)}`, 'count=exact', { nome: c }), 204, '0-0/1', null],
      ['update of nothing', () => escrever('PATCH', '?id=eq.-5', 'return=minimal', { nome: 'ninguém' }), 204, '*/*', null],
      ['delete counted', () => escrever('DELETE', `?nome=in.(${[`${a}!`, b, c].map((n) => q(`"${n}"`)).join(',')})`, 'count=exact'), 204, '*/3', null],
    ];
    for (const [caso, pedir, status, faixa, corpo] of casos) {
      const r = await pedir();
      expect([caso, r.status, r.headers.get('content-range')]).toEqual([caso, status, faixa]);
      if (corpo !== null) expect([caso, await r.text()]).toEqual([caso, corpo]);
    }
  });

  it.each([
    ['unique violation', () => anon.from('p_autores').insert({ nome: autor(0).nome }), 409, '23505'],
    ['foreign key violation', () => anon.from('p_capitulos').insert({ livro_id: -1, numero: 1 }), 409, '23503'],
    ['not null', () => anon.from('p_autores').insert({ nome: null }), 400, '23502'],
    ['bad literal', () => anon.from('p_livros').select('id').eq('preco', 'abc'), 400, '22P02'],
    ['unknown payload column', () => anon.from('p_autores').insert({ nome: 'x', foo: 1 }), 400, 'PGRST204'],
    ['unknown table', () => anon.from('p_autorez').select('*'), 404, 'PGRST205'],
  ])('%s', async (_caso, call, status, code) => {
    const r = await call();
    expect(r.status).toBe(status);
    expect(r.error).toMatchObject({ code });
  });

  it('PostgREST texts for unique violation and unknown names', async () => {
    const dup = await anon.from('p_autores').insert({ nome: autor(0).nome });
    expect(dup.error).toEqual({
      code: '23505',
      details: `Key (nome)=(${autor(0).nome}) already exists.`,
      hint: null,
      message: 'duplicate key value violates unique constraint "p_autores_nome_key"',
    });
    const col = await anon.from('p_autores').insert({ nome: 'x', foo: 1 });
    expect(col.error?.message).toBe("Could not find the 'foo' column of 'p_autores' in the schema cache");
    const tab = await anon.from('p_autorez').select('*');
    expect(tab.error).toMatchObject({
      message: "Could not find the table 'public.p_autorez' in the schema cache",
      hint: "Perhaps you meant the table 'public.p_autores'",
    });
  });
});

describe('row security', () => {
  it('refuses an insert as anon with 401 and as a user with 403', async () => {
    const asAnon = await anon.from('p_notas').insert({ texto: 'oi' });
    expect(asAnon.status).toBe(401);
    expect(asAnon.error).toMatchObject({ code: '42501', message: 'new row violates row-level security policy for table "p_notas"' });
    const { c } = await usuarioNovo();
    const other = await c.from('p_notas').insert({ texto: 'oi', dono: '00000000-0000-0000-0000-000000000000' });
    expect(other.status).toBe(403);
    expect(other.error?.code).toBe('42501');
    const own = await c.from('p_notas').insert({ texto: 'minha' }).select('texto').single();
    expect(own.data).toEqual({ texto: 'minha' });
  });

  it("a user sees only their rows and an update of another's row changes nothing", async () => {
    const a = await usuarioNovo();
    const b = await usuarioNovo();
    const { data: nota } = await a.c.from('p_notas').insert({ texto: 'de A' }).select('id').single();
    expect((await b.c.from('p_notas').select('id').eq('id', nota!.id)).data).toEqual([]);
    const upd = await b.c.from('p_notas').update({ texto: 'de B' }).eq('id', nota!.id).select('id');
    expect(upd).toMatchObject({ status: 200, data: [] });
    expect((await a.c.from('p_notas').select('texto').eq('id', nota!.id).single()).data).toEqual({ texto: 'de A' });
  });

  it('check constraint violation keeps the database text', async () => {
    const { c } = await usuarioNovo();
    const r = await c.from('p_notas').insert({ texto: 'x'.repeat(200) });
    expect(r.status).toBe(400);
    expect(r.error?.code).toBe('23514');
  });
});

describe('gateway and tokens', () => {
  it.each([
    ['no key', {}, 401, 'No API key found in request'],
    ['unknown key', { apikey: 'sb_publishable_outra_chave_qualquer_0000000000' }, 401, 'Invalid API key'],
    ['garbage bearer', { authorization: 'Bearer abc.def.ghi' }, 401, 'JWSError JWSInvalidSignature'],
    ['bad schema', { 'accept-profile': 'auth' }, 406, 'The schema must be one of the following: public, p_outro'],
  ])('%s', async (_caso, headers, status, message) => {
    const h = new Headers(headers as Record<string, string>);
    const init = { headers: h };
    const r = 'apikey' in headers || Object.keys(headers).length > 0 ? await bruto('/rest/v1/p_autores?select=id', init) : await fetch(`${url()}/rest/v1/p_autores`);
    expect(r.status).toBe(status);
    expect((await r.json()).message).toBe(message);
  });

  it('an unknown path answers a JSON 404, never an empty one', async () => {
    const r = await bruto('/rest/v1/a/b');
    expect(r.status).toBe(404);
    expect(await r.json()).toHaveProperty('message');
  });
});

describe('max rows, as hosted projects cap them', () => {
  it('returns at most 1,000 rows per read while the count stays true, and the next page has the rest', async () => {
    const c = cliente();
    const primeira = await c.from('p_muitas').select('id', { count: 'exact' }).order('id');
    expect(primeira.error).toBeNull();
    expect(primeira.data).toHaveLength(1000);
    expect(primeira.count).toBe(1005);
    const resto = await c.from('p_muitas').select('id').order('id').range(1000, 1999);
    expect(resto.data).toHaveLength(5);
    const poucas = await c.from('p_muitas').select('id').limit(10);
    expect(poucas.data).toHaveLength(10);
  });
});

describe('schema changes', () => {
  it("sees a new table after NOTIFY pgrst, 'reload schema', without a restart", async () => {
    const nome = `p_nova_${tag}`;
    psql('main', `create table public.${nome} (id int primary key); grant select on public.${nome} to anon; insert into public.${nome} values (7)`);
    expect((await bruto(`/rest/v1/${nome}?select=id`)).status).toBe(404);
    psql('main', "notify pgrst, 'reload schema'");
    const corpo = await esperar(async () => {
      const x = await bruto(`/rest/v1/${nome}?select=id`);
      return x.status === 200 ? await x.json() : null;
    });
    expect(corpo).toEqual([{ id: 7 }]);
  });
});

describe('Prefer: tx, handling and max-affected', () => {
  const nome = (s: string) => `pref ${tag} ${s}`;
  const existe = (s: string) => psql('main', `select count(*) from public.p_autores where nome = '${nome(s)}'`);

  it('tx=rollback answers with the rows and keeps nothing; tx=commit keeps them', async () => {
    const r = await bruto('/rest/v1/p_autores', {
      method: 'POST',
      headers: { 'content-type': 'application/json', prefer: 'return=representation, tx=rollback' },
      body: JSON.stringify({ nome: nome('desfeito') }),
    });
    expect(r.status).toBe(201);
    expect(await r.json()).toMatchObject([{ nome: nome('desfeito') }]);
    expect(r.headers.get('preference-applied')).toContain('tx=rollback');
    expect(existe('desfeito')).toBe('0');
    const c = await bruto('/rest/v1/p_autores', { method: 'POST', headers: { 'content-type': 'application/json', prefer: 'tx=commit' }, body: JSON.stringify({ nome: nome('feito') }) });
    expect(c.status).toBe(201);
    expect(existe('feito')).toBe('1');
  });

  it.each([
    ['an unknown preference with handling=strict', 'handling=strict, nao-existe=1', 400, 'PGRST122'],
    ['an unknown preference without it (ignored)', 'nao-existe=1', 204, null],
    ['more rows than max-affected with handling=strict', 'handling=strict, max-affected=1', 400, 'PGRST124'],
    ['max-affected without handling=strict (ignored)', 'max-affected=1', 204, null],
  ])('%s', async (_caso, prefer, status, code) => {
    const titulo = nome(prefer);
    psql('main', `insert into public.p_livros (titulo) values ('${titulo}'), ('${titulo}')`);
    const r = await bruto(`/rest/v1/p_livros?titulo=eq.${encodeURIComponent(titulo)}`, {
      method: 'PATCH',
      headers: { 'content-type': 'application/json', prefer },
      body: JSON.stringify({ descricao: 'mudou' }),
    });
    expect(r.status).toBe(status);
    if (code) expect(await r.json()).toMatchObject({ code });
    const mudados = psql('main', `select count(*) from public.p_livros where titulo = '${titulo}' and descricao = 'mudou'`);
    expect(mudados).toBe(status === 204 ? '2' : '0');
  });

  it('max-affected refuses a delete of more rows and deletes nothing', async () => {
    psql('main', `insert into public.p_autores (nome) values ('${nome('x')}'), ('${nome('y')}') on conflict do nothing`);
    const r = await bruto(`/rest/v1/p_autores?nome=in.("${nome('x')}","${nome('y')}")`, {
      method: 'DELETE',
      headers: { prefer: 'handling=strict, max-affected=1' },
    });
    expect(r.status).toBe(400);
    expect(await r.json()).toMatchObject({ code: 'PGRST124', details: 'The query affects 2 rows' });
    expect(existe('x')).toBe('1');
  });
});

describe('Accept', () => {
  it('answers CSV, strips nulls when asked, and refuses a type it cannot give with 406', async () => {
    const csv = await cliente().from('p_muitas').select('id,n').order('id').limit(2).csv();
    expect(csv.error).toBeNull();
    expect(csv.data).toBe('id,n\n1,1\n2,2');
    psql('main', `insert into public.p_livros (titulo, descricao) values ('nulos ${tag}', null)`);
    const r = await bruto(`/rest/v1/p_livros?select=titulo,descricao&titulo=eq.nulos%20${tag}`, {
      headers: { accept: 'application/vnd.pgrst.array+json;nulls=stripped' },
    });
    expect(await r.json()).toEqual([{ titulo: `nulos ${tag}` }]);
    const html = await bruto('/rest/v1/p_muitas?select=id&limit=1', { headers: { accept: 'text/html' } });
    expect(html.status).toBe(406);
    expect(await html.json()).toMatchObject({ code: 'PGRST107' });
  });
});
