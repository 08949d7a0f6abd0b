-- The vocabularies and ranges held by constraints, whoever writes the row.
begin;
\ir apoio/fixtures.sql
select plan(26);

select tests.nova_loja('loja-regras') as dono \gset
select tests.nova_ordem() as os \gset
select tests.nova_peca('Tela', 3) as peca \gset
select tests.sair();
select tenant_id as loja, aparelho_id as ap from ordens where id = :'os' \gset

select is(tests.tentar(sql), 'erro:23514', descricao) from (values
  (format($$update ordens set status = 'perdida' where id = %L$$, :'os'), 'order status outside the vocabulary'),
  (format($$update ordens set garantia_dias = 3651 where id = %L$$, :'os'), 'warranty above 3650 days'),
  (format($$update ordens set garantia_dias = -1 where id = %L$$, :'os'), 'negative warranty'),
  (format($$update ordens set forma_pagamento = 'cheque' where id = %L$$, :'os'), 'payment method outside the vocabulary'),
  (format($$update ordens set defeito_relatado = ' ab ' where id = %L$$, :'os'), 'defect under 3 characters'),
  (format($$update ordem_checklist set estado = 'quebrado' where ordem_id = %L$$, :'os'), 'checklist state outside the vocabulary'),
  (format($$insert into ordem_fotos (ordem_id, url, momento) values (%L, %L, 'depois')$$, :'os', :'loja' || '/x.jpg'), 'photo moment outside the vocabulary'),
  (format($$insert into ordem_servicos (ordem_id, descricao, preco) values (%L, 'X', -0.01)$$, :'os'), 'negative service price'),
  (format($$insert into ordem_encomendas (ordem_id, descricao, custo) values (%L, 'Tela', -1)$$, :'os'), 'negative supplier cost'),
  (format($$insert into ordem_encomendas (ordem_id, descricao) values (%L, 'T')$$, :'os'), 'supplier order under 2 characters'),
  (format($$insert into ordem_pecas (ordem_id, peca_id, quantidade) values (%L, %L, 0)$$, :'os', :'peca'), 'part quantity below 1'),
  (format($$update pecas set preco = -1 where id = %L$$, :'peca'), 'negative item price'),
  (format($$update pecas set custo = -1 where id = %L$$, :'peca'), 'negative item cost'),
  (format($$update pecas set estoque_minimo = -1 where id = %L$$, :'peca'), 'negative minimum'),
  (format($$update pecas set tipo = 'servico' where id = %L$$, :'peca'), 'item type outside the vocabulary'),
  (format($$insert into servicos_catalogo (tenant_id, nome, preco_padrao) values (%L, 'Limpeza', -1)$$, :'loja'), 'negative catalogue price'),
  (format($$insert into servicos_catalogo (tenant_id, nome, tempo_estimado) values (%L, 'Limpeza', 0)$$, :'loja'), 'catalogue time of 0'),
  (format($$insert into estoque_movimentos (tenant_id, peca_id, tipo, quantidade) values (%L, %L, 'venda', 2)$$, :'loja', :'peca'), 'a sale movement that adds'),
  (format($$insert into estoque_movimentos (tenant_id, peca_id, tipo, quantidade) values (%L, %L, 'entrada', -2)$$, :'loja', :'peca'), 'an entry that takes away'),
  (format($$insert into estoque_movimentos (tenant_id, peca_id, tipo, quantidade) values (%L, %L, 'roubo', -1)$$, :'loja', :'peca'), 'movement type outside the vocabulary'),
  (format($$update aparelhos set imei = '1234567890123456' where id = %L$$, :'ap'), 'IMEI above 15 digits'),
  (format($$update aparelhos set imei = '35693803564380a' where id = %L$$, :'ap'), 'IMEI with a letter'),
  (format($$update aparelhos set senha_tipo = 'numerica', senha_valor = '12a4' where id = %L$$, :'ap'), 'PIN with a letter'),
  (format($$update aparelhos set senha_tipo = 'padrao', senha_valor = '0-1-9-2' where id = %L$$, :'ap'), 'pattern with a dot outside 0..8'),
  (format($$update aparelhos set senha_tipo = 'nenhuma', senha_valor = '1234' where id = %L$$, :'ap'), 'no lock with a value')
) as t (sql, descricao);
select is(tests.tentar(format($$update aparelhos set senha_tipo = 'padrao', senha_valor = '6-3-0-1-2' where id = %L$$, :'ap')),
          'ok:1', 'a pattern of 5 distinct dots is accepted');

select * from finish();
rollback;
