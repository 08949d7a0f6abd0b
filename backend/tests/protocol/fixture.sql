-- Tables and functions the protocol cases need beyond the real schema (loaded into the suite's own
-- database before its server starts). Names start with p_ so they never meet the real tables.
create table public.p_autores (
  id serial primary key,
  nome text not null unique
);
create table public.p_livros (
  id serial primary key,
  titulo text not null,
  autor_id int references public.p_autores (id),
  revisor_id int references public.p_autores (id),
  origem_id int references public.p_livros (id),
  preco numeric(10, 2) default 9.90,
  descricao text,
  criado_em timestamptz default now()
);
create table public.p_capitulos (
  id serial primary key,
  livro_id int not null references public.p_livros (id) on delete cascade,
  numero int not null,
  titulo text
);
create table public.p_notas (
  id serial primary key,
  dono uuid default auth.uid(),
  texto text not null check (length(texto) < 100)
);
alter table public.p_notas enable row level security;
create policy p_notas_do_dono on public.p_notas for all to authenticated
  using (dono = (select auth.uid())) with check (dono = (select auth.uid()));

grant select, insert, update, delete on public.p_autores, public.p_livros, public.p_capitulos to anon, authenticated;
grant insert on public.p_notas to anon;
grant select, insert, update, delete on public.p_notas to authenticated;
grant usage on all sequences in schema public to anon, authenticated;

create function public.p_soma(a int, b int default 10) returns int language sql immutable as $$ select a + b $$;
-- Functions taking the whole body: a single unnamed JSON parameter, or a named one asked for by
-- Prefer params=single-object.
create function public.p_corpo(json) returns json language sql immutable as $$ select $1 $$;
create function public.p_inteiro(dados jsonb) returns jsonb language sql immutable as $$ select dados $$;
-- Overloads: told apart by their arguments' names, or not at all.
create function public.p_dobro(x int) returns int language sql immutable as $$ select x * 2 $$;
create function public.p_dobro(x text) returns text language sql immutable as $$ select x || x $$;
create function public.p_dobro(x int, vezes int) returns int language sql immutable as $$ select x * vezes $$;
create function public.p_eco(p_texto text) returns text language sql stable as $$ select p_texto $$;
create function public.p_nada() returns void language sql as $$ select $$;
create function public.p_livros_de(p_autor int) returns setof public.p_livros language sql stable
  as $$ select * from public.p_livros where autor_id = p_autor $$;
create function public.p_numeros(p_ate int) returns setof int language sql immutable
  as $$ select generate_series(1, p_ate) $$;
create function public.p_documento(p_dados jsonb) returns jsonb language sql immutable
  as $$ select jsonb_build_object('recebido', p_dados, 'lista', jsonb_build_array(1, 2.5, 'três')) $$;
create function public.p_primeiro_livro() returns public.p_livros language sql stable
  as $$ select * from public.p_livros order by id limit 1 $$;
create function public.p_quem() returns json language sql stable
  as $$ select json_build_object('role', current_user, 'sub', auth.uid(), 'method', current_setting('request.method', true),
                                 'path', current_setting('request.path', true)) $$;
create function public.p_falha(p_msg text) returns void language plpgsql as $$
begin
  raise exception '%', p_msg using detail = 'detalhe do erro', hint = 'dica do erro';
end $$;
create function public.p_escreve() returns int language sql volatile
  as $$ insert into public.p_autores (nome) values ('escrito por função estável') returning id $$;
create function public.p_tags(p_tags text[]) returns int language sql immutable as $$ select cardinality(p_tags) $$;
grant execute on all functions in schema public to anon, authenticated;
create function public.p_dorme(p_ms int) returns int language plpgsql volatile as $$
begin
  perform pg_sleep(p_ms / 1000.0);
  return p_ms;
end $$;
grant execute on function public.p_dorme(int) to anon, authenticated;
-- A request that stays in flight until the test says so: no race against a clock.
create table public.p_sinal (id int);
grant select, insert on public.p_sinal to anon, authenticated;
create function public.p_espera_sinal() returns int language plpgsql volatile as $$
begin
  while not exists (select 1 from public.p_sinal) loop
    perform pg_sleep(0.01);
  end loop;
  return 1;
end $$;
grant execute on function public.p_espera_sinal() to anon, authenticated;
-- Requests held until the test inserts their key into p_sinal (several at once, each released alone).
create function public.p_espera_chave(p_chave int) returns int language plpgsql volatile as $$
begin
  while not exists (select 1 from public.p_sinal where id = p_chave) loop
    perform pg_sleep(0.01);
  end loop;
  return p_chave;
