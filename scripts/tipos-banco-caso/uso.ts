// What the types written for esquema.sql must say, checked by the compiler (scripts/tipos-banco.sh
// --conferir copies this beside the generated banco.tipos.ts). Never run: it only has to compile.
import { createClient } from '@supabase/supabase-js';
import type { Database, Json } from './banco.tipos';

type Igual<A, B> = (<T>() => T extends A ? 1 : 2) extends <T>() => T extends B ? 1 : 2 ? true : false;
const igual = <A, B>(_: Igual<A, B>) => undefined;

type P = Database['public'];
type Tabela<T extends keyof P['Tables']> = P['Tables'][T];
type Funcao<F extends keyof P['Functions']> = P['Functions'][F];

// Columns: nullability, arrays, enums, domains, json, numbers, text unions from a check, composites.
igual<Tabela<'clientes'>['Row']['id'], number>(true);
igual<Tabela<'clientes'>['Row']['apelido'], string | null>(true);
igual<Tabela<'clientes'>['Row']['fone'], string | null>(true);
igual<Tabela<'clientes'>['Row']['humor'], 'feliz' | 'triste' | null>(true);
igual<Tabela<'clientes'>['Row']['humores'], ('feliz' | 'triste')[]>(true);
igual<Tabela<'clientes'>['Row']['etiquetas'], string[] | null>(true);
igual<Tabela<'pedidos'>['Row']['situacao'], 'aberto' | 'pago' | "it's done">(true);
igual<Tabela<'pedidos'>['Row']['pagamento'], 'pix' | 'cartao' | null>(true);
igual<Tabela<'pedidos'>['Row']['total'], number>(true);
igual<Tabela<'pedidos'>['Row']['quantidade'], number>(true);
igual<Tabela<'pedidos'>['Row']['dados'], Json | null>(true);
igual<Tabela<'pedidos'>['Row']['extra'], Json>(true);
igual<Tabela<'pedidos'>['Row']['entrega'], { numero: number | null; rua: string | null } | null>(true);

// Insert: required unless nullable, defaulted or identity; identity always and generated never.
igual<Tabela<'clientes'>['Insert'], {
  apelido?: string | null;
  criado_em?: string;
  etiquetas?: string[] | null;
  fone?: string | null;
  humor?: 'feliz' | 'triste' | null;
  humores?: ('feliz' | 'triste')[];
  id?: never;
  loja_id: string;
  nome: string;
  nome_busca?: never;
}>(true);
igual<Tabela<'pedidos'>['Insert']['numero'], number | undefined>(true);
igual<Tabela<'lojas'>['Update'], { id?: string; nome?: string }>(true);

// Views: an updatable one takes writes, an aggregate does not.
igual<keyof P['Views']['pedidos_abertos'], 'Row' | 'Insert' | 'Update' | 'Relationships'>(true);
igual<keyof P['Views']['totais_por_loja'], 'Row' | 'Relationships'>(true);

// Relationships: one-to-one only where the key is unique on the referencing side.
igual<Tabela<'notas'>['Relationships'][0]['isOneToOne'], true>(true);
igual<Tabela<'pedidos'>['Relationships'][0]['isOneToOne'], false>(true);

// Functions: the RPC surface only, defaults optional, null refused only by a strict one, sets as arrays.
igual<keyof P['Functions'],
  | 'agora_texto' | 'com_padrao' | 'documento' | 'dois_lados' | 'estrita' | 'nada' | 'pedidos_da_loja'
  | 'qual_humor' | 'resumo' | 'sobrecarga'>(true);
igual<Funcao<'com_padrao'>['Args'], { p_a: number | null; p_b?: string | null }>(true);
igual<Funcao<'estrita'>['Args'], { p: number }>(true);
igual<Funcao<'resumo'>['Returns'], { situacao: string | null; quantos: number | null }[]>(true);
igual<Funcao<'pedidos_da_loja'>['Returns'], Tabela<'pedidos'>['Row'][]>(true);
igual<Funcao<'dois_lados'>['Returns'], { dobro: number | null; metade: number | null } | null>(true);
igual<Funcao<'nada'>['Returns'], undefined>(true);
igual<Funcao<'qual_humor'>['Returns'], 'feliz' | 'triste' | null>(true);
igual<Funcao<'agora_texto'>['Args'], Record<PropertyKey, never>>(true);

// supabase-js reads the same file: select strings, embeds by table, by key column and by hint, rpc.
const db = createClient<Database>('http://127.0.0.1:1', 'chave');
export async function consultas() {
  const pedido = await db
    .from('pedidos')
    .select('numero, situacao, cliente:clientes(nome), loja:lojas!pedidos_loja_id_fkey(nome), origem:origem_numero(numero), nota:notas(chave)')
    .single();
  if (pedido.data) {
    igual<typeof pedido.data.situacao, 'aberto' | 'pago' | "it's done">(true);
    igual<typeof pedido.data.cliente, { nome: string } | null>(true);
    igual<typeof pedido.data.loja, { nome: string }>(true);
    igual<typeof pedido.data.origem, { numero: number } | null>(true);
    igual<typeof pedido.data.nota, { chave: string } | null>(true);
  }
  const loja = await db.from('lojas').select('nome, pedidos(numero)').single();
  if (loja.data) igual<typeof loja.data.pedidos, { numero: number }[]>(true);

  const resumo = await db.rpc('resumo', { p_loja: 'x' });
  if (resumo.data) igual<typeof resumo.data, { situacao: string | null; quantos: number | null }[]>(true);
  await db.rpc('com_padrao', { p_a: 1 });
  await db.rpc('com_padrao', { p_a: null, p_b: 'y' });
  await db.rpc('agora_texto');
  // @ts-expect-error the required argument is missing
  await db.rpc('com_padrao', { p_b: 'y' });
  // @ts-expect-error a strict function's argument is never null
  await db.rpc('estrita', { p: null });
  // @ts-expect-error revoked from the API roles
  await db.rpc('interna');
  // @ts-expect-error a value outside the check
  await db.from('pedidos').update({ situacao: 'cancelado' }).eq('numero', 1);
  // @ts-expect-error a generated column is never written
  await db.from('clientes').insert({ loja_id: 'x', nome: 'Ana', nome_busca: 'ana' });
}
