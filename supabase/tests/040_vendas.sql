-- Counter sales: registration, refusals that write nothing, cancellation once.
begin;
\ir apoio/fixtures.sql
select plan(30);

select tests.nova_loja('loja-vendas') as dono \gset
select tests.nova_peca('Capinha', 10, 6, 35) as capa \gset
select tests.nova_peca('Película', 2, 3, 25) as pel \gset

select venda_id as v1, numero as n1 from registrar_venda(
  jsonb_build_array(jsonb_build_object('peca_id', :'capa', 'quantidade', 2, 'preco_unit', 30),
                    jsonb_build_object('peca_id', :'pel', 'quantidade', 3, 'preco_unit', 25)),
  10, 'dinheiro', false, null, null) \gset
select is(:n1, 1, 'first sale of the store is number 1');
select results_eq($$select subtotal, desconto, total, forma_pagamento, pago, usuario_id from vendas where id = '$$ || :'v1' || $$'$$,
                  $$values (135.00::numeric, 10.00::numeric, 125.00::numeric, 'dinheiro'::text, false, '$$ || :'dono' || $$'::uuid)$$,
                  'subtotal, discount, total, method and unpaid flag');
select results_eq($$select descricao, quantidade, preco_unit, custo_unit from venda_itens where venda_id = '$$ || :'v1' || $$' order by criado_em$$,
                  $$values ('Capinha'::text, 2, 30.00::numeric, 6.00::numeric), ('Película'::text, 3, 25.00::numeric, 3.00::numeric)$$,
                  'lines take the item name and record its cost, in cart order');
select results_eq($$select estoque from pecas where id in ('$$ || :'capa' || $$', '$$ || :'pel' || $$') order by nome$$,
                  $$values (8), (-1)$$, 'stock goes down, also below zero');
select is((select count(*)::int from estoque_movimentos where venda_id = :'v1' and tipo = 'venda'), 2, 'one venda movement per line');

-- Refusals write nothing.
select count(*) as vendas_antes from vendas \gset
select count(*) as movs_antes from estoque_movimentos \gset
select throws_ok($$select registrar_venda('[]'::jsonb)$$, '22023', 'A venda precisa de pelo menos um item.', 'a sale with no lines');
select throws_ok($$select registrar_venda(null)$$, '22023', null, 'a sale with null lines');
select throws_ok(format($$select registrar_venda('[{"peca_id":"%s","quantidade":0,"preco_unit":1}]')$$, :'capa'),
                 '22023', 'A quantidade de cada item tem que ser um número inteiro de pelo menos 1.', 'a quantity below 1');
select throws_ok(format($$select registrar_venda('[{"peca_id":"%s","quantidade":1.5,"preco_unit":1}]')$$, :'capa'),
                 '22023', null, 'a fractional quantity');
select throws_ok(format($$select registrar_venda('[{"peca_id":"%s","quantidade":1,"preco_unit":-1}]')$$, :'capa'),
                 '22023', 'O preço de cada item tem que ser 0 ou mais.', 'a negative price');
select throws_ok(format($$select registrar_venda('[{"peca_id":"%s","quantidade":1000001,"preco_unit":1}]')$$, :'capa'),
                 '22023', 'Quantidade grande demais para uma venda de balcão.', 'an absurd quantity');
select throws_ok(format($$select registrar_venda('[{"peca_id":"%s","quantidade":1,"preco_unit":1e15}]')$$, :'capa'),
                 '22023', 'Preço grande demais.', 'a price beyond the money columns');
select throws_ok(format($$select registrar_venda('[{"peca_id":"%s","quantidade":1,"preco_unit":10}]', 10.01)$$, :'capa'),
                 '22023', 'O desconto tem que ficar entre zero e o subtotal da venda.', 'a discount above the subtotal');
select throws_ok(format($$select registrar_venda('[{"peca_id":"%s","quantidade":1,"preco_unit":10}]', -1)$$, :'capa'),
                 '22023', null, 'a negative discount');
select throws_ok($$select registrar_venda('[{"peca_id":"x","quantidade":1,"preco_unit":10}]')$$, '22023',
                 'Item da venda inválido.', 'a malformed line');
select throws_ok(format($$select registrar_venda('[{"peca_id":"%s","quantidade":1,"preco_unit":10}]', 0, 'cheque')$$, :'capa'),
                 '22023', 'Forma de pagamento inválida.', 'an unknown payment method');
select throws_ok(format($$select registrar_venda('[{"peca_id":"%s","quantidade":1,"preco_unit":10}]', 0, 'pix', true, '%s')$$,
                        :'capa', gen_random_uuid()), 'P0002', null, 'an unknown customer');
select is((select count(*) from vendas), :vendas_antes::bigint, 'no sale written by the refusals');
select is((select count(*) from estoque_movimentos), :movs_antes::bigint, 'no movement written by the refusals');
select is((select numero from registrar_venda(jsonb_build_array(jsonb_build_object('peca_id', :'capa', 'quantidade', 1, 'preco_unit', 0)),
                                              0, 'pix', true)), 2, 'numbers stay gap-free after refusals; price 0 is fine');

-- Cancellation.
select lives_ok(format($$select cancelar_venda('%s', '  desistiu ')$$, :'v1'), 'cancel a sale');
select results_eq($$select cancelada_em is not null, cancelada_motivo from vendas where id = '$$ || :'v1' || $$'$$,
                  $$values (true, 'desistiu'::text)$$, 'cancelled with its reason');
select results_eq($$select estoque from pecas where id in ('$$ || :'capa' || $$', '$$ || :'pel' || $$') order by nome$$,
                  $$values (9), (2)$$, 'the units came back');
select throws_ok(format($$select cancelar_venda('%s', null)$$, :'v1'), 'P0001', 'Esta venda já foi cancelada.',
                 'cancelling twice is refused');
select results_eq($$select estoque from pecas where id in ('$$ || :'capa' || $$', '$$ || :'pel' || $$') order by nome$$,
                  $$values (9), (2)$$, '... and returns nothing again');
select is(tests.tentar($$update vendas set total = 1 where id = '$$ || :'v1' || $$'$$), 'erro:42501', 'the total is not writable');
select is(tests.tentar($$update vendas set pago = true, forma_pagamento = 'pix' where id = '$$ || :'v1' || $$'$$), 'ok:1',
          'receiving a sale is a plain update');

-- A sale sent again with its page-made id after the answer was lost: written once, the stock moved once,
-- whatever the repeat carries.
\set id_venda 'b0000000-0000-4000-8000-000000000001'
select numero as n3 from registrar_venda(jsonb_build_array(jsonb_build_object('peca_id', :'capa', 'quantidade', 1, 'preco_unit', 30)),
                                         p_id => :'id_venda') \gset
select (select estoque from pecas where id = :'capa') as capas, (select count(*) from vendas) as vendas_antes \gset
select results_eq(format($$select venda_id, numero from registrar_venda('[{"peca_id":"%s","quantidade":5,"preco_unit":1}]', p_id => '%s')$$,
                         :'capa', :'id_venda'),
                  $$values ('$$ || :'id_venda' || $$'::uuid, $$ || :n3 || $$)$$, 'sent again, it answers the sale it registered');
select results_eq($$select (select count(*) from vendas), (select estoque from pecas where id = '$$ || :'capa' || $$')$$,
                  $$values ($$ || :vendas_antes || $$::bigint, $$ || :capas || $$)$$, '... and writes no sale and moves no stock');
select is((select total from vendas where id = :'id_venda'), 30.00::numeric, '... and the sale stays as first sent');

select * from finish();
rollback;
