-- Helpers for the signed-in user, and the triggers that keep the derived columns of the store data
-- (numbers, tokens, totals, delivery time, status history, stock).
--
-- Decisions taken here:
-- * `token_publico`: 32 random bytes (from two random UUIDs, 244 random bits) in base64url, 43 chars.
-- * Every order gets a history row at creation (`status_anterior` null) and one per status change,
--   naming the acting user when that user belongs to the store.
-- * Leaving `entregue` clears `data_entrega`; `pago` and `forma_pagamento` stay as they were.
--   Moving an order that is already `entregue` to `entregue` again keeps its delivery time.
-- * A filled checklist for `exigir_entrada`: the order has checklist rows and none is `nao_testado`;
--   the rule applies to the move from `orcamento` to `em_reparo` and also wants an `entrada` photo.
-- * A part line takes `preco_unit` from the item's `preco` and `custo_unit` from its `custo` at the
--   time of the insert, whatever the client sends.
-- * A new item's initial quantity, when not 0, is recorded as its first `entrada` movement (origin
--   "cadastro"); a negative initial quantity is refused. `estoque` is otherwise changed only by the
--   movement trigger: a plain update of it is refused.

create or replace function public.tenant_atual() returns uuid
language sql stable security definer
set search_path = ''
as $$
  select u.tenant_id from public.usuarios u where u.id = (select auth.uid())
$$;

-- The acting user, when it is a member of some store (history rows and movements name it).
create or replace function public.usuario_atual_id() returns uuid
language sql stable security definer
set search_path = ''
as $$
  select u.id from public.usuarios u where u.id = (select auth.uid())
$$;

create or replace function public.eh_dono() returns boolean
language sql stable security definer
set search_path = ''
as $$
  select coalesce((select u.papel = 'dono' from public.usuarios u where u.id = (select auth.uid())), false)
$$;

create or replace function public.gerar_token() returns text
language sql volatile
set search_path = ''
as $$
  select rtrim(translate(encode(uuid_send(gen_random_uuid()) || uuid_send(gen_random_uuid()), 'base64'),
                         '+/', '-_'), '=')
$$;

-- Next number of a store's sequence. The counter row stays locked until the transaction ends, so
-- concurrent inserts queue and a rolled-back insert leaves no gap.
create or replace function public.proximo_numero(p_tenant uuid, p_tipo text) returns integer
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v integer;
begin
  insert into public.numeradores as n (tenant_id, tipo, ultimo)
  values (p_tenant, p_tipo, 1 + coalesce(case p_tipo
    when 'ordem' then (select max(o.numero) from public.ordens o where o.tenant_id = p_tenant)
    else (select max(s.numero) from public.vendas s where s.tenant_id = p_tenant) end, 0))
  on conflict (tenant_id, tipo) do update set ultimo = n.ultimo + 1
  returning ultimo into v;
  return v;
end
$$;

-- ordens ------------------------------------------------------------------------------------------
create or replace function public.ordens_antes() returns trigger
language plpgsql security definer
set search_path = ''
as $$
declare
  v_itens integer;
  v_nao_testados integer;
  v_falta text[] := '{}';
begin
  if tg_op = 'INSERT' then
    new.numero := public.proximo_numero(new.tenant_id, 'ordem');
    new.token_publico := coalesce(new.token_publico, public.gerar_token());
    if new.status = 'entregue' then
      new.data_entrega := coalesce(new.data_entrega, now());
    else
      new.data_entrega := null;
    end if;
  else
    if new.status = 'entregue' and old.status <> 'entregue' then
      new.data_entrega := now();
    elsif new.status <> 'entregue' then
      new.data_entrega := null;
    end if;

    if old.status = 'orcamento' and new.status = 'em_reparo'
       and (select t.exigir_entrada from public.tenants t where t.id = new.tenant_id) then
      select count(*), count(*) filter (where c.estado = 'nao_testado')
        into v_itens, v_nao_testados
        from public.ordem_checklist c where c.ordem_id = new.id;
      if v_itens = 0 then
        v_falta := v_falta || 'o checklist de entrada (a OS não tem checklist)'::text;
      elsif v_nao_testados > 0 then
        v_falta := v_falta || format('o checklist de entrada (%s %s em "Não testado")', v_nao_testados,
                                     case when v_nao_testados = 1 then 'item' else 'itens' end);
      end if;
      if not exists (select 1 from public.ordem_fotos f where f.ordem_id = new.id and f.momento = 'entrada') then
        v_falta := v_falta || 'uma foto de entrada'::text;
      end if;
      if cardinality(v_falta) > 0 then
        raise exception using
          message = 'A loja exige checklist preenchido e foto de entrada antes do reparo. Falta: '
                    || array_to_string(v_falta, ' e ') || '.',
          hint = 'Preencha o checklist e tire a foto de entrada, depois mude o status de novo.';
      end if;
    end if;
  end if;
  if new.tecnico_id is not null and (tg_op = 'INSERT' or new.tecnico_id is distinct from old.tecnico_id)
     and not exists (select 1 from public.usuarios u where u.id = new.tecnico_id and u.tenant_id = new.tenant_id) then
    raise exception using message = 'Técnico não encontrado nesta loja.', errcode = 'P0002';
  end if;
  new.valor_total := new.valor_servico + new.valor_pecas - new.desconto;
  return new;
