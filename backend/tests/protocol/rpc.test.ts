import { describe, expect, it } from 'vitest';
import { bruto, cliente, usuarioNovo } from './helpers';

const anon = cliente();

describe('function results shaped as PostgREST shapes them', () => {
  it.each([
    ['scalar with a default omitted', 'p_soma', { a: 5 }, 200, 15],
    ['scalar with every argument', 'p_soma', { a: 5, b: 1 }, 200, 6],
    ['text', 'p_eco', { p_texto: 'olá, "mundo"' }, 200, 'olá, "mundo"'],
    ['null scalar', 'p_eco', { p_texto: null }, 200, null],
    ['jsonb', 'p_documento', { p_dados: { a: [1, { b: null }] } }, 200, { recebido: { a: [1, { b: null }] }, lista: [1, 2.5, 'três'] }],
    ['array argument', 'p_tags', { p_tags: ['a', 'b,c', 'd'] }, 200, 3],
    ['set of scalars', 'p_numeros', { p_ate: 3 }, 200, [1, 2, 3]],
    ['empty set', 'p_numeros', { p_ate: 0 }, 200, []],
    ['void', 'p_nada', {}, 204, null],
    ['the overload whose names the arguments give', 'p_dobro', { x: 2, vezes: 3 }, 200, 6],
  ])('%s', async (_caso, fn, args, status, data) => {
    const r = await anon.rpc(fn, args);
    expect(r.error).toBeNull();
    expect(r.status).toBe(status);
    expect(r.data).toEqual(data);
  });

  it('a row-returning function gives rows, with filters, order and limit from the query string', async () => {
    const { data: autor } = await anon.from('p_autores').insert({ nome: `Rpc ${Date.now()}` }).select('id').single();
    await anon.from('p_livros').insert([1, 2, 3].map((n) => ({ titulo: `R${n}`, autor_id: autor!.id, preco: n })));
    const r = await anon.rpc('p_livros_de', { p_autor: autor!.id }).gte('preco', 2).order('preco', { ascending: false }).limit(1);
    expect(r.error).toBeNull();
    expect(r.data).toMatchObject([{ titulo: 'R3', preco: 3 }]);
    const one = await anon.rpc('p_livros_de', { p_autor: autor!.id }).select('titulo').eq('titulo', 'R1').single();
    expect(one.data).toEqual({ titulo: 'R1' });
    // Rows of a table's type embed through that table's relationships.
    const embutido = await anon.rpc('p_livros_de', { p_autor: autor!.id }).select('titulo, autor:p_autores!autor_id(nome)').eq('titulo', 'R2');
    expect(embutido.error).toBeNull();
    expect(embutido.data).toEqual([{ titulo: 'R2', autor: { nome: expect.stringMatching(/^Rpc /) } }]);
    const semRelacao = await anon.rpc('p_livros_de', { p_autor: autor!.id }).select('titulo, p_numeros(*)');
    expect([semRelacao.status, semRelacao.error?.code]).toEqual([400, 'PGRST200']);
    const get = await anon.rpc('p_soma', { a: 1, b: 2 }, { get: true });
    expect(get.data).toBe(3);
  });

  it('the whole body is the argument of a single unnamed JSON parameter, or of a named one with params=single-object', async () => {
    const corpo = { a: 1, lista: ['x', null] };
    const sem = await anon.rpc('p_corpo', corpo);
    expect([sem.status, sem.data]).toEqual([200, corpo]);
    const pedir = (prefer?: string) =>
      bruto('/rest/v1/rpc/p_inteiro', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', ...(prefer ? { Prefer: prefer } : {}) },
        body: JSON.stringify({ x: 1 }),
      });
    const pedido = await pedir('params=single-object');
    expect([pedido.status, await pedido.json()]).toEqual([200, { x: 1 }]);
    const semPedir = await pedir();
    expect([semPedir.status, (await semPedir.json()).code]).toEqual([404, 'PGRST202']);
  });

  it('a single composite row comes back as an object', async () => {
    const r = await anon.rpc('p_primeiro_livro');
    expect(r.error).toBeNull();
    expect(r.data === null || typeof (r.data as { titulo: string }).titulo === 'string').toBe(true);
  });

  it('runs as the caller with the claims and request settings PostgREST sets', async () => {
    const { c, user } = await usuarioNovo();
    const r = await c.rpc('p_quem');
    expect(r.data).toEqual({ role: 'authenticated', sub: user.id, method: 'POST', path: '/rest/v1/rpc/p_quem' });
    expect((await anon.rpc('p_quem')).data).toMatchObject({ role: 'anon', sub: null });
  });
});

describe('function errors', () => {
  it('a GET runs read-only: a function that writes fails with 405', async () => {
    const r = await anon.rpc('p_escreve', {}, { get: true });
    expect(r.status).toBe(405);
    expect(r.error).toMatchObject({ code: '25006', message: 'cannot execute INSERT in a read-only transaction' });
    expect((await anon.rpc('p_escreve')).status).toBe(200);
  });

  it('a raised exception is 400 P0001 with its detail and hint', async () => {
    const r = await anon.rpc('p_falha', { p_msg: 'Estoque insuficiente' });
    expect(r.status).toBe(400);
    expect(r.error).toEqual({ code: 'P0001', message: 'Estoque insuficiente', details: 'detalhe do erro', hint: 'dica do erro' });
  });

  it.each([
    ['unknown function', 'p_nao_existe', {}, 404, 'PGRST202', 'Could not find the function public.p_nao_existe() in the schema cache'],
    ['unknown argument', 'p_soma', { a: 1, z: 2 }, 404, 'PGRST202', 'Could not find the function public.p_soma(a, z) in the schema cache'],
    ['missing argument', 'p_soma', { b: 1 }, 404, 'PGRST202', 'Could not find the function public.p_soma(b) in the schema cache'],
    ['bad literal', 'p_soma', { a: 'x' }, 400, '22P02', 'invalid input syntax for type integer: "x"'],
    ['overloads the names cannot tell apart', 'p_dobro', { x: 2 }, 300, 'PGRST203',
      'Could not choose the best candidate function between: public.p_dobro(x => integer), public.p_dobro(x => text)'],
  ])('%s', async (_caso, fn, args, status, code, message) => {
    const r = await anon.rpc(fn, args);
    expect(r.status).toBe(status);
    expect(r.error?.code).toBe(code);
    if (code === 'PGRST202') expect(r.error?.details).toMatch(/^Searched for the function public\./);
    else expect(r.error?.message).toBe(message);
    if (code === 'PGRST202') expect(r.error?.message).toBe(message);
  });
});