end $$;
grant execute on function public.p_espera_chave(int) to anon, authenticated;
-- Many rows, for the max-rows cap.
create table public.p_muitas (id serial primary key, n int not null);
insert into public.p_muitas (n) select g from generate_series(1, 1005) g;
grant select on public.p_muitas to anon, authenticated;
-- Not inlined, so the planner takes its declared rows for it.
create function public.p_muitas_ate(p_n int) returns setof public.p_muitas language plpgsql stable rows 50
  as $$ begin return query select * from public.p_muitas where n <= p_n; end $$;
-- One card per book (a unique foreign key: one-to-one), with a JSON document; periods for the range
-- operators; a junction table (many-to-many) and a view for the relationships.
create table public.p_fichas (
  id serial primary key,
  livro_id int not null unique references public.p_livros (id),
  dados jsonb
);
create table public.p_reservas (id serial primary key, livro_id int references public.p_livros (id), periodo int4range);
create table public.p_temas (id serial primary key, nome text not null);
create table public.p_livro_temas (
  livro_id int references public.p_livros (id),
  tema_id int references public.p_temas (id),
  primary key (livro_id, tema_id)
);
create view public.p_livros_caros as select id, titulo, autor_id from public.p_livros where preco > 50;
create function public.p_titulo_curto(public.p_livros) returns text language sql stable as $$ select left($1.titulo, 3) $$;
grant select, insert, update, delete on public.p_fichas, public.p_reservas, public.p_temas, public.p_livro_temas,
  public.p_livros_caros to anon, authenticated;
grant usage on all sequences in schema public to anon, authenticated;
-- Functions of a book's row giving rows: its bookings (many), its author (a set of at most one row).
create function public.p_reservas_de(public.p_livros) returns setof public.p_reservas language sql stable
  as $$ select * from public.p_reservas where livro_id = $1.id $$;
create function public.p_autor_de(public.p_livros) returns setof public.p_autores rows 1 language sql stable
  as $$ select * from public.p_autores where id = $1.autor_id $$;
grant execute on function public.p_titulo_curto(public.p_livros), public.p_reservas_de(public.p_livros),
  public.p_autor_de(public.p_livros) to anon, authenticated;
-- A second exposed schema (KELVORA_SCHEMAS on the main instance), with a table named as one in public.
create schema p_outro;
create table p_outro.p_autores (id serial primary key, nome text not null);
insert into p_outro.p_autores (nome) values ('de outro esquema');
grant usage on schema p_outro to anon, authenticated;
grant select, insert on p_outro.p_autores to anon, authenticated;
grant usage on all sequences in schema p_outro to anon, authenticated;
-- Embedding through views: one showing the books' key columns renamed (both keys to p_autores), a view
-- of the p_livros_caros view, a view of the authors; and folders in folders (a self-reference).
create view public.p_obras as
  select id as codigo, titulo, autor_id as escritor, revisor_id as revisor from public.p_livros;
create view public.p_caros_resumo as select id, titulo as nome_livro, autor_id from public.p_livros_caros;
create view public.p_escritores as select id, nome from public.p_autores;
create table public.p_pastas (id serial primary key, nome text not null, pai_id int references public.p_pastas (id));
grant select on public.p_obras, public.p_caros_resumo, public.p_escritores to anon, authenticated;
grant select, insert on public.p_pastas to anon, authenticated;
grant usage on all sequences in schema public to anon, authenticated;
-- Private tables, public views over them (no instance exposes p_privado): the hidden tables' keys relate
-- the views, and a public table's key to a hidden table reaches the view over it. Pets, their owner and
-- tutor (two keys to p_donos), their visits.
create schema p_privado;
create table p_privado.p_donos (id int primary key, nome text not null);
create table p_privado.p_bichos (
  id int primary key, nome text not null,
  dono_id int references p_privado.p_donos (id), tutor_id int references p_privado.p_donos (id)
);
create table public.p_consultas (id int primary key, bicho_id int not null references p_privado.p_bichos (id), motivo text);
create view public.p_donos_v as select id, nome from p_privado.p_donos;
create view public.p_bichos_v as select id, nome, dono_id as dono from p_privado.p_bichos;
create view public.p_bichos_t as select id, nome, dono_id, tutor_id from p_privado.p_bichos;
insert into p_privado.p_donos values (1, 'Ana'), (2, 'Bruno');
insert into p_privado.p_bichos values (1, 'Rex', 1, 2), (2, 'Mimi', 2, null);
insert into public.p_consultas values (1, 1, 'vacina'), (2, 1, 'banho'), (3, 2, 'consulta');
grant select on public.p_donos_v, public.p_bichos_v, public.p_bichos_t, public.p_consultas to anon, authenticated;