end
$$;

create or replace trigger ordens_antes
  before insert or update on public.ordens
  for each row execute function public.ordens_antes();

create or replace function public.ordens_historico() returns trigger
language plpgsql security definer
set search_path = ''
as $$
begin
  if tg_op = 'INSERT' or new.status is distinct from old.status then
    insert into public.ordem_historico (tenant_id, ordem_id, status_anterior, status_novo, usuario_id)
    values (new.tenant_id, new.id, case when tg_op = 'UPDATE' then old.status end, new.status,
            public.usuario_atual_id());
  end if;
  return null;
end
$$;

create or replace trigger ordens_historico
  after insert or update of status on public.ordens
  for each row execute function public.ordens_historico();

create or replace function public.recalcular_totais_ordem(p_ordem uuid) returns void
language sql volatile security definer
set search_path = ''
as $$
  update public.ordens o set
    valor_servico = coalesce((select sum(s.preco) from public.ordem_servicos s where s.ordem_id = o.id), 0),
    valor_pecas = coalesce((select sum(p.quantidade * p.preco_unit) from public.ordem_pecas p where p.ordem_id = o.id), 0)
  where o.id = p_ordem
$$;

create or replace function public.ordem_linhas_depois() returns trigger
language plpgsql security definer
set search_path = ''
as $$
begin
  if tg_op in ('UPDATE', 'DELETE') then
    perform public.recalcular_totais_ordem(old.ordem_id);
  end if;
  if tg_op in ('INSERT', 'UPDATE') and (tg_op = 'INSERT' or new.ordem_id <> old.ordem_id) then
    perform public.recalcular_totais_ordem(new.ordem_id);
  end if;
  return null;
end
$$;

create or replace trigger ordem_servicos_totais
  after insert or update or delete on public.ordem_servicos
  for each row execute function public.ordem_linhas_depois();
create or replace trigger ordem_pecas_totais
  after insert or update or delete on public.ordem_pecas
  for each row execute function public.ordem_linhas_depois();

-- Child rows of an order take the order's store; ids they point at must belong to that store.
create or replace function public.ordem_filho_antes() returns trigger
language plpgsql security definer
set search_path = ''
as $$
declare
  v_item record;
begin
  if tg_op = 'UPDATE' and new.ordem_id = old.ordem_id then
    new.tenant_id := old.tenant_id;
  else
    select o.tenant_id into new.tenant_id from public.ordens o where o.id = new.ordem_id;
    if new.tenant_id is null then
      raise exception using message = 'OS não encontrada.', errcode = 'P0002';
    end if;
  end if;

  -- Nested conditions: NEW has these columns only on its own table.
  if tg_table_name = 'ordem_servicos' then
    if new.servico_id is not null and not exists
       (select 1 from public.servicos_catalogo s where s.id = new.servico_id and s.tenant_id = new.tenant_id) then
      raise exception using message = 'Serviço do catálogo não encontrado nesta loja.', errcode = 'P0002';
    end if;
  elsif tg_table_name = 'ordem_pecas' then
    if tg_op = 'INSERT' or new.peca_id is distinct from old.peca_id then
      select p.preco, p.custo into v_item
        from public.pecas p where p.id = new.peca_id and p.tenant_id = new.tenant_id;
      if not found then
        raise exception using message = 'Peça não encontrada no estoque desta loja.', errcode = 'P0002';
      end if;
      new.preco_unit := v_item.preco;
      new.custo_unit := v_item.custo;
    end if;
  end if;
  return new;
end
$$;

create or replace trigger ordem_servicos_antes before insert or update on public.ordem_servicos
  for each row execute function public.ordem_filho_antes();
create or replace trigger ordem_pecas_antes before insert or update on public.ordem_pecas
  for each row execute function public.ordem_filho_antes();
create or replace trigger ordem_encomendas_antes before insert or update on public.ordem_encomendas
  for each row execute function public.ordem_filho_antes();
create or replace trigger ordem_checklist_antes before insert or update on public.ordem_checklist
  for each row execute function public.ordem_filho_antes();
