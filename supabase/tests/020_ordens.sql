-- Order triggers: numbers, token, totals, delivery time, status history, the intake-evidence rule.
begin;
\ir apoio/fixtures.sql
select plan(31);

select tests.nova_loja('loja-ordens') as dono \gset
select tests.nova_ordem('11911110001', 150) as os1 \gset
select tests.nova_ordem('11911110002') as os2 \gset

select is((select array_agg(numero order by numero) from ordens), array[1, 2], 'orders are numbered 1, 2 in the store');
select matches((select token_publico from ordens where id = :'os1'), '^[A-Za-z0-9_-]{43}$', 'token is 43 URL-safe characters');
select isnt((select token_publico from ordens where id = :'os1'), (select token_publico from ordens where id = :'os2'),
            'tokens differ');
select is((select status from ordens where id = :'os1'), 'orcamento', 'intake opens the order in orcamento');

-- Totals follow service lines, part lines and the discount.
select is((select valor_servico from ordens where id = :'os1'), 150.00, 'the quote became the first service line');
select tests.nova_peca('Tela', 5, 40, 100) as tela \gset
insert into ordem_servicos (ordem_id, descricao, preco) values (:'os1', 'Limpeza', 30);
select is(tests.tentar($$insert into ordem_pecas (ordem_id, peca_id, quantidade, preco_unit) values ('$$ || :'os1' || $$', '$$ || :'tela' || $$', 2, 1)$$),
          'erro:42501', 'the client cannot price a part line');
insert into ordem_pecas (ordem_id, peca_id, quantidade) values (:'os1', :'tela', 2);
select results_eq($$select valor_servico, valor_pecas, valor_total from ordens where id = '$$ || :'os1' || $$'$$,
                  $$values (180.00::numeric, 200.00::numeric, 380.00::numeric)$$,
                  'services 150+30, parts 2 x 100 from the item price, total 380');
select is((select preco_unit from ordem_pecas where ordem_id = :'os1'), 100.00, 'the part line takes the item price');
select is((select custo_unit from ordem_pecas where ordem_id = :'os1'), 40.00, 'the part line records the item cost');
update ordens set desconto = 80 where id = :'os1';
select is((select valor_total from ordens where id = :'os1'), 300.00, 'discount lowers the total');
delete from ordem_servicos where ordem_id = :'os1' and descricao = 'Limpeza';
select is((select valor_total from ordens where id = :'os1'), 270.00, 'removing a service line recomputes');
delete from ordem_pecas where ordem_id = :'os1';
select results_eq($$select valor_pecas, valor_total from ordens where id = '$$ || :'os1' || $$'$$,
                  $$values (0.00::numeric, 70.00::numeric)$$, 'removing the part line recomputes');
update ordens set desconto = 500 where id = :'os1';
select is((select valor_total from ordens where id = :'os1'), -350.00, 'a discount above the value is kept (the dialog allows it)');
select throws_ok($$update ordens set desconto = -1 where id = '$$ || :'os1' || $$'$$, '23514', null, 'negative discount refused');
select is(tests.tentar($$update ordens set valor_total = 1 where id = '$$ || :'os1' || $$'$$), 'erro:42501',
          'the client cannot write the total');
update ordens set desconto = 0 where id = :'os1';

-- History and delivery time.
select is((select count(*)::int from ordem_historico where ordem_id = :'os1' and status_anterior is null and status_novo = 'orcamento'),
          1, 'creation writes a history row');
select is((select usuario_id from ordem_historico where ordem_id = :'os1'), :'dono'::uuid, 'the history names the acting user');
update ordens set status = 'aprovado' where id = :'os1';
update ordens set laudo_tecnico = 'ok', tecnico_id = :'dono' where id = :'os1';
select is((select tecnico_id from ordens where id = :'os1'), :'dono'::uuid, 'a member of the store can be the technician');
update ordens set status = 'aprovado' where id = :'os1';
select is((select count(*)::int from ordem_historico where ordem_id = :'os1'), 2, 'one row per real status change only');
update ordens set status = 'entregue', forma_pagamento = 'pix', pago = false where id = :'os1';
select ok((select data_entrega between now() - interval '1 minute' and now() from ordens where id = :'os1'),
          'delivery stamps data_entrega');
select is((select status_anterior || '>' || status_novo from ordem_historico where ordem_id = :'os1'
           order by criado_em desc limit 1), 'aprovado>entregue', 'delivery recorded in the history');
select is(tests.tentar($$update ordens set data_entrega = now() - interval '9 days' where id = '$$ || :'os1' || $$'$$),
          'erro:42501', 'the client cannot write data_entrega');
select data_entrega as entrega1 from ordens where id = :'os1' \gset
update ordens set status = 'entregue', pago = true where id = :'os1';
select is((select data_entrega from ordens where id = :'os1'), :'entrega1'::timestamptz, 'delivering again keeps the delivery time');
update ordens set status = 'pronto' where id = :'os1';
select results_eq($$select data_entrega, pago, forma_pagamento from ordens where id = '$$ || :'os1' || $$'$$,
                  $$values (null::timestamptz, true, 'pix'::text)$$,
                  'leaving entregue clears data_entrega and keeps pago and the method');
select throws_ok($$update ordens set status = 'perdido' where id = '$$ || :'os2' || $$'$$, '23514', null,
                 'unknown status refused');

-- exigir_entrada: checklist filled (none nao_testado) and an entry photo before orcamento -> em_reparo.
select tests.sair();
update tenants set exigir_entrada = true;
select tests.entrar(:'dono');
select throws_like($$update ordens set status = 'em_reparo' where id = '$$ || :'os2' || $$'$$,
                   '%checklist de entrada (1 item em "Não testado") e uma foto de entrada%',
                   'refused while the checklist has an untested item and there is no photo');
update ordem_checklist set estado = 'avariado' where ordem_id = :'os2';
select throws_like($$update ordens set status = 'em_reparo' where id = '$$ || :'os2' || $$'$$,
                   '%Falta: uma foto de entrada.%', 'refused without the entry photo');
insert into ordem_fotos (ordem_id, url, momento)
values (:'os2', (select tenant_atual()) || '/' || :'os2' || '/saida.jpg', 'saida');
select throws_like($$update ordens set status = 'em_reparo' where id = '$$ || :'os2' || $$'$$,
                   '%foto de entrada%', 'a photo of another moment does not count');
insert into ordem_fotos (ordem_id, url, momento)
values (:'os2', (select tenant_atual()) || '/' || :'os2' || '/entrada.jpg', 'entrada');
select lives_ok($$update ordens set status = 'em_reparo' where id = '$$ || :'os2' || $$'$$, 'allowed with both');
select lives_ok($$update ordens set status = 'aprovado' where id = '$$ || :'os2' || $$'$$,
                'other moves are not affected');
select tests.sair();
delete from ordem_checklist where ordem_id = :'os2';
select tests.entrar(:'dono');
update ordens set status = 'orcamento' where id = :'os2';
select throws_like($$update ordens set status = 'em_reparo' where id = '$$ || :'os2' || $$'$$,
                   '%a OS não tem checklist%', 'an order without checklist rows is refused');

select * from finish();
rollback;
