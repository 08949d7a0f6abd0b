-- Order lines and supplier orders take the id the page made for them; a part deleted from the catalogue
-- leaves its order lines standing.
--
-- Decisions taken here:
-- * A launch whose answer was lost (committed, then the connection failed) is sent again with the same
--   id; the primary key refuses the second row, so the line, its charge and its stock movement exist
--   once, and the page takes that refusal as done. Inserts of `ordem_servicos`, `ordem_pecas` and
--   `ordem_encomendas` may therefore name `id`; nothing else about them changes.
-- * Deleting an item sets `peca_id` to null on its order lines. That update used to be refused (the
--   line looked up the missing item's price), so an item with lines could not be deleted. Now the line
--   keeps its prices and quantity, and no stock movement is written for an item that no longer exists.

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
    -- A null part is one that left the catalogue (its delete sets it): the line keeps its prices.
    if new.peca_id is not null and (tg_op = 'INSERT' or new.peca_id is distinct from old.peca_id) then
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

create or replace function public.ordem_pecas_estoque() returns trigger
language plpgsql security definer
set search_path = ''
as $$
declare
  v_numero integer;
begin
  -- The part itself is being deleted: there is no stock left to move.
  if tg_op = 'UPDATE' and new.peca_id is null then
    return null;
  end if;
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

grant insert (id) on public.ordem_servicos, public.ordem_pecas, public.ordem_encomendas to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0006_linhas_id_da_pagina') on conflict do nothing;

notify pgrst, 'reload schema';
