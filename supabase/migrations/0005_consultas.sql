-- Reads computed by the backend (customer directory, shopping list, financial summary) and the sample
-- data of a new store.
--
-- Decisions taken here:
-- * `listar_clientes`: a term of 2 characters or more (after trimming) matches the name accent- and
--   case-blind, and, when it holds 3 digits or more, those digits inside the phone or the CPF.
--   `ordens` counts every order of the customer; `abertas` those in orcamento, aprovado, em_reparo,
--   aguardando_peca or pronto. A visit is an order's entry, its delivery, or a sale not cancelled;
--   `ultima_visita` is the latest, null without any. `total` sums the delivered orders' `valor_total`
--   and the sales' `total` (not cancelled). `aparelhos` lists each distinct "marca modelo" once,
--   most recent first, joined by ", ". `sem_retorno`: a last visit more than 6 months ago (customers
--   never seen are left out). Rows come by name, accent-blind. Every matching row is returned.
-- * `lista_de_compras`: active items at or below their minimum that are worth buying (a minimum above
--   0, units that left in the last 30 days, or a negative balance). `saida_30d` = units sold at the
--   counter and used in orders in the last 30 days, less what came back from those, never below 0.
--   `sugestao` = what brings the balance to the larger of twice the minimum and `saida_30d`, at
--   least 1. Most urgent first (furthest below the minimum, then the fastest moving, then the name).
-- * `resumo_financeiro`: service counts the orders with status `entregue` whose `data_entrega` falls
--   in [p_de, p_ate); the counter counts the sales made in it that are not cancelled. `faturamento`
--   = sum of `valor_total` (= services + parts − discounts); costs come from the `custo_unit` recorded
--   on part lines and sale lines. `entregues` counts every delivered order, warranty returns included;
--   `ticket_medio` divides by the delivered orders that are not returns. `prazo_medio_dias`: mean of
--   delivery − entry in days. `retrabalho`: warranty returns opened in the period (per technician:
--   those whose origin order was that technician's). `a_receber_geral`: the unpaid part of the
--   period's delivered orders and sales. `total_geral` and `lucro_geral` add service and counter.
--   `por_dia`: calendar days in `p_fuso` that had a delivery or a sale. Top lists: the 10 first by
--   quantity, then value, then name; services are grouped by their description (`quantas` = lines),
--   parts and products by item (`quantas` = units); products' `valor` is before the sale's discount
--   and their `lucro` is `valor` − units × recorded cost. `tecnicos`:
--   every technician with a delivery or a return in the period ("Sem técnico" for none), by profit.
--   A reversed or empty period gives zeros and empty lists; an unknown time zone is refused.
-- * `semear_dados_exemplo` on a store that already has customers, orders or items does nothing.

create or replace function public.normalizar_busca(p text) returns text
language sql immutable
set search_path = ''
as $$
  select lower(translate(coalesce(p, ''),
    'ÁÀÂÃÄÅÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑÝáàâãäåéèêëíìîïóòôõöúùûüçñýÿ',
    'AAAAAAEEEEIIIIOOOOOUUUUCNYaaaaaaeeeeiiiiooooouuuucnyy'))
$$;

-- The folded name is kept with the row, so searching and ordering the directory call nothing per row.
alter table public.clientes add column if not exists nome_busca text
  generated always as (public.normalizar_busca(nome)) stored;
create index if not exists clientes_tenant_nome_busca on public.clientes (tenant_id, nome_busca);

create or replace function public.listar_clientes(p_termo text default '', p_filtro text default 'todos')
returns table (id uuid, nome text, telefone text, cpf text, ordens integer, abertas integer,
               ultima_visita timestamptz, total numeric, aparelhos text)
language plpgsql stable security definer
set search_path = ''
set plan_cache_mode = force_custom_plan
-- Row estimates of these aggregates run high; compiling them (JIT) costs more than running them.
set jit = off
as $$
declare
  v_tenant uuid := public.exigir_loja();
  v_texto text := public.normalizar_busca(btrim(coalesce(p_termo, '')));
  v_digitos text := coalesce(public.so_digitos(p_termo), '');
  v_filtro text := coalesce(nullif(btrim(p_filtro), ''), 'todos');
begin
  if v_filtro not in ('todos', 'abertas', 'sem_retorno') then
    raise exception using message = 'Filtro de clientes inválido.', errcode = '22023';
  end if;
  return query
  with base as (
    select c.id, c.nome, c.telefone, c.cpf, c.nome_busca
    from public.clientes c
    where c.tenant_id = v_tenant
      and (char_length(v_texto) < 2
           or strpos(c.nome_busca, v_texto) > 0
           or (char_length(v_digitos) >= 3
               and (strpos(c.telefone, v_digitos) > 0 or strpos(coalesce(c.cpf, ''), v_digitos) > 0)))
  ),
  -- One pass over the orders: per customer and device first, then per customer.
  por_aparelho as (
    select o.cliente_id, a.marca || ' ' || a.modelo as aparelho, max(o.data_entrada) as recente,
           count(*) as ordens,
           count(*) filter (where o.status in ('orcamento', 'aprovado', 'em_reparo', 'aguardando_peca', 'pronto')) as abertas,
           max(greatest(o.data_entrada, o.data_entrega)) as ultima,
           coalesce(sum(o.valor_total) filter (where o.status = 'entregue'), 0) as total
    from public.ordens o left join public.aparelhos a on a.id = o.aparelho_id
    where o.tenant_id = v_tenant and o.cliente_id in (select b.id from base b)
    group by o.cliente_id, a.marca || ' ' || a.modelo
  ),
  os as (
    select d.cliente_id, sum(d.ordens)::integer as ordens, sum(d.abertas)::integer as abertas, max(d.ultima) as ultima,
           sum(d.total) as total,
           string_agg(d.aparelho, ', ' order by d.recente desc, d.aparelho) as aparelhos
    from por_aparelho d
    group by d.cliente_id
  ),
  vd as (
    select v.cliente_id, max(v.criado_em) as ultima, sum(v.total) as total
    from public.vendas v
    where v.tenant_id = v_tenant and v.cancelada_em is null and v.cliente_id in (select b.id from base b)
    group by v.cliente_id
  )
  select b.id, b.nome, b.telefone, b.cpf,
         coalesce(os.ordens, 0), coalesce(os.abertas, 0),
         nullif(greatest(coalesce(os.ultima, '-infinity'), coalesce(vd.ultima, '-infinity')), '-infinity'::timestamptz),
         (coalesce(os.total, 0) + coalesce(vd.total, 0))::numeric(12, 2),
         coalesce(os.aparelhos, '')
  from base b
  left join os on os.cliente_id = b.id
  left join vd on vd.cliente_id = b.id
  where v_filtro = 'todos'
     or (v_filtro = 'abertas' and coalesce(os.abertas, 0) > 0)
     or (v_filtro = 'sem_retorno'
         and greatest(coalesce(os.ultima, '-infinity'), coalesce(vd.ultima, '-infinity')) > '-infinity'::timestamptz
         and greatest(coalesce(os.ultima, '-infinity'), coalesce(vd.ultima, '-infinity')) < now() - interval '6 months')
  order by b.nome_busca, b.nome, b.id;
end
$$;

create or replace function public.lista_de_compras()
returns table (peca_id uuid, nome text, sku text, estoque integer, estoque_minimo integer, saida_30d integer,
               sugestao integer, custo numeric)
language plpgsql stable security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_loja();
begin
  return query
  with saida as (
    select m.peca_id, greatest(0, -sum(m.quantidade))::integer as saida
    from public.estoque_movimentos m
    where m.tenant_id = v_tenant and m.criado_em >= now() - interval '30 days'
      and m.tipo in ('venda', 'uso_os', 'devolucao_venda', 'devolucao_os')
    group by m.peca_id
  )
  select p.id, p.nome, p.sku, p.estoque, p.estoque_minimo, coalesce(s.saida, 0),
         greatest(greatest(2 * p.estoque_minimo, coalesce(s.saida, 0)) - p.estoque, 1),
         p.custo
  from public.pecas p left join saida s on s.peca_id = p.id
  where p.tenant_id = v_tenant and p.ativo and p.estoque <= p.estoque_minimo
    and (p.estoque_minimo > 0 or coalesce(s.saida, 0) > 0 or p.estoque < 0)
  order by p.estoque - p.estoque_minimo, coalesce(s.saida, 0) desc, p.nome, p.id;
end
$$;

create or replace function public.resumo_financeiro(p_de timestamptz, p_ate timestamptz,
                                                    p_fuso text default 'America/Sao_Paulo')
returns jsonb
language plpgsql stable security definer
set search_path = ''
set plan_cache_mode = force_custom_plan
-- Row estimates of these aggregates run high; compiling them (JIT) costs more than running them.
set jit = off
as $$
declare
  v_tenant uuid := public.exigir_loja();
  v_fuso text := coalesce(nullif(btrim(p_fuso), ''), 'America/Sao_Paulo');
  v_resumo jsonb;
begin
  if p_de is null or p_ate is null then
    raise exception using message = 'Informe o início e o fim do período.', errcode = '22023';
  end if;
  begin
    perform now() at time zone v_fuso;
  exception when invalid_parameter_value then
    raise exception using message = 'Fuso horário desconhecido: ' || v_fuso || '.', errcode = '22023';
  end;

  with
  entregues as (
    select o.id, o.valor_servico, o.valor_pecas, o.desconto, o.valor_total, o.pago, o.data_entrada,
           o.data_entrega, o.tecnico_id, o.ordem_origem_id
    from public.ordens o
    where o.tenant_id = v_tenant and o.status = 'entregue' and o.data_entrega >= p_de and o.data_entrega < p_ate
  ),
  os as (
    select e.*, coalesce(c.custo, 0) as custo
    from entregues e
    left join (select p.ordem_id, sum(p.quantidade * p.custo_unit) as custo
               from entregues e2 join public.ordem_pecas p on p.ordem_id = e2.id
               group by p.ordem_id) c on c.ordem_id = e.id
  ),
  vd as (
    select v.id, v.total, v.pago, v.criado_em
    from public.vendas v
    where v.tenant_id = v_tenant and v.cancelada_em is null and v.criado_em >= p_de and v.criado_em < p_ate
  ),
  itens as (
    select i.* from vd join public.venda_itens i on i.venda_id = vd.id
  ),
  retornos as (
    select r.id, origem.tecnico_id
    from public.ordens r join public.ordens origem on origem.id = r.ordem_origem_id
    where r.tenant_id = v_tenant and r.data_entrada >= p_de and r.data_entrada < p_ate
  ),
  servico as (
    select coalesce(sum(valor_servico), 0) as servicos, coalesce(sum(valor_pecas), 0) as pecas,
           coalesce(sum(desconto), 0) as descontos, coalesce(sum(valor_total), 0) as faturamento,
           coalesce(sum(custo), 0) as custo, count(*) as entregues,
           count(*) filter (where ordem_origem_id is null) as cobradas,
           coalesce(sum(valor_total) filter (where not pago), 0) as a_receber,
           avg(extract(epoch from data_entrega - data_entrada) / 86400) as prazo
    from os
  ),
  balcao as (
    select coalesce(sum(total), 0) as faturamento, count(*) as vendas,
           coalesce(sum(total) filter (where not pago), 0) as a_receber,
           coalesce((select sum(quantidade * custo_unit) from itens), 0) as custo,
           coalesce((select sum(quantidade) from itens), 0) as itens
    from vd
  ),
  dias as (
    select d.dia, sum(d.valor) as valor, sum(d.balcao) as balcao
    from (select (os.data_entrega at time zone v_fuso)::date as dia, os.valor_total as valor, 0 as balcao from os
          union all
          select (vd.criado_em at time zone v_fuso)::date, 0, vd.total from vd) d
    group by d.dia
  ),
  top_servicos as (
    select btrim(s.descricao) as nome, count(*) as quantas, sum(s.preco) as valor
    from public.ordem_servicos s where s.ordem_id in (select os.id from os)
    group by btrim(s.descricao)
    order by quantas desc, valor desc, nome limit 10
  ),
  top_pecas as (
    select coalesce(p.nome, 'Peça removida do catálogo') as nome, sum(l.quantidade) as quantas,
           sum(l.quantidade * l.preco_unit) as valor
    from public.ordem_pecas l left join public.pecas p on p.id = l.peca_id
    where l.ordem_id in (select os.id from os)
    group by l.peca_id, p.nome
    order by quantas desc, valor desc, nome limit 10
  ),
  top_produtos as (
    select max(i.descricao) as nome, sum(i.quantidade) as quantas,
           sum(i.quantidade * i.preco_unit) as valor,
           sum(i.quantidade * (i.preco_unit - i.custo_unit)) as lucro
    from itens i
    group by coalesce(i.peca_id::text, i.descricao)
    order by quantas desc, valor desc, nome limit 10
  ),
  tecnicos as (
    select coalesce(u.nome, 'Sem técnico') as nome, t.ordens, t.retrabalho, t.faturamento, t.lucro
    from (select k.tecnico_id,
                 (select count(*) from os where os.tecnico_id is not distinct from k.tecnico_id) as ordens,
                 (select count(*) from retornos r where r.tecnico_id is not distinct from k.tecnico_id) as retrabalho,
                 (select coalesce(sum(os.valor_total), 0) from os where os.tecnico_id is not distinct from k.tecnico_id) as faturamento,
                 (select coalesce(sum(os.valor_total - os.custo), 0) from os where os.tecnico_id is not distinct from k.tecnico_id) as lucro
          from (select os.tecnico_id from os union select r.tecnico_id from retornos r) k) t
    left join public.usuarios u on u.id = t.tecnico_id
  )
  select jsonb_build_object(
    'total_geral', servico.faturamento + balcao.faturamento,
    'lucro_geral', servico.faturamento - servico.custo + balcao.faturamento - balcao.custo,
    'a_receber_geral', servico.a_receber + balcao.a_receber,
    'faturamento', servico.faturamento,
    'total_servicos', servico.servicos,
    'total_pecas', servico.pecas,
    'total_descontos', servico.descontos,
    'custo_pecas', servico.custo,
    'lucro_bruto', servico.faturamento - servico.custo,
    'ticket_medio', round(coalesce(servico.faturamento / nullif(servico.cobradas, 0), 0), 2),
    'entregues', servico.entregues,
    'prazo_medio_dias', round(coalesce(servico.prazo, 0)::numeric, 2),
    'retrabalho', (select count(*) from retornos),
    'balcao_faturamento', balcao.faturamento,
    'balcao_custo', balcao.custo,
    'balcao_lucro', balcao.faturamento - balcao.custo,
    'balcao_vendas', balcao.vendas,
    'balcao_itens', balcao.itens,
    'balcao_ticket_medio', round(coalesce(balcao.faturamento / nullif(balcao.vendas, 0), 0), 2),
    'por_dia', coalesce((select jsonb_agg(jsonb_build_object('dia', to_char(d.dia, 'YYYY-MM-DD'),
                                                             'valor', d.valor, 'balcao', d.balcao) order by d.dia)
                         from dias d), '[]'::jsonb),
    'servicos', coalesce((select jsonb_agg(to_jsonb(t) order by t.quantas desc, t.valor desc, t.nome) from top_servicos t), '[]'::jsonb),
    'pecas', coalesce((select jsonb_agg(to_jsonb(t) order by t.quantas desc, t.valor desc, t.nome) from top_pecas t), '[]'::jsonb),
    'produtos', coalesce((select jsonb_agg(to_jsonb(t) order by t.quantas desc, t.valor desc, t.nome) from top_produtos t), '[]'::jsonb),
    'tecnicos', coalesce((select jsonb_agg(to_jsonb(t) order by t.lucro desc, t.nome) from tecnicos t), '[]'::jsonb)
  ) into v_resumo
  from servico, balcao;
  return v_resumo;
end
$$;

create or replace function public.semear_dados_exemplo() returns void
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_loja();
  v_maria uuid;
  v_joao uuid;
  v_tela uuid;
  v_bateria uuid;
  v_conector uuid;
  v_aparelho uuid;
  v_ordem uuid;
  v_itens text[] := array['tela', 'touch', 'câmera frontal', 'câmera traseira', 'alto-falante', 'microfone',
                          'botões', 'carcaça', 'molhou', 'já foi aberto'];
begin
  if exists (select 1 from public.clientes c where c.tenant_id = v_tenant)
     or exists (select 1 from public.ordens o where o.tenant_id = v_tenant)
     or exists (select 1 from public.pecas p where p.tenant_id = v_tenant) then
    return;
  end if;

  insert into public.pecas (tenant_id, nome, sku, tipo, estoque, estoque_minimo, custo, preco)
  values (v_tenant, 'Tela Galaxy A54 original', 'TEL-A54', 'peca', 3, 1, 180, 320)
  returning id into v_tela;
  insert into public.pecas (tenant_id, nome, sku, tipo, estoque, estoque_minimo, custo, preco)
  values (v_tenant, 'Bateria iPhone 11', 'BAT-IP11', 'peca', 4, 2, 60, 150)
  returning id into v_bateria;
  insert into public.pecas (tenant_id, nome, sku, tipo, estoque, estoque_minimo, custo, preco)
  values (v_tenant, 'Conector de carga USB-C', 'CON-USBC', 'peca', 10, 3, 8, 40)
  returning id into v_conector;
  insert into public.pecas (tenant_id, nome, sku, tipo, estoque, estoque_minimo, custo, preco)
  values (v_tenant, 'Película de vidro 3D', 'PEL-3D', 'produto', 25, 10, 3, 25),
         (v_tenant, 'Capinha antichoque', 'CAP-AC', 'produto', 12, 5, 6, 35);

  insert into public.clientes (tenant_id, nome, telefone) values (v_tenant, 'Maria da Silva', '11987654321')
  returning id into v_maria;
  insert into public.clientes (tenant_id, nome, telefone) values (v_tenant, 'João Pereira', '11912345678')
  returning id into v_joao;

  -- A quote waiting for the customer.
  insert into public.aparelhos (tenant_id, marca, modelo, cor) values (v_tenant, 'Samsung', 'Galaxy A54', 'Preto')
  returning id into v_aparelho;
  insert into public.ordens (tenant_id, status, cliente_id, aparelho_id, defeito_relatado, acessorios, data_previsao)
  values (v_tenant, 'orcamento', v_maria, v_aparelho, 'Tela quebrada depois de uma queda', 'Capinha',
          now() + interval '2 days')
  returning id into v_ordem;
  insert into public.ordem_checklist (tenant_id, ordem_id, item, estado, ordenacao)
  select v_tenant, v_ordem, i.item, case when i.item = 'tela' then 'avariado' else 'nao_testado' end, i.n
  from unnest(v_itens) with ordinality as i (item, n);
  insert into public.ordem_servicos (tenant_id, ordem_id, descricao, preco)
  values (v_tenant, v_ordem, 'Troca de tela', 120);
  insert into public.ordem_pecas (tenant_id, ordem_id, peca_id, quantidade) values (v_tenant, v_ordem, v_tela, 1);

  -- A repair on the bench.
  insert into public.aparelhos (tenant_id, marca, modelo, cor, senha_tipo, senha_valor)
  values (v_tenant, 'Apple', 'iPhone 11', 'Branco', 'numerica', '1234')
  returning id into v_aparelho;
  insert into public.ordens (tenant_id, status, cliente_id, aparelho_id, defeito_relatado, data_previsao)
  values (v_tenant, 'em_reparo', v_joao, v_aparelho, 'Bateria descarregando muito rápido', now() + interval '1 day')
  returning id into v_ordem;
  insert into public.ordem_checklist (tenant_id, ordem_id, item, estado, ordenacao)
  select v_tenant, v_ordem, i.item, 'ok', i.n from unnest(v_itens) with ordinality as i (item, n);
  insert into public.ordem_servicos (tenant_id, ordem_id, descricao, preco)
  values (v_tenant, v_ordem, 'Troca de bateria', 80);
  insert into public.ordem_pecas (tenant_id, ordem_id, peca_id, quantidade) values (v_tenant, v_ordem, v_bateria, 1);

  -- Ready for pickup.
  insert into public.aparelhos (tenant_id, marca, modelo, cor, senha_tipo, senha_valor)
  values (v_tenant, 'Motorola', 'Moto G52', 'Azul', 'padrao', '0-1-2-5-8')
  returning id into v_aparelho;
  insert into public.ordens (tenant_id, status, cliente_id, aparelho_id, defeito_relatado, laudo_tecnico,
                             data_entrada, data_previsao)
  values (v_tenant, 'pronto', v_maria, v_aparelho, 'Não carrega', 'Conector de carga oxidado; trocado e testado.',
          now() - interval '3 days', now() - interval '1 day')
  returning id into v_ordem;
  insert into public.ordem_checklist (tenant_id, ordem_id, item, estado, ordenacao)
  select v_tenant, v_ordem, i.item, 'ok', i.n from unnest(v_itens) with ordinality as i (item, n);
  insert into public.ordem_servicos (tenant_id, ordem_id, descricao, preco)
  values (v_tenant, v_ordem, 'Troca do conector de carga', 90);
  insert into public.ordem_pecas (tenant_id, ordem_id, peca_id, quantidade) values (v_tenant, v_ordem, v_conector, 1);
end
$$;

revoke all on function public.normalizar_busca(text), public.listar_clientes(text, text),
  public.lista_de_compras(), public.resumo_financeiro(timestamptz, timestamptz, text),
  public.semear_dados_exemplo()
  from public, anon, authenticated;
-- The folded name is computed as the caller writes a customer.
grant execute on function public.normalizar_busca(text) to authenticated;
grant execute on function public.listar_clientes(text, text), public.lista_de_compras(),
  public.resumo_financeiro(timestamptz, timestamptz, text), public.semear_dados_exemplo()
  to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0005_consultas') on conflict do nothing;
