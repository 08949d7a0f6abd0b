-- A count made against a balance that has moved since is refused; the balance it saw is sent with it.
begin;
\ir apoio/fixtures.sql
select plan(9);

select tests.nova_loja('loja-contagem') as dono \gset
select tests.nova_peca('Tela', 5, 30, 90) as tela \gset

-- A sale while the shelf was counted: the count of 5 against a balance now 3 must not undo it.
select registrar_venda(jsonb_build_array(jsonb_build_object('peca_id', :'tela', 'quantidade', 2, 'preco_unit', 90)));
select throws_ok(format($$select ajustar_estoque(%L, 5, null, false, 5)$$, :'tela'), 'PT409',
                 'O saldo mudou enquanto você contava: agora é 3. Confira e registre de novo.',
                 'a count against a balance that moved is refused with the balance now');
select is((select estoque from pecas where id = :'tela'), 3, '... the balance stays');
select is((select count(*)::int from estoque_movimentos where peca_id = :'tela' and tipo in ('ajuste', 'perda')), 0,
          '... and no movement is written');

-- Seen again, the same count goes through.
select is(ajustar_estoque(:'tela', 5, null, false, 3), 2, 'a count against the current balance is recorded');
select results_eq(format($$select tipo, quantidade from estoque_movimentos where peca_id = %L order by criado_em desc limit 1$$, :'tela'),
                  $$values ('ajuste'::text, 2)$$, '... as one ajuste of the difference');
select is(ajustar_estoque(p_peca_id => :'tela', p_contado => 1, p_perda => true, p_saldo_visto => 5), -4,
          'named arguments, loss box and the balance seen');
select is((select tipo from estoque_movimentos where peca_id = :'tela' order by criado_em desc limit 1), 'perda', '... a perda');

-- Without the balance seen the count sets the balance, as before; named calls without it are not ambiguous.
select is(ajustar_estoque(p_peca_id => :'tela', p_contado => 4), 3, 'no balance seen: the count wins');
select is((select count(*)::int from pg_proc where proname = 'ajustar_estoque' and pronamespace = 'public'::regnamespace), 1,
          'one form of ajustar_estoque');

select * from finish();
rollback;
