import { beforeAll, describe, expect, it } from 'vitest';
import { randomUUID } from 'node:crypto';
import { bruto, cliente } from './helpers';

// Embedding through views and self-references, as PostgREST answers them, on rows of their own (tagged).
const anon = cliente();
const tag = randomUUID().slice(0, 8);
const id = { zelia: 0, abel: 0, vidro: 0, placa: 0, tema: 0, raiz: 0, filha: 0 };

beforeAll(async () => {
  const a = await anon.from('p_autores').insert([{ nome: `Zélia ${tag}` }, { nome: `Abel ${tag}` }]).select('id').order('id');
  if (a.error) throw new Error(a.error.message);
  [id.zelia, id.abel] = a.data.map((r) => r.id);
  const l = await anon
    .from('p_livros')
    .insert([
      { titulo: `Vidro ${tag}`, autor_id: id.zelia, revisor_id: id.abel, preco: 80 },
      { titulo: `Placa ${tag}`, autor_id: id.abel, preco: 20 },
    ])
    .select('id')
    .order('id');
  if (l.error) throw new Error(l.error.message);
  [id.vidro, id.placa] = l.data.map((r) => r.id);
  const c = await anon.from('p_capitulos').insert({ livro_id: id.vidro, numero: 1 });
  if (c.error) throw new Error(c.error.message);
  const tema = await anon.from('p_temas').insert({ nome: `Tela ${tag}` }).select('id').single();
  if (tema.error) throw new Error(tema.error.message);
  id.tema = tema.data.id;
  const lt = await anon.from('p_livro_temas').insert({ livro_id: id.vidro, tema_id: id.tema });
  if (lt.error) throw new Error(lt.error.message);
  const raiz = await anon.from('p_pastas').insert({ nome: `Raiz ${tag}` }).select('id').single();
  if (raiz.error) throw new Error(raiz.error.message);
  id.raiz = raiz.data.id;
  const filha = await anon.from('p_pastas').insert({ nome: `Filha ${tag}`, pai_id: id.raiz }).select('id').single();
  if (filha.error) throw new Error(filha.error.message);
  id.filha = filha.data.id;
});

const semTag = (v: unknown) => JSON.parse(JSON.stringify(v).replaceAll(` ${tag}`, ''));
const livros = () => `in.(${id.vidro},${id.placa})`;
const autores = () => `in.(${id.zelia},${id.abel})`;
const pastas = () => `in.(${id.raiz},${id.filha})`;

