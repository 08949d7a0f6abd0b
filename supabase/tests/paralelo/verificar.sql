-- Checks after the parallel sessions of run.sh (variables: falhas, sessoes, rodadas, peca, outra).
select plan(9);
\set escritas (:sessoes + 1) * :rodadas
select is(:falhas, 0, 'every parallel session ran without error');
select results_eq('select numero from ordens order by numero',
                  'select generate_series(1, ' || :escritas || ')',
                  'concurrent orders got distinct consecutive numbers');
select results_eq('select numero from vendas order by numero',
                  'select generate_series(1, ' || :escritas || ')',
                  'concurrent sales got distinct consecutive numbers');
select is((select estoque from pecas where id = :'peca'),
          (select sum(quantidade)::int from estoque_movimentos where peca_id = :'peca'),
          'the balance equals the sum of the movements');
select is((select estoque from pecas where id = :'peca'),
          100 - (select sum(quantidade)::int from venda_itens where peca_id = :'peca'),
          'every unit sold left the stock once');
select is((select estoque from pecas where id = :'outra'),
          (select sum(quantidade)::int from estoque_movimentos where peca_id = :'outra'),
          'the second item of the two-item sales balances too');
select is((select count(distinct token_publico)::int from ordens), :escritas, 'tokens are unique');
select is((select count(*)::int from ordens where id::text like '00000000-0000-4000-8000-%'), :rodadas,
          'an order every session sent with one id was opened once');
select is((select count(*)::int from vendas where id::text like '00000000-0000-4000-8000-%'), :rodadas,
          'a sale every session sent with one id was registered once');
select * from finish();
