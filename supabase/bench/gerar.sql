-- A busy store for the benchmark: a year of history with about 20,000 orders, 10,000 customers,
-- 30,000 sales and 2,000 items. Loaded in bulk with the row triggers off (replica mode); the columns
-- the triggers would derive (numbers, tokens, totals, stock, history, movements) are computed here.
\set ON_ERROR_STOP 1
select setseed(0.42);

insert into auth.users (id, email) values ('00000000-0000-4000-8000-000000000001', 'bench@kelvora.local');
select set_config('request.jwt.claims', '{"sub":"00000000-0000-4000-8000-000000000001","role":"authenticated"}', false);
select criar_loja('Loja Movimentada', 'loja-movimentada', '11999990000', null, null, 'Dono') as loja \gset
insert into auth.users (id, email) select ('00000000-0000-4000-8000-00000000000' || i)::uuid, 'tec' || i || '@kelvora.local'
from generate_series(2, 4) i;
insert into usuarios (id, tenant_id, nome, papel)
select ('00000000-0000-4000-8000-00000000000' || i)::uuid, :'loja', (array['Carlos', 'Bianca', 'Rafael'])[i - 1], 'funcionario'
from generate_series(2, 4) i;

set session_replication_role = replica;

create temp table nomes (primeiro text[], ultimo text[]);
insert into nomes values (
  array['João', 'José', 'Maria', 'Ana', 'Antônio', 'Francisco', 'Conceição', 'Luís', 'Márcia', 'Paulo', 'Cláudia', 'Sérgio',
        'Fernanda', 'Lúcia', 'Rogério', 'Patrícia', 'André', 'Juliana', 'Mônica', 'Thiago'],
  array['Silva', 'Souza', 'Oliveira', 'Santos', 'Pereira', 'Lima', 'Gonçalves', 'Araújo', 'Ribeiro', 'Gomes', 'Martins',
        'Carvalho', 'Almeida', 'Lopes', 'Conceição', 'Brandão', 'Magalhães', 'Simões']);

create temp table cli as
select row_number() over () as n, gen_random_uuid() as id,
       n1.primeiro[1 + floor(random() * 20)::int] || ' ' || n1.ultimo[1 + floor(random() * 18)::int] || ' '
         || n1.ultimo[1 + floor(random() * 18)::int] as nome,
       (11000000000 + i * 7919 % 8999999999)::text as telefone,
       case when random() < 0.4 then lpad(floor(random() * 99999999999)::bigint::text, 11, '0') end as cpf,
       now() - random() * interval '400 days' as criado_em
from generate_series(1, 10000) i, nomes n1;
create unique index on cli (n);
insert into clientes (id, tenant_id, nome, telefone, cpf, criado_em)
select id, :'loja', nome, telefone, cpf, criado_em from cli;

create temp table itens as
select n, gen_random_uuid() as id,
       case when n % 5 < 3 then 'peca' else 'produto' end as tipo,
       (array['Tela', 'Bateria', 'Conector', 'Película', 'Capinha', 'Carregador', 'Cabo', 'Alto-falante', 'Câmera', 'Tampa'])[1 + n % 10]
         || ' ' || (array['Galaxy', 'iPhone', 'Moto', 'Redmi', 'Xperia'])[1 + (n / 10) % 5] || ' ' || n as nome,
       round((2 + random() * 198)::numeric, 2) as custo, floor(random() * 6)::int as minimo,
       40 + floor(random() * 80)::int as inicial
from generate_series(1, 2000) n;
create unique index on itens (n);
insert into pecas (id, tenant_id, nome, sku, tipo, estoque, estoque_minimo, custo, preco, criado_em)
select id, :'loja', nome, 'SKU' || lpad(n::text, 5, '0'), tipo, 0, minimo, custo, round(custo * 2.2, 2), now() - interval '366 days'
from itens;
insert into estoque_movimentos (tenant_id, peca_id, tipo, quantidade, custo_unit, origem, criado_em)
select :'loja', id, 'entrada', inicial, custo, 'cadastro', now() - interval '366 days' from itens;

