-- Stock: the balance moves only with a recorded movement; entry, count and the shopping list.
begin;
\ir apoio/fixtures.sql
select plan(35);

select tests.nova_loja('loja-estoque') as dono \gset
select tests.nova_peca('Bateria', 7, 30, 90, 'BAT-1') as bat \gset
select tests.nova_peca('Cabo', 0, 2, 10) as cabo \gset

-- The initial quantity is the first entrada; 0 records nothing.
select results_eq($$select tipo, quantidade, origem from estoque_movimentos where peca_id = '$$ || :'bat' || $$'$$,
                  $$values ('entrada'::text, 7, 'cadastro'::text)$$, 'initial quantity is the first entrada');
select is((select count(*)::int from estoque_movimentos where peca_id = :'cabo'), 0, 'initial 0 records no movement');
select throws_ok($$select tests.nova_peca('Negativa', -1)$$, '23514', null, 'a negative initial quantity is refused');
select throws_like($$update pecas set estoque = 50 where id = '$$ || :'bat' || $$'$$,
                   '%não se altera direto%', 'a plain update of estoque is refused');
select lives_ok($$update pecas set preco = 95, nome = 'Bateria X' where id = '$$ || :'bat' || $$'$$,
                'other columns update normally');
select throws_like($$select tests.nova_peca('Outra', 1, 1, 1, 'BAT-1')$$, '%pecas_tenant_sku_key%',
                   'duplicate sku refused under pecas_tenant_sku_key');
select is(tests.tentar($$insert into estoque_movimentos (peca_id, tipo, quantidade) values ('$$ || :'bat' || $$', 'entrada', 5)$$),
          'erro:42501', 'the client cannot write a movement');

-- Goods entry.
select is(entrada_estoque(:'bat', 5, 32.5, ' Distribuidora ', ' nota 12 '), 12, 'entry returns the new balance');
select results_eq($$select tipo, quantidade, custo_unit, fornecedor, observacao, usuario_id from estoque_movimentos
                    where peca_id = '$$ || :'bat' || $$' order by criado_em desc limit 1$$,
                  $$values ('entrada'::text, 5, 32.50::numeric, 'Distribuidora'::text, 'nota 12'::text, '$$ || :'dono' || $$'::uuid)$$,
                  'entry records cost, supplier, note and user');
select is((select custo from pecas where id = :'bat'), 32.50, 'a given unit cost becomes the item cost');
select entrada_estoque(:'bat', 1, null, null, null);
select is((select custo from pecas where id = :'bat'), 32.50, 'no cost keeps the item cost');
select throws_ok($$select entrada_estoque('$$ || :'bat' || $$', 0)$$, '22023', 'Informe quantas unidades chegaram (pelo menos 1).',
                 'an entry of 0 units is refused');
select throws_ok($$select entrada_estoque('$$ || :'bat' || $$', 2, -1)$$, '22023', null, 'a negative cost is refused');
select throws_ok($$select entrada_estoque('$$ || :'bat' || $$', 2, 1e12)$$, '22023', null, 'a cost beyond the money columns is refused');
select throws_ok($$select entrada_estoque(gen_random_uuid(), 2)$$, 'P0002', null, 'an unknown item is refused');

-- Shelf count.
select is(ajustar_estoque(:'bat', 13, null, false), 0, 'a count equal to the balance returns 0');
select is((select count(*)::int from estoque_movimentos where peca_id = :'bat' and tipo in ('ajuste', 'perda')), 0,
          '... and records nothing');
select is(ajustar_estoque(:'bat', 10, ' caiu ', true), -3, 'a shortfall returns the difference');
select results_eq($$select tipo, quantidade, observacao from estoque_movimentos where peca_id = '$$ || :'bat' || $$'
                    order by criado_em desc limit 1$$,
                  $$values ('perda'::text, -3, 'caiu'::text)$$, 'a shortfall marked as loss is a perda');
select is(ajustar_estoque(:'bat', 8, null, false), -2, 'unmarked shortfall');
select is((select tipo from estoque_movimentos where peca_id = :'bat' order by criado_em desc limit 1), 'ajuste',
          '... is an ajuste');
select is(ajustar_estoque(:'bat', 12, null, true), 4, 'a surplus with the loss box ticked');
select is((select tipo from estoque_movimentos where peca_id = :'bat' order by criado_em desc limit 1), 'ajuste',
          '... is still a plain ajuste');
select throws_ok($$select ajustar_estoque('$$ || :'bat' || $$', -1)$$, '22023', null, 'a count below 0 is refused');
select is((select estoque from pecas where id = :'bat'),
          (select sum(quantidade)::int from estoque_movimentos where peca_id = :'bat'), 'balance equals the movements sum');

-- Order parts move stock both ways.
select tests.nova_ordem() as os \gset
insert into ordem_pecas (ordem_id, peca_id, quantidade) values (:'os', :'cabo', 3);
select is((select estoque from pecas where id = :'cabo'), -3, 'a part line may take the stock below zero (uso_os)');
delete from ordem_pecas where ordem_id = :'os';
select results_eq($$select tipo, quantidade from estoque_movimentos where peca_id = '$$ || :'cabo' || $$' order by criado_em$$,
                  $$values ('uso_os'::text, -3), ('devolucao_os'::text, 3)$$, 'removing the line returns the units');
select throws_ok($$insert into ordem_pecas (ordem_id, peca_id, quantidade) values ('$$ || :'os' || $$', '$$ || :'cabo' || $$', 0)$$,
                 '23514', null, 'a quantity below 1 is refused');

-- Shopping list.
select tests.sair();
update pecas set estoque_minimo = 5 where id = :'cabo';
select tests.entrar(:'dono');
select tests.nova_peca('Película', 1, 1, 5) as pel \gset
select registrar_venda(jsonb_build_array(jsonb_build_object('peca_id', :'pel', 'quantidade', 4, 'preco_unit', 5)));
select results_eq($$select nome, estoque, saida_30d, sugestao, custo from lista_de_compras()$$,
                  $$values ('Cabo'::text, 0, 0, 10, 2.00::numeric), ('Película'::text, -3, 4, 7, 1.00::numeric)$$,
                  'items at or below the minimum or sold out, most urgent first, with 30-day outflow and suggestion');
select tests.sair();
update pecas set ativo = false where id = :'cabo';
select tests.entrar(:'dono');
select is((select count(*)::int from lista_de_compras() where peca_id = :'cabo'), 0, 'inactive items are left out');
select is((select count(*)::int from lista_de_compras() where peca_id = :'bat'), 0, 'items above the minimum are left out');

-- A new item or service sent again with the id the page made: the key refuses the repeat, which wrote nothing.
\set id_capa 'c0000000-0000-4000-8000-000000000001'
\set novo_item 'insert into pecas (id, tenant_id, nome, estoque) values (''c0000000-0000-4000-8000-000000000001'', tenant_atual(), ''Capa'', 3)'
select is(tests.tentar(:'novo_item'), 'ok:1', 'a new item takes the id the page made');
select throws_like(:'novo_item', '%pecas_pkey%', 'sent again, the key refuses it');
select results_eq($$select (select count(*)::int from estoque_movimentos where peca_id = '$$ || :'id_capa' || $$'),
                           (select estoque from pecas where id = '$$ || :'id_capa' || $$')$$,
                  $$values (1, 3)$$, 'the initial quantity entered once');
select is(tests.tentar($$insert into servicos_catalogo (id, tenant_id, nome) values ('c0000000-0000-4000-8000-000000000002', tenant_atual(), 'Limpeza')$$),
          'ok:1', 'a new service takes the id the page made');

select * from finish();
rollback;
