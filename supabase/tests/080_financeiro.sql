-- Financial summary: every figure on a known month, the zone of por_dia, empty and reversed periods.
begin;
\ir apoio/fixtures.sql
select plan(12);

select tests.nova_loja('loja-fin') as dono \gset
select tests.novo_funcionario(:'dono', 'tec@teste.local') as tec \gset
select tests.entrar(:'dono');
select tests.nova_peca('Tela', 10, 20, 50) as tela \gset
select tests.nova_peca('Capa', 10, 6, 30) as capa \gset
select tests.nova_ordem('11900000001') as a \gset
select tests.nova_ordem('11900000002') as b \gset
select tests.nova_ordem('11900000003') as c \gset
select tests.nova_ordem('11900000004') as d \gset
insert into ordem_servicos (ordem_id, descricao, preco) values (:'a', 'Troca de tela', 100), (:'b', 'Limpeza', 50),
  (:'c', 'Fora do mês', 999), (:'d', 'Não entregue', 777);
insert into ordem_pecas (ordem_id, peca_id, quantidade) values (:'a', :'tela', 2);
update ordens set desconto = 20, tecnico_id = :'dono', status = 'entregue', pago = true where id = :'a';
update ordens set tecnico_id = :'tec', status = 'entregue', pago = false where id = :'b';
update ordens set status = 'entregue' where id = :'c';
select ordem_id as r from abrir_garantia(:'a', 'voltou') \gset
select venda_id as s1 from registrar_venda(jsonb_build_array(jsonb_build_object('peca_id', :'capa', 'quantidade', 2, 'preco_unit', 30)), 5, 'pix', true) \gset
select venda_id as s2 from registrar_venda(jsonb_build_array(jsonb_build_object('peca_id', :'capa', 'quantidade', 1, 'preco_unit', 30)), 0, 'pix', false) \gset
select venda_id as s3 from registrar_venda(jsonb_build_array(jsonb_build_object('peca_id', :'capa', 'quantidade', 1, 'preco_unit', 30)), 0, 'pix', true) \gset
select cancelar_venda(:'s3', null);

-- Place everything in March 2026, São Paulo time (UTC-3).
select tests.sair();
update ordens set data_entrada = '2026-03-08 15:00Z', data_entrega = '2026-03-10 15:00Z' where id = :'a';
update ordens set data_entrada = '2026-03-27 02:30Z', data_entrega = '2026-04-01 02:30Z' where id = :'b';  -- 31/03 23:30 local
update ordens set data_entrada = '2026-03-30 12:00Z', data_entrega = '2026-04-01 03:30Z' where id = :'c';  -- 01/04 00:30 local
update ordens set data_entrada = '2026-03-20 12:00Z' where id = :'r';
update vendas set criado_em = '2026-03-10 12:00Z' where id = :'s1';
update vendas set criado_em = '2026-03-15 12:00Z' where id in (:'s2', :'s3');
select tests.entrar(:'dono');

select resumo_financeiro('2026-03-01 03:00Z', '2026-04-01 03:00Z', 'America/Sao_Paulo') as r \gset
select is((:'r'::jsonb) - array['por_dia', 'servicos', 'pecas', 'produtos', 'tecnicos'],
          jsonb_build_object(
            'total_geral', 315, 'lucro_geral', 257, 'a_receber_geral', 80,
            'faturamento', 230, 'total_servicos', 150, 'total_pecas', 100, 'total_descontos', 20, 'custo_pecas', 40,
            'lucro_bruto', 190, 'ticket_medio', 115, 'entregues', 2, 'prazo_medio_dias', 3.5, 'retrabalho', 1,
            'balcao_faturamento', 85, 'balcao_custo', 18, 'balcao_lucro', 67, 'balcao_vendas', 2, 'balcao_itens', 3,
            'balcao_ticket_medio', 42.5),
          'figures of the month: delivered orders by delivery date, sales without the cancelled one');
select is((:'r'::jsonb) -> 'por_dia',
          '[{"dia": "2026-03-10", "valor": 180, "balcao": 55}, {"dia": "2026-03-15", "valor": 0, "balcao": 30},
            {"dia": "2026-03-31", "valor": 50, "balcao": 0}]'::jsonb,
          'days with movement, in the zone sent');
select is((:'r'::jsonb) -> 'servicos',
          '[{"nome": "Troca de tela", "quantas": 1, "valor": 100}, {"nome": "Limpeza", "quantas": 1, "valor": 50}]'::jsonb,
          'top services');
select is((:'r'::jsonb) -> 'pecas', '[{"nome": "Tela", "quantas": 2, "valor": 100}]'::jsonb, 'top parts');
select is((:'r'::jsonb) -> 'produtos', '[{"nome": "Capa", "quantas": 3, "valor": 90, "lucro": 72}]'::jsonb, 'top products');
select is((:'r'::jsonb) -> 'tecnicos',
          '[{"nome": "Dono loja-fin", "ordens": 1, "retrabalho": 1, "faturamento": 180, "lucro": 140},
            {"nome": "Funcionário", "ordens": 1, "retrabalho": 0, "faturamento": 50, "lucro": 50}]'::jsonb,
          'per technician, returns charged to the origin technician');
select is(resumo_financeiro('2026-03-01 03:00Z', '2026-04-01 03:00Z', 'UTC') -> 'por_dia' -> 2 ->> 'dia', '2026-04-01',
          'in UTC the late delivery falls on the next day');
select is(resumo_financeiro('2026-03-01 03:00Z', '2026-04-01 03:00Z', null) -> 'por_dia' -> 2 ->> 'dia', '2026-03-31',
          'no zone means São Paulo');

select resumo_financeiro('2026-04-01 03:00Z', '2026-03-01 03:00Z', 'America/Sao_Paulo') as inv \gset
select is((:'inv'::jsonb) ->> 'total_geral', '0', 'a reversed period counts nothing');
select is(jsonb_build_array((:'inv'::jsonb) -> 'por_dia', (:'inv'::jsonb) -> 'tecnicos', (:'inv'::jsonb) -> 'produtos'),
          '[[], [], []]'::jsonb, '... with empty lists');
select throws_ok($$select resumo_financeiro(now(), now(), 'Marte/Olimpo')$$, '22023', 'Fuso horário desconhecido: Marte/Olimpo.',
                 'an unknown zone is refused');
select throws_ok($$select resumo_financeiro(null, now())$$, '22023', null, 'a missing bound is refused');

select * from finish();
rollback;