describe('embedding through views', () => {
  it.each([
    ['view to table by a renamed key column', () => `p_obras?select=titulo,autor:p_autores!escritor(nome)&codigo=${livros()}&order=codigo`,
      [{ titulo: 'Vidro', autor: { nome: 'Zélia' } }, { titulo: 'Placa', autor: { nome: 'Abel' } }]],
    ['view to table by the constraint name', () => `p_obras?select=titulo,p_autores!p_livros_revisor_id_fkey(nome)&codigo=${livros()}&order=codigo`,
      [{ titulo: 'Vidro', p_autores: { nome: 'Abel' } }, { titulo: 'Placa', p_autores: null }]],
    ['a view showing one of two keys needs no hint', () => `p_livros_caros?select=titulo,p_autores(nome)&id=${livros()}`,
      [{ titulo: 'Vidro', p_autores: { nome: 'Zélia' } }]],
    ['a view of a view', () => `p_caros_resumo?select=nome_livro,p_autores(nome)&id=${livros()}`,
      [{ nome_livro: 'Vidro', p_autores: { nome: 'Zélia' } }]],
    ['table to view, to many', () => `p_autores?select=nome,p_obras!escritor(titulo)&id=${autores()}&order=id`,
      [{ nome: 'Zélia', p_obras: [{ titulo: 'Vidro' }] }, { nome: 'Abel', p_obras: [{ titulo: 'Placa' }] }]],
    ['view to view', () => `p_obras?select=titulo,p_escritores!escritor(nome)&codigo=${livros()}&order=codigo`,
      [{ titulo: 'Vidro', p_escritores: { nome: 'Zélia' } }, { titulo: 'Placa', p_escritores: { nome: 'Abel' } }]],
    ['a table keyed to the rows under the view', () => `p_capitulos?select=numero,p_obras(titulo)&livro_id=eq.${id.vidro}`,
      [{ numero: 1, p_obras: { titulo: 'Vidro' } }]],
    ['view to that table, to many', () => `p_obras?select=titulo,p_capitulos(numero)&codigo=${livros()}&order=codigo`,
      [{ titulo: 'Vidro', p_capitulos: [{ numero: 1 }] }, { titulo: 'Placa', p_capitulos: [] }]],
    ['many-to-many from a table to a view, through the junction', () => `p_temas?select=nome,p_obras(titulo)&id=eq.${id.tema}`,
      [{ nome: 'Tela', p_obras: [{ titulo: 'Vidro' }] }]],
    ['many-to-many from a view', () => `p_obras?select=titulo,p_temas(nome)&codigo=${livros()}&order=codigo`,
      [{ titulo: 'Vidro', p_temas: [{ nome: 'Tela' }] }, { titulo: 'Placa', p_temas: [] }]],
    ['!inner through a view', () => `p_autores?select=nome,p_livros_caros!inner(titulo)&id=${autores()}`,
      [{ nome: 'Zélia', p_livros_caros: [{ titulo: 'Vidro' }] }]],
  ])('%s', async (_caso, caminho, corpo) => {
    const r = await bruto(`/rest/v1/${caminho()}`);
    expect(r.status).toBe(200);
    expect(semTag(await r.json())).toEqual(corpo);
  });

  it('a key the view hides is no relationship: PGRST200', async () => {
    const r = await bruto('/rest/v1/p_livros_caros?select=titulo,p_autores!p_livros_revisor_id_fkey(nome)');
    expect([r.status, (await r.json()).code]).toEqual([400, 'PGRST200']);
  });

  it('two keys the view shows: 300 PGRST201 named from the view', async () => {
    const r = await bruto('/rest/v1/p_obras?select=titulo,p_autores(nome)');
    expect(r.status).toBe(300);
    expect(await r.json()).toEqual({
      code: 'PGRST201',
      message: "Could not embed because more than one relationship was found for 'p_obras' and 'p_autores'",
      details: [
        { cardinality: 'many-to-one', embedding: 'p_obras with p_autores', relationship: 'p_livros_autor_id_fkey using p_obras(escritor) and p_autores(id)' },
        { cardinality: 'many-to-one', embedding: 'p_obras with p_autores', relationship: 'p_livros_revisor_id_fkey using p_obras(revisor) and p_autores(id)' },
      ],
      hint: "Try changing 'p_autores' to one of the following: 'p_autores!p_livros_autor_id_fkey', 'p_autores!p_livros_revisor_id_fkey'. Find the desired relationship in the 'details' key.",
    });
  });
});

describe('a self-reference', () => {
  it.each([
    ['the table name gives the rows pointing here', 'filhas:p_pastas(nome)',
      [{ nome: 'Raiz', filhas: [{ nome: 'Filha' }] }, { nome: 'Filha', filhas: [] }]],
    ['the key column gives the row it points to', 'pai:pai_id(nome)',
      [{ nome: 'Raiz', pai: null }, { nome: 'Filha', pai: { nome: 'Raiz' } }]],
    ['a hint by the key column gives the rows pointing here', 'p_pastas!pai_id(nome)',
      [{ nome: 'Raiz', p_pastas: [{ nome: 'Filha' }] }, { nome: 'Filha', p_pastas: [] }]],
  ])('%s', async (_caso, embed, corpo) => {
    const r = await bruto(`/rest/v1/p_pastas?select=nome,${embed}&id=${pastas()}&order=id`);
    expect(r.status).toBe(200);
    expect(semTag(await r.json())).toEqual(corpo);
  });

  it('a hint by the constraint name finds nothing: 400 PGRST200', async () => {
    const r = await bruto('/rest/v1/p_pastas?select=nome,p_pastas!p_pastas_pai_id_fkey(nome)');
    expect(r.status).toBe(400);
    expect(await r.json()).toEqual({
      code: 'PGRST200',
      message: "Could not find a relationship between 'p_pastas' and 'p_pastas' in the schema cache",
      details:
        "Searched for a foreign key relationship between 'p_pastas' and 'p_pastas' using the hint 'p_pastas_pai_id_fkey' in the schema 'public', but no matches were found.",
      hint: null,
    });
  });
});