create temp table os as
select i, gen_random_uuid() as id, gen_random_uuid() as aparelho_id,
       now() - random() * interval '365 days' as entrada, 1 + floor(random() * 10000)::int as cn, random() as r,
       random() as r2, 1 + floor(random() * 2000)::int as pn, 1 + floor(random() * 2)::int as q,
       (array['00000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000002',
              '00000000-0000-4000-8000-000000000003', '00000000-0000-4000-8000-000000000004'])[1 + floor(random() * 4)::int]::uuid as tecnico
from generate_series(1, 20000) i;
alter table os add column status text, add column entrega timestamptz;
analyze os;
update os set status = case
  when entrada > now() - interval '30 days' then
    (array['orcamento', 'aprovado', 'em_reparo', 'aguardando_peca', 'pronto', 'entregue', 'entregue', 'entregue', 'recusado'])[1 + floor(r * 9)::int]
  when r < 0.90 then 'entregue' when r < 0.94 then 'recusado' when r < 0.97 then 'sem_reparo' when r < 0.985 then 'aguardando_peca'
  else 'pronto' end;
update os set entrega = least(entrada + (1 + r2 * 9) * interval '1 day', now()) where status = 'entregue';

insert into aparelhos (id, tenant_id, marca, modelo, imei, senha_tipo, senha_valor, criado_em)
select aparelho_id, :'loja', (array['Samsung', 'Apple', 'Motorola', 'Xiaomi', 'LG'])[1 + i % 5],
       (array['Galaxy A', 'iPhone ', 'Moto G', 'Redmi Note ', 'K'])[1 + i % 5] || (10 + i % 50),
       lpad((i * 104729)::text, 15, '3'), 'numerica', lpad((i % 10000)::text, 4, '0'), entrada
from os;

insert into ordens (id, tenant_id, numero, status, cliente_id, aparelho_id, defeito_relatado, data_entrada, data_previsao,
                    data_entrega, valor_servico, valor_pecas, desconto, valor_total, forma_pagamento, pago, garantia_dias,
                    tecnico_id, token_publico, criado_em)
select o.id, :'loja', row_number() over (order by o.entrada), o.status, c.id, o.aparelho_id,
       (array['Tela quebrada', 'Não carrega', 'Bateria viciada', 'Caiu na água', 'Sem som'])[1 + o.i % 5],
       o.entrada, o.entrada + interval '3 days', o.entrega, s.preco, coalesce(p.valor, 0), s.desconto,
       s.preco + coalesce(p.valor, 0) - s.desconto,
       case when o.status = 'entregue' then (array['dinheiro', 'pix', 'debito', 'credito'])[1 + o.i % 4] end,
       o.status = 'entregue' and o.r2 > 0.05, 90, o.tecnico, gerar_token(), o.entrada
from os o
join cli c on c.n = o.cn
cross join lateral (select round((50 + o.r2 * 300)::numeric, 0) as preco, case when o.i % 10 = 0 then 10 else 0 end as desconto) s
left join lateral (select o.q * it.custo * 2.2 as valor from itens it where it.n = o.pn and o.i % 2 = 0) p on true;
update ordens set valor_pecas = round(valor_pecas, 2), valor_total = round(valor_total, 2);

insert into ordem_servicos (tenant_id, ordem_id, descricao, preco, criado_em)
select :'loja', o.id, (array['Troca de tela', 'Troca de conector', 'Troca de bateria', 'Limpeza', 'Reparo de placa'])[1 + o.i % 5],
       round((50 + o.r2 * 300)::numeric, 0), o.entrada
from os o;
insert into ordem_pecas (tenant_id, ordem_id, peca_id, quantidade, preco_unit, custo_unit, criado_em)
select :'loja', o.id, it.id, o.q, round(it.custo * 2.2, 2), it.custo, o.entrada
from os o join itens it on it.n = o.pn where o.i % 2 = 0;
insert into estoque_movimentos (tenant_id, peca_id, tipo, quantidade, origem, ordem_id, criado_em)
select :'loja', it.id, 'uso_os', -o.q, 'OS', o.id, o.entrada
from os o join itens it on it.n = o.pn where o.i % 2 = 0;
insert into ordem_checklist (tenant_id, ordem_id, item, estado, ordenacao, criado_em)
select :'loja', o.id, item, case when n = 1 and o.r < 0.5 then 'avariado' else 'ok' end, n, o.entrada
from os o, unnest(array['tela', 'touch', 'câmera frontal', 'câmera traseira', 'alto-falante', 'microfone', 'botões',
                        'carcaça', 'molhou', 'já foi aberto']) with ordinality as c (item, n);
