-- Intake (criar_ordem) and warranty returns (abrir_garantia).
begin;
\ir apoio/fixtures.sql
select plan(34);

select tests.nova_loja('loja-intake') as dono \gset
create function pg_temp.abrir(p_cliente uuid, p_nome text, p_tel text, p_forcar boolean default false,
                              p_senha_tipo text default 'nenhuma', p_senha text default null,
                              p_garantia integer default 90, p_orcamento numeric default 0,
                              p_defeito text default 'Tela apagada', p_imei text default '356938035643809',
                              p_id uuid default null)
returns table (ordem_id uuid, numero integer) language sql as $$
  select * from public.criar_ordem(p_cliente, p_nome, p_tel, ' 123.456.789-01 ', ' Apple ', ' iPhone 12 ', '  ', p_imei,
    p_senha_tipo, p_senha, p_defeito, '  Capinha ', '2030-01-02 21:00:00+00', p_garantia, p_orcamento,
    '[{"item":"tela","estado":"avariado"},{"item":"touch","estado":"ok"},{"item":"molhou"}]'::jsonb, p_forcar, p_id)
$$;
grant execute on all functions in schema pg_temp to authenticated;

select ordem_id as os1, numero as n1 from pg_temp.abrir(null, ' Maria Souza ', '(11) 97777-6666') \gset
select is(:n1, 1, 'returns the new number');
select results_eq($$select c.nome, c.telefone, c.cpf, c.telefone_compartilhado from ordens o join clientes c on c.id = o.cliente_id
                    where o.id = '$$ || :'os1' || $$'$$,
                  $$values ('Maria Souza'::text, '11977776666'::text, '12345678901'::text, false)$$, 'creates the customer');
select results_eq($$select a.marca, a.modelo, a.cor, a.imei, a.senha_tipo, a.senha_valor from ordens o join aparelhos a on a.id = o.aparelho_id
                    where o.id = '$$ || :'os1' || $$'$$,
                  $$values ('Apple'::text, 'iPhone 12'::text, null::text, '356938035643809'::text, 'nenhuma'::text, null::text)$$,
                  'creates the device');
select results_eq($$select status, defeito_relatado, acessorios, data_previsao, garantia_dias, valor_total from ordens
                    where id = '$$ || :'os1' || $$'$$,
                  $$values ('orcamento'::text, 'Tela apagada'::text, 'Capinha'::text, '2030-01-02 21:00:00+00'::timestamptz, 90, 0.00::numeric)$$,
                  'creates the order');
select results_eq($$select item, estado, ordenacao from ordem_checklist where ordem_id = '$$ || :'os1' || $$' order by ordenacao$$,
                  $$values ('tela'::text, 'avariado'::text, 1), ('touch', 'ok', 2), ('molhou', 'nao_testado', 3)$$,
                  'one checklist row per item, in order, untested by default');
select is((select count(*)::int from ordem_servicos where ordem_id = :'os1'), 0, 'a quote of 0 adds no service line');

-- The phone already belongs to a customer.
select (select id from clientes) as maria_id \gset
select throws_ok($$select * from pg_temp.abrir(null, 'Marcos', '11977776666')$$, 'P0001', 'cliente_existente:' || :'maria_id',
                 'a known phone is refused with the customer id');
create function pg_temp.dica() returns text language plpgsql as $$
declare h text;
begin
  perform * from pg_temp.abrir(null, 'Marcos', '11977776666');
  return null;
exception when others then
  get stacked diagnostics h = pg_exception_hint;
  return h;
end $$;
grant execute on all functions in schema pg_temp to authenticated;
select is(pg_temp.dica(), 'Maria Souza', 'the hint is the customer name');
select ordem_id as os2 from pg_temp.abrir(null, 'Marcos Souza', '11977776666', true, p_orcamento => 120.5) \gset
select results_eq($$select c.nome, c.telefone_compartilhado from ordens o join clientes c on c.id = o.cliente_id where o.id = '$$ || :'os2' || $$'$$,
                  $$values ('Marcos Souza'::text, true)$$, 'confirmed: a second customer shares the phone');
select results_eq($$select descricao, preco from ordem_servicos where ordem_id = '$$ || :'os2' || $$'$$,
                  $$values ('Orçamento inicial'::text, 120.50::numeric)$$, 'a quote becomes the first service line');
select throws_like($$insert into clientes (nome, telefone) values ('Terceiro', '11977776666')$$,
                   '%duplicate key value%clientes_tenant_telefone%', 'the directory still refuses the phone (clientes_tenant_telefone)');
select is(tests.tentar($$update clientes set telefone = '11955554444' where nome = 'Marcos Souza'$$), 'ok:1', 'a shared phone can be changed');
select is((select telefone_compartilhado from clientes where nome = 'Marcos Souza'), false, '... and is checked again from then on');
select ordem_id as os3 from pg_temp.abrir(:'maria_id', 'ignorado', 'x', p_senha_tipo => 'padrao', p_senha => '0-4-8-5') \gset
select results_eq($$select o.cliente_id, c.nome from ordens o join clientes c on c.id = o.cliente_id where o.id = '$$ || :'os3' || $$'$$,
                  $$values ('$$ || :'maria_id' || $$'::uuid, 'Maria Souza'::text)$$, 'a selected customer is used as it stands');

