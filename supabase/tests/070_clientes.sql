-- Customer directory (listar_clientes): matching, figures, filters, order.
begin;
\ir apoio/fixtures.sql
select plan(14);

select tests.nova_loja('loja-clientes') as dono \gset
insert into clientes (nome, telefone, cpf) values
  ('João Ávila', '11911112222', '98765432100'),
  ('Ana Lúcia', '21933334444', null),
  ('Zeca Novo', '31955556666', null);
select id as joao from clientes where nome = 'João Ávila' \gset
select id as ana from clientes where nome = 'Ana Lúcia' \gset
select tests.nova_peca('Capa', 10, 5, 30) as capa \gset

-- João: an open order and a delivered one (200), plus a sale (30) and a cancelled sale.
create function pg_temp.ordem(p_cliente uuid, p_modelo text) returns uuid language sql as $$
  select ordem_id from public.criar_ordem(p_cliente, null, null, null, 'Samsung', p_modelo, null, null, 'nenhuma', null,
                                          'Não liga', null, null, 90, 200, null, false)
$$;
grant execute on all functions in schema pg_temp to authenticated;
select pg_temp.ordem(:'joao', 'A10') as os1 \gset
select pg_temp.ordem(:'joao', 'A20') as os2 \gset
select pg_temp.ordem(:'ana', 'S20') as os3 \gset
update ordens set status = 'entregue' where id = :'os2';
select registrar_venda(jsonb_build_array(jsonb_build_object('peca_id', :'capa', 'quantidade', 1, 'preco_unit', 30)),
                       0, 'pix', true, :'joao') as v1 \gset
select venda_id as v2 from registrar_venda(jsonb_build_array(jsonb_build_object('peca_id', :'capa', 'quantidade', 1, 'preco_unit', 99)),
                       0, 'pix', true, :'joao') \gset
select cancelar_venda(:'v2', null);
-- Ana was last seen 7 months ago.
select tests.sair();
update ordens set data_entrada = now() - interval '7 months', status = 'sem_reparo' where id = :'os3';
update ordens set data_entrada = now() - interval '1 day' where id = :'os1';
update ordem_historico set criado_em = now() - interval '7 months' where ordem_id = :'os3';
select tests.entrar(:'dono');

select results_eq($$select nome, ordens, abertas, total, aparelhos from listar_clientes('', 'todos')$$,
                  $$values ('Ana Lúcia'::text, 1, 0, 0.00::numeric, 'Samsung S20'::text),
                           ('João Ávila', 2, 1, 230.00, 'Samsung A20, Samsung A10'),
                           ('Zeca Novo', 0, 0, 0.00, '')$$,
                  'every customer by name with orders, open orders, total (delivered + sales) and devices');
select ok((select ultima_visita > now() - interval '1 minute' from listar_clientes('', 'todos') where id = :'joao'),
          'last visit is the latest order or sale');
select is((select ultima_visita from listar_clientes('', 'todos') where nome = 'Zeca Novo'), null, 'never seen: no last visit');
select is(array(select nome from listar_clientes('joao', 'todos')), array['João Ávila'], 'name, accent-blind');
select is(array(select nome from listar_clientes('  ÁVI ', 'todos')), array['João Ávila'], 'case-blind, trimmed');
select is(array(select nome from listar_clientes('3333', 'todos')), array['Ana Lúcia'], 'phone digits');
select is(array(select nome from listar_clientes('(21) 93333', 'todos')), array['Ana Lúcia'], 'a masked phone');
select is(array(select nome from listar_clientes('654.321', 'todos')), array['João Ávila'], 'CPF digits');
select is((select count(*)::int from listar_clientes('a', 'todos')), 3, 'a one-character term filters nothing');
select is((select count(*)::int from listar_clientes('11', 'todos')), 0, 'two digits match names only');
select is((select count(*)::int from listar_clientes('%', 'todos')), 3, 'a percent sign is not a pattern');
select is(array(select nome from listar_clientes('', 'abertas')), array['João Ávila'], 'filter: with an open order');
select is(array(select nome from listar_clientes('', 'sem_retorno')), array['Ana Lúcia'],
          'filter: last visit more than 6 months ago, never-seen left out');
select throws_ok($$select * from listar_clientes('', 'outro')$$, '22023', null, 'unknown filter refused');

select * from finish();
rollback;