insert into ordem_historico (tenant_id, ordem_id, status_anterior, status_novo, usuario_id, criado_em)
select :'loja'::uuid, o.id, null, 'orcamento', o.tecnico, o.entrada from os o
union all
select :'loja', o.id, 'orcamento', o.status, o.tecnico, coalesce(o.entrega, o.entrada + interval '1 day')
from os o where o.status <> 'orcamento';

create temp table vd as
select i, gen_random_uuid() as id, now() - random() * interval '365 days' as quando, random() as r,
       1 + floor(random() * 3)::int as linhas, case when random() < 0.1 then 1 + floor(random() * 10000)::int end as cn
from generate_series(1, 30000) i;
create temp table vd_itens as
select v.id as venda_id, v.quando, it.id as peca_id, it.nome, 1 + floor(random() * 2)::int as q, round(it.custo * 2.2, 2) as preco,
       it.custo, l
from vd v, generate_series(1, v.linhas) l, lateral (select * from itens where n = 1 + (v.i * 7 + l * 13) % 2000) it;
create index on vd_itens (venda_id);
analyze cli, itens, vd, vd_itens;
insert into vendas (id, tenant_id, numero, cliente_id, subtotal, desconto, total, forma_pagamento, pago, cancelada_em,
                    cancelada_motivo, criado_em)
select v.id, :'loja', row_number() over (order by v.quando), c.id, s.subtotal, d.desconto, s.subtotal - d.desconto,
       (array['dinheiro', 'pix', 'debito', 'credito'])[1 + v.i % 4], v.r > 0.03,
       case when v.r > 0.98 then v.quando + interval '1 hour' end, case when v.r > 0.98 then 'Cliente desistiu' end, v.quando
from vd v
left join cli c on c.n = v.cn
cross join lateral (select sum(q * preco) as subtotal from vd_itens i where i.venda_id = v.id) s
cross join lateral (select case when v.i % 10 = 0 then least(5, s.subtotal) else 0 end as desconto) d;
insert into venda_itens (tenant_id, venda_id, peca_id, descricao, quantidade, preco_unit, custo_unit, criado_em)
select :'loja', venda_id, peca_id, nome, q, preco, custo, quando + l * interval '1 millisecond' from vd_itens;
insert into estoque_movimentos (tenant_id, peca_id, tipo, quantidade, origem, venda_id, criado_em)
select :'loja', i.peca_id, 'venda', -i.q, 'Venda', i.venda_id, i.quando from vd_itens i;
insert into estoque_movimentos (tenant_id, peca_id, tipo, quantidade, origem, venda_id, criado_em)
select :'loja', i.peca_id, 'devolucao_venda', i.q, 'Venda cancelada', i.venda_id, v.cancelada_em
from vd_itens i join vendas v on v.id = i.venda_id where v.cancelada_em is not null;

-- Restock whatever went below zero, then the balances are the movements' sums.
insert into estoque_movimentos (tenant_id, peca_id, tipo, quantidade, custo_unit, origem, criado_em)
select :'loja', m.peca_id, 'entrada', -sum(m.quantidade) + 30, min(it.custo), 'Entrada de mercadoria', now() - interval '180 days'
from estoque_movimentos m join itens it on it.id = m.peca_id
group by m.peca_id having sum(m.quantidade) < 5 and m.peca_id in (select id from itens where n % 7 <> 0);
update pecas p set estoque = s.saldo from (select peca_id, sum(quantidade)::int as saldo from estoque_movimentos group by peca_id) s
where s.peca_id = p.id;
insert into numeradores (tenant_id, tipo, ultimo)
values (:'loja', 'ordem', (select max(numero) from ordens)), (:'loja', 'venda', (select max(numero) from vendas))
on conflict (tenant_id, tipo) do update set ultimo = excluded.ultimo;

set session_replication_role = origin;
analyze;