create or replace trigger ordem_fotos_antes before insert or update on public.ordem_fotos
  for each row execute function public.ordem_filho_antes();

-- Stock ------------------------------------------------------------------------------------------
create or replace function public.registrar_movimento(
  p_peca uuid, p_tipo text, p_quantidade integer, p_origem text,
  p_ordem uuid default null, p_venda uuid default null,
  p_custo_unit numeric default null, p_fornecedor text default null, p_observacao text default null
) returns void
language sql volatile security definer
set search_path = ''
as $$
  insert into public.estoque_movimentos
    (tenant_id, peca_id, tipo, quantidade, origem, ordem_id, venda_id, custo_unit, fornecedor, observacao, usuario_id)
  select p.tenant_id, p.id, p_tipo, p_quantidade, p_origem, p_ordem, p_venda, p_custo_unit, p_fornecedor,
         p_observacao, public.usuario_atual_id()
  from public.pecas p where p.id = p_peca
$$;

create or replace function public.ordem_pecas_estoque() returns trigger
language plpgsql security definer
set search_path = ''
as $$
declare
  v_numero integer;
begin
  if tg_op in ('UPDATE', 'DELETE') and old.peca_id is not null then
    select o.numero into v_numero from public.ordens o where o.id = old.ordem_id;
    perform public.registrar_movimento(old.peca_id, 'devolucao_os', old.quantidade,
                                       'OS nº ' || coalesce(v_numero::text, '?'), old.ordem_id);
  end if;
  if tg_op in ('INSERT', 'UPDATE') and new.peca_id is not null then
    select o.numero into v_numero from public.ordens o where o.id = new.ordem_id;
    perform public.registrar_movimento(new.peca_id, 'uso_os', -new.quantidade,
                                       'OS nº ' || v_numero, new.ordem_id);
  end if;
  return null;
end
$$;

create or replace trigger ordem_pecas_estoque
  after insert or delete or update of peca_id, quantidade on public.ordem_pecas
  for each row execute function public.ordem_pecas_estoque();

create or replace function public.movimento_aplicar() returns trigger
language plpgsql security definer
set search_path = ''
as $$
begin
  -- The initial quantity of a new item is already its balance.
  if new.origem is distinct from 'cadastro' then
    update public.pecas set estoque = estoque + new.quantidade where id = new.peca_id;
  end if;
  return null;
end
$$;

create or replace trigger estoque_movimentos_aplicar
  after insert on public.estoque_movimentos
  for each row execute function public.movimento_aplicar();

create or replace function public.pecas_antes() returns trigger
language plpgsql
set search_path = ''
as $$
begin
  if tg_op = 'INSERT' then
    if new.estoque < 0 then
      raise exception using message = 'A quantidade inicial não pode ser negativa.', errcode = '23514';
    end if;
  elsif new.estoque is distinct from old.estoque and pg_trigger_depth() < 2 then
    raise exception using
      message = 'O estoque não se altera direto: muda por entrada, venda, OS ou conferência.',
      errcode = '42501';
  end if;
  new.sku := nullif(btrim(new.sku), '');
  return new;
end
$$;

create or replace trigger pecas_antes
  before insert or update on public.pecas
  for each row execute function public.pecas_antes();

create or replace function public.pecas_cadastro() returns trigger
language plpgsql security definer
set search_path = ''
as $$
begin
  if new.estoque <> 0 then
    perform public.registrar_movimento(new.id, 'entrada', new.estoque, 'cadastro',
                                       p_custo_unit => new.custo, p_observacao => 'Quantidade inicial');
  end if;
  return null;
end
$$;

create or replace trigger pecas_cadastro
  after insert on public.pecas
  for each row execute function public.pecas_cadastro();

-- Customers ---------------------------------------------------------------------------------------
create or replace function public.clientes_antes() returns trigger
language plpgsql
set search_path = ''
as $$
begin
  -- A new phone is checked against the store's other customers again.
  if tg_op = 'UPDATE' and new.telefone is distinct from old.telefone then
    new.telefone_compartilhado := false;
  end if;
  return new;
end
$$;

create or replace trigger clientes_antes
  before update on public.clientes
  for each row execute function public.clientes_antes();

-- Sales -------------------------------------------------------------------------------------------
create or replace function public.vendas_antes() returns trigger
language plpgsql security definer
set search_path = ''
as $$
begin
  new.numero := public.proximo_numero(new.tenant_id, 'venda');
  return new;
end
$$;

create or replace trigger vendas_antes
  before insert on public.vendas
  for each row execute function public.vendas_antes();

insert into public.migracoes_aplicadas (versao) values ('0002_gatilhos') on conflict do nothing;