-- Refusals.
select count(*) as ordens_antes from ordens \gset
select throws_ok($$select * from pg_temp.abrir(gen_random_uuid(), 'X', '1')$$, 'P0002', null, 'an unknown customer id');
select throws_ok($$select * from pg_temp.abrir(null, 'Z', '11911112222')$$, '22023', 'Informe o nome do cliente.', 'a short name');
select throws_ok($$select * from pg_temp.abrir(null, 'Zé Maria', '119111')$$, '22023', null, 'an incomplete phone');
select throws_ok($$select * from pg_temp.abrir(null, 'Zé Maria', '11911112222', p_garantia => 3651)$$, '22023', null, 'warranty above 3650');
select throws_ok($$select * from pg_temp.abrir(null, 'Zé Maria', '11911112222', p_defeito => ' ab ')$$, '22023', null, 'a defect under 3 characters');
select throws_ok($$select * from pg_temp.abrir(null, 'Zé Maria', '11911112222', p_senha_tipo => 'numerica', p_senha => '123')$$,
                 '22023', null, 'a PIN under 4 digits');
select throws_ok($$select * from pg_temp.abrir(null, 'Zé Maria', '11911112222', p_senha_tipo => 'padrao', p_senha => '0-1-0-2')$$,
                 '22023', null, 'a pattern repeating a dot');
select throws_ok($$select * from pg_temp.abrir(null, 'Zé Maria', '11911112222', p_imei => '1234567890123456')$$,
                 '22023', null, 'an IMEI of 16 digits');
select throws_ok($$select * from pg_temp.abrir(null, 'Zé Maria', '11911112222', p_orcamento => -1)$$, '22023', null, 'a negative quote');
select throws_ok($$select * from pg_temp.abrir(null, 'Zé Maria', '11911112222', p_orcamento => 1e10)$$, '22023', null, 'a quote beyond the money columns');
select is((select count(*) from ordens), :ordens_antes::bigint, 'refusals wrote no order');
select is((select count(*)::int from clientes where telefone = '11911112222'), 0, '... and no customer');

-- Warranty return.
select throws_ok($$select * from abrir_garantia('$$ || :'os1' || $$', 'voltou')$$, 'P0001',
                 'Só dá para abrir garantia de uma OS entregue.', 'an undelivered order has no return');
update ordens set status = 'entregue', pago = true where id = :'os1';
select ordem_id as ret, numero as nret from abrir_garantia(:'os1', '  ') \gset
select results_eq($$select r.status, r.defeito_relatado, r.valor_total, r.garantia_dias, r.ordem_origem_id,
                           r.cliente_id = o.cliente_id, r.aparelho_id = o.aparelho_id
                    from ordens r join ordens o on o.id = r.ordem_origem_id where r.id = '$$ || :'ret' || $$'$$,
                  $$values ('em_reparo'::text, 'retorno em garantia'::text, 0.00::numeric, 0, '$$ || :'os1' || $$'::uuid, true, true)$$,
                  'the return: em_reparo, no value, same customer and device, no warranty of its own');
select throws_ok($$select * from abrir_garantia('$$ || :'ret' || $$', 'de novo')$$, 'P0001', null, 'no return of a return');

-- An intake sent again with its page-made id after the answer was lost.
\set id_rita 'a0000000-0000-4000-8000-000000000001'
select numero as n4 from pg_temp.abrir(null, 'Rita Alves', '11966665555', p_id => :'id_rita') \gset
select is((select cliente_id is not null from ordens where id = :'id_rita'), true, 'the order takes the id the page made');
select (select count(*) from ordens) as ordens_antes, (select count(*) from clientes) as clientes_antes,
       (select count(*) from aparelhos) as aparelhos_antes \gset
select results_eq($$select ordem_id, numero from pg_temp.abrir(null, 'Rita Alves', '11966665555', p_id => '$$ || :'id_rita' || $$')$$,
                  $$values ('$$ || :'id_rita' || $$'::uuid, $$ || :n4 || $$)$$,
                  'sent again, it answers the order it opened, though that phone is now known');
select results_eq($$select (select count(*) from ordens), (select count(*) from clientes), (select count(*) from aparelhos)$$,
                  $$values ($$ || :ordens_antes || $$::bigint, $$ || :clientes_antes || $$::bigint, $$ || :aparelhos_antes || $$::bigint)$$,
                  '... and writes no order, customer or device');
select tests.nova_loja('loja-intake-outra');
select throws_ok($$select * from pg_temp.abrir(null, 'Rita Alves', '11966665555', p_id => '$$ || :'id_rita' || $$')$$, '23505', null,
                 'another store''s order id is refused, not answered');
select is((select count(*)::int from ordens), 0, '... and opens nothing there');

select * from finish();
rollback;