describe('views over tables of a schema that is not exposed', () => {
  it.each([
    ['view to view, to one', 'p_bichos_v?select=nome,p_donos_v(nome)&order=id',
      [{ nome: 'Rex', p_donos_v: { nome: 'Ana' } }, { nome: 'Mimi', p_donos_v: { nome: 'Bruno' } }]],
    ['view to view, to many', 'p_donos_v?select=nome,p_bichos_v(nome)&order=id',
      [{ nome: 'Ana', p_bichos_v: [{ nome: 'Rex' }] }, { nome: 'Bruno', p_bichos_v: [{ nome: 'Mimi' }] }]],
    ['by the hidden key\'s name', 'p_bichos_t?select=nome,tutor:p_donos_v!p_bichos_tutor_id_fkey(nome)&order=id',
      [{ nome: 'Rex', tutor: { nome: 'Bruno' } }, { nome: 'Mimi', tutor: null }]],
    ['a public table to the view over its hidden target', 'p_consultas?select=motivo,p_bichos_v(nome)&order=id',
      [{ motivo: 'vacina', p_bichos_v: { nome: 'Rex' } }, { motivo: 'banho', p_bichos_v: { nome: 'Rex' } },
        { motivo: 'consulta', p_bichos_v: { nome: 'Mimi' } }]],
    ['and back, to many', 'p_bichos_v?select=nome,p_consultas(motivo)&p_consultas.order=id&order=id',
      [{ nome: 'Rex', p_consultas: [{ motivo: 'vacina' }, { motivo: 'banho' }] }, { nome: 'Mimi', p_consultas: [{ motivo: 'consulta' }] }]],
  ])('%s', async (_caso, caminho, corpo) => {
    const r = await bruto(`/rest/v1/${caminho}`);
    expect(r.status).toBe(200);
    expect(await r.json()).toEqual(corpo);
  });

  it('through supabase-js', async () => {
    const { data, error } = await anon.from('p_bichos_v').select('nome, dono:p_donos_v(nome)').eq('id', 1).single();
    expect(error).toBeNull();
    expect(data).toEqual({ nome: 'Rex', dono: { nome: 'Ana' } });
  });

  it.each([
    ['a hidden table is no relation', 'p_bichos?select=*', 404, { code: 'PGRST205' }],
    ['nor an embed', 'p_bichos_v?select=nome,p_donos(nome)', 400,
      { code: 'PGRST200', hint: "Perhaps you meant 'p_donos_v' instead of 'p_donos'." }],
    ['from a public table either', 'p_consultas?select=motivo,p_bichos(nome)', 400, { code: 'PGRST200' }],
    ['two hidden keys shown: named from the views', 'p_bichos_t?select=nome,p_donos_v(nome)', 300, {
      code: 'PGRST201',
      details: [
        { cardinality: 'many-to-one', embedding: 'p_bichos_t with p_donos_v', relationship: 'p_bichos_dono_id_fkey using p_bichos_t(dono_id) and p_donos_v(id)' },
        { cardinality: 'many-to-one', embedding: 'p_bichos_t with p_donos_v', relationship: 'p_bichos_tutor_id_fkey using p_bichos_t(tutor_id) and p_donos_v(id)' },
      ],
      hint: "Try changing 'p_donos_v' to one of the following: 'p_donos_v!p_bichos_dono_id_fkey', 'p_donos_v!p_bichos_tutor_id_fkey'. Find the desired relationship in the 'details' key.",
    }],
  ])('%s', async (_caso, caminho, status, corpo) => {
    const r = await bruto(`/rest/v1/${caminho}`);
    expect(r.status).toBe(status);
    const body = await r.json();
    expect(body).toMatchObject(corpo);
    expect(JSON.stringify(body)).not.toContain('p_privado');
  });

  it('the hidden schema is not a profile: 406 PGRST106', async () => {
    const r = await bruto('/rest/v1/p_bichos?select=*', { headers: { 'Accept-Profile': 'p_privado' } });
    expect([r.status, (await r.json()).code]).toEqual([406, 'PGRST106']);
  });
});
