-- Times the store's heavy reads as its owner (row security on), then prints their plans.
\set ON_ERROR_STOP 1
\pset footer off
drop schema if exists bench cascade;
create schema bench;
grant usage on schema bench to authenticated;
create table bench.consultas (ordem int, nome text, sql text);
grant select on bench.consultas to authenticated;
insert into bench.consultas values
 (1, 'quadro (OS abertas + entregues em 30 dias)', $q$
  select o.id, o.numero, o.status, o.defeito_relatado, o.data_entrada, o.data_previsao, o.data_entrega, o.valor_servico,
         o.valor_pecas, o.desconto, o.valor_total, o.pago, o.token_publico, o.garantia_dias,
         (select json_build_object('nome', c.nome, 'telefone', c.telefone) from public.clientes c where c.id = o.cliente_id) as cliente,
         (select json_build_object('marca', a.marca, 'modelo', a.modelo, 'cor', a.cor, 'imei', a.imei)
            from public.aparelhos a where a.id = o.aparelho_id) as aparelho
  from public.ordens o
  where o.status in ('orcamento', 'aprovado', 'em_reparo', 'aguardando_peca', 'pronto', 'entregue')
    and (o.status <> 'entregue' or o.data_entrega >= now() - interval '30 days')
  order by o.data_entrada $q$),
 (2, 'listar_clientes sem termo', $q$ select * from public.listar_clientes('', 'todos') $q$),
 (3, 'listar_clientes termo "silva"', $q$ select * from public.listar_clientes('silva', 'todos') $q$),
 (4, 'listar_clientes termo "98765" (telefone)', $q$ select * from public.listar_clientes('98765', 'todos') $q$),
 (5, 'listar_clientes filtro abertas', $q$ select * from public.listar_clientes('', 'abertas') $q$),
 (6, 'resumo_financeiro mês', $q$ select public.resumo_financeiro(date_trunc('month', now()), date_trunc('month', now()) + interval '1 month', 'America/Sao_Paulo') as r $q$),
 (7, 'resumo_financeiro ano', $q$ select public.resumo_financeiro(now() - interval '365 days', now(), 'America/Sao_Paulo') as r $q$),
 (8, 'a receber: OS entregues não pagas', $q$
  select o.id, o.numero, o.valor_total, o.data_entrega, o.forma_pagamento,
         (select json_build_object('nome', c.nome, 'telefone', c.telefone) from public.clientes c where c.id = o.cliente_id) as cliente,
         (select json_build_object('marca', a.marca, 'modelo', a.modelo) from public.aparelhos a where a.id = o.aparelho_id) as aparelho
  from public.ordens o where o.data_entrega is not null and o.pago = false order by o.data_entrega $q$),
 (9, 'a receber: vendas não pagas', $q$
  select v.id, v.numero, v.total, v.criado_em, v.forma_pagamento,
         (select json_build_object('nome', c.nome, 'telefone', c.telefone) from public.clientes c where c.id = v.cliente_id) as cliente
  from public.vendas v where v.pago = false and v.cancelada_em is null order by v.criado_em $q$),
 (10, 'lista_de_compras', $q$ select * from public.lista_de_compras() $q$),
 (11, 'painel: OS para avisar (última linha do histórico)', $q$
  select o.id, o.numero, o.status, (select h.criado_em from public.ordem_historico h where h.ordem_id = o.id
                                    order by h.criado_em desc limit 1) as ultimo
  from public.ordens o where o.status in ('pronto', 'orcamento') $q$);

create function bench.medir(p_vezes int) returns table (consulta text, linhas bigint, min_ms numeric, mediana_ms numeric, max_ms numeric)
language plpgsql as $$
declare
  c record;
  t0 timestamptz;
  tempos numeric[];
  n bigint;
begin
  for c in select * from bench.consultas order by ordem loop
    execute 'select count(*) from (' || c.sql || ') x' into n;
    tempos := '{}';
    for i in 1..p_vezes loop
      t0 := clock_timestamp();
      -- Render every column, as the REST layer would.
      execute 'select sum(length(x::text)) from (' || c.sql || ') x';
      tempos := tempos || (extract(epoch from clock_timestamp() - t0) * 1000)::numeric;
    end loop;
    return query select c.nome, n, round(min(t), 1), round((percentile_cont(0.5) within group (order by t))::numeric, 1),
                        round(max(t), 1)
                 from unnest(tempos) t;
  end loop;
end $$;
grant execute on function bench.medir(int) to authenticated;

select set_config('request.jwt.claims', '{"sub":"00000000-0000-4000-8000-000000000001","role":"authenticated"}', false) is not null as entrou \gset
\echo '== Tempos (ms), 7 execuções cada, como o dono da loja (com row security) =='
set role authenticated;
select * from bench.medir(7);
reset role;

\echo
\echo '== Planos (EXPLAIN ANALYZE, com as consultas internas dos procedimentos) =='
load 'auto_explain';
set auto_explain.log_min_duration = 2;
set auto_explain.log_analyze = on;
set auto_explain.log_buffers = on;
set auto_explain.log_nested_statements = on;
set auto_explain.log_timing = on;
set client_min_messages = log;
set role authenticated;
select format('select %L as consulta', nome), sql from bench.consultas order by ordem \gexec
