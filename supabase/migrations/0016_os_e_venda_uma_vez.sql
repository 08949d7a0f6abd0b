-- Opening an order and registering a counter sale may be sent again after their answer was lost: the
-- page makes the new row's id and sends it, and a second call with that id answers the row the first
-- one wrote, writing nothing.
--
-- Decisions taken here:
-- * `criar_ordem` and `registrar_venda` take `p_id` last, null by default: without it they behave as
--   before (callers that send none keep working), with it the order or sale gets that id.
-- * A repeat is answered before anything is checked: the first call may have created the customer
--   whose phone would now be refused, or sold the last unit. The answer is the stored row's id and
--   number, whatever else the repeat carries; the page makes a new id when the clerk changes the sale
--   or the intake form.
-- * Two calls with the same id at once queue on a transaction lock taken from the id, so the second
--   sees the first one's row instead of failing on the primary key.
-- * An id that belongs to another store's row is refused by the primary key, as before.
-- * The old signatures are dropped: a call naming one more parameter would otherwise be ambiguous.

drop function if exists public.criar_ordem(uuid, text, text, text, text, text, text, text, text, text, text, text, timestamptz, integer, numeric, jsonb, boolean);
drop function if exists public.registrar_venda(jsonb, numeric, text, boolean, uuid, text);

create or replace function public.criar_ordem(
  p_cliente_id uuid, p_cliente_nome text, p_cliente_telefone text, p_cliente_cpf text,
  p_marca text, p_modelo text, p_cor text, p_imei text, p_senha_tipo text, p_senha_valor text,
  p_defeito text, p_acessorios text, p_data_previsao timestamptz, p_garantia_dias integer,
  p_orcamento numeric, p_checklist jsonb, p_forcar_novo_cliente boolean default false, p_id uuid default null
) returns table (ordem_id uuid, numero integer)
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_loja();
  v_cliente uuid := p_cliente_id;
  v_existente record;
  v_telefone text := public.so_digitos(p_cliente_telefone);
  v_aparelho uuid;
  v_ordem uuid;
  v_numero integer;
  v_senha_tipo text := coalesce(p_senha_tipo, 'nenhuma');
begin
  if p_id is not null then
    perform pg_advisory_xact_lock(hashtextextended('ordem:' || p_id::text, 0));
    return query select o.id, o.numero from public.ordens o where o.id = p_id and o.tenant_id = v_tenant;
    if found then
      return;
    end if;
  end if;

  if v_cliente is not null then
    if not exists (select 1 from public.clientes c where c.id = v_cliente and c.tenant_id = v_tenant) then
      raise exception using message = 'Cliente não encontrado nesta loja.', errcode = 'P0002';
    end if;
  else
    if char_length(btrim(coalesce(p_cliente_nome, ''))) < 2 then
      raise exception using message = 'Informe o nome do cliente.', errcode = '22023';
    end if;
    if v_telefone is null or char_length(v_telefone) not between 10 and 20 then
      raise exception using message = 'Telefone do cliente incompleto.', errcode = '22023';
    end if;
    select c.id, c.nome into v_existente
      from public.clientes c where c.tenant_id = v_tenant and c.telefone = v_telefone
      order by c.criado_em, c.id limit 1;
    if found and not coalesce(p_forcar_novo_cliente, false) then
      raise exception using message = 'cliente_existente:' || v_existente.id, hint = v_existente.nome,
        detail = 'Já existe cliente com esse telefone nesta loja.';
    end if;
    insert into public.clientes (tenant_id, nome, telefone, telefone_compartilhado, cpf)
    values (v_tenant, btrim(p_cliente_nome), v_telefone, found, public.so_digitos(p_cliente_cpf))
    returning id into v_cliente;
  end if;

  if coalesce(btrim(p_marca), '') = '' then
    raise exception using message = 'Informe a marca do aparelho.', errcode = '22023';
  end if;
  if coalesce(btrim(p_modelo), '') = '' then
    raise exception using message = 'Informe o modelo do aparelho.', errcode = '22023';
  end if;
  if char_length(btrim(coalesce(p_defeito, ''))) < 3 then
    raise exception using message = 'Descreva o defeito relatado (pelo menos 3 letras).', errcode = '22023';
  end if;
  if p_garantia_dias is null or p_garantia_dias not between 0 and 3650 then
    raise exception using message = 'A garantia vai de 0 a 3650 dias.', errcode = '22023';
  end if;
  if coalesce(p_orcamento, 0) not between 0 and 9999999.99 then
    raise exception using message = 'O orçamento vai de zero a R$ 9.999.999,99.', errcode = '22023';
  end if;
  if public.so_digitos(p_imei) is not null and char_length(public.so_digitos(p_imei)) > 15 then
    raise exception using message = 'O IMEI tem no máximo 15 dígitos.', errcode = '22023';
  end if;
  if v_senha_tipo not in ('nenhuma', 'numerica', 'padrao')
     or (v_senha_tipo = 'numerica' and coalesce(p_senha_valor, '') !~ '^[0-9]{4,12}$')
     or (v_senha_tipo = 'padrao' and not coalesce(public.senha_padrao_valida(p_senha_valor), false)) then
    raise exception using message = 'Senha do aparelho inválida: PIN de 4 a 12 dígitos ou padrão com pelo menos 4 pontos.',
      errcode = '22023';
  end if;
  if p_checklist is not null and (jsonb_typeof(p_checklist) <> 'array' or exists (
       select 1 from jsonb_array_elements(p_checklist) e
       where coalesce(btrim(e ->> 'item'), '') = ''
          or coalesce(e ->> 'estado', 'nao_testado') not in ('ok', 'avariado', 'nao_testado'))) then
    raise exception using message = 'Checklist inválido: cada item precisa de nome e de um estado (ok, avariado ou nao_testado).',
      errcode = '22023';
  end if;

  insert into public.aparelhos (tenant_id, marca, modelo, cor, imei, senha_tipo, senha_valor)
  values (v_tenant, btrim(p_marca), btrim(p_modelo), nullif(btrim(p_cor), ''), public.so_digitos(p_imei),
          v_senha_tipo, case when v_senha_tipo = 'nenhuma' then null else p_senha_valor end)
  returning id into v_aparelho;

  insert into public.ordens (id, tenant_id, status, cliente_id, aparelho_id, defeito_relatado, acessorios,
                             data_previsao, garantia_dias)
  values (coalesce(p_id, gen_random_uuid()), v_tenant, 'orcamento', v_cliente, v_aparelho, btrim(p_defeito),
          nullif(btrim(p_acessorios), ''), p_data_previsao, p_garantia_dias)
  returning id, ordens.numero into v_ordem, v_numero;

  insert into public.ordem_checklist (tenant_id, ordem_id, item, estado, ordenacao)
  select v_tenant, v_ordem, btrim(e.valor ->> 'item'), coalesce(e.valor ->> 'estado', 'nao_testado'), e.n
  from jsonb_array_elements(coalesce(p_checklist, '[]'::jsonb)) with ordinality as e (valor, n);

  if coalesce(p_orcamento, 0) > 0 then
    insert into public.ordem_servicos (tenant_id, ordem_id, descricao, preco)
    values (v_tenant, v_ordem, 'Orçamento inicial', round(p_orcamento, 2));
  end if;

  return query select v_ordem, v_numero;
end
$$;

create or replace function public.registrar_venda(
  p_itens jsonb, p_desconto numeric default 0, p_forma_pagamento text default null, p_pago boolean default true,
  p_cliente_id uuid default null, p_observacao text default null, p_id uuid default null
) returns table (venda_id uuid, numero integer)
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_loja();
  v_venda uuid;
  v_numero integer;
  v_subtotal numeric;
  v_pecas uuid[];
  v_quantidades numeric[];
  v_precos numeric[];
  v_erro text;
begin
  if p_id is not null then
    perform pg_advisory_xact_lock(hashtextextended('venda:' || p_id::text, 0));
    return query select v.id, v.numero from public.vendas v where v.id = p_id and v.tenant_id = v_tenant;
    if found then
      return;
    end if;
  end if;

  if p_itens is null or jsonb_typeof(p_itens) <> 'array' or jsonb_array_length(p_itens) = 0 then
    raise exception using message = 'A venda precisa de pelo menos um item.', errcode = '22023';
  end if;
  if p_forma_pagamento is not null and p_forma_pagamento not in ('dinheiro', 'pix', 'debito', 'credito') then
    raise exception using message = 'Forma de pagamento inválida.', errcode = '22023';
  end if;
  if p_cliente_id is not null
     and not exists (select 1 from public.clientes c where c.id = p_cliente_id and c.tenant_id = v_tenant) then
    raise exception using message = 'Cliente não encontrado nesta loja.', errcode = 'P0002';
  end if;

  begin
    select array_agg(x.peca_id order by x.n), array_agg(x.quantidade order by x.n),
           array_agg(x.preco_unit order by x.n)
      into v_pecas, v_quantidades, v_precos
    from rows from (jsonb_to_recordset(p_itens) as (peca_id uuid, quantidade numeric, preco_unit numeric))
         with ordinality as x (peca_id, quantidade, preco_unit, n);
  exception when invalid_text_representation or invalid_parameter_value or datatype_mismatch then
    raise exception using message = 'Item da venda inválido.', errcode = '22023';
  end;

  select case
    when l.peca_id is null then 'Item da venda sem peça.'
    when l.quantidade is null or l.quantidade < 1 or l.quantidade <> trunc(l.quantidade)
      then 'A quantidade de cada item tem que ser um número inteiro de pelo menos 1.'
    when l.quantidade > 100000 then 'Quantidade grande demais para uma venda de balcão.'
    when l.preco_unit is null or l.preco_unit < 0 then 'O preço de cada item tem que ser 0 ou mais.'
    when l.preco_unit > 9999999.99 then 'Preço grande demais.'
    else 'Item não encontrado no estoque desta loja.'
    end into v_erro
  from unnest(v_pecas, v_quantidades, v_precos) with ordinality as l (peca_id, quantidade, preco_unit, n)
  where l.peca_id is null or l.quantidade is null or l.quantidade < 1 or l.quantidade <> trunc(l.quantidade)
     or l.quantidade > 100000 or l.preco_unit is null or l.preco_unit < 0 or l.preco_unit > 9999999.99
     or not exists (select 1 from public.pecas p where p.id = l.peca_id and p.tenant_id = v_tenant)
  order by l.n limit 1;
  if v_erro is not null then
    raise exception using message = v_erro, errcode = '22023';
  end if;

  select sum(round(l.preco_unit, 2) * l.quantidade) into v_subtotal
  from unnest(v_quantidades, v_precos) as l (quantidade, preco_unit);
  if coalesce(p_desconto, 0) < 0 or coalesce(p_desconto, 0) > v_subtotal then
    raise exception using message = 'O desconto tem que ficar entre zero e o subtotal da venda.', errcode = '22023';
  end if;

  -- Lock the items in one order so that concurrent sales queue instead of deadlocking.
  perform 1 from public.pecas p where p.id = any (v_pecas) order by p.id for update;

  insert into public.vendas (id, tenant_id, cliente_id, subtotal, desconto, total, forma_pagamento, pago,
                             observacao, usuario_id)
  values (coalesce(p_id, gen_random_uuid()), v_tenant, p_cliente_id, v_subtotal, round(coalesce(p_desconto, 0), 2),
          v_subtotal - round(coalesce(p_desconto, 0), 2), p_forma_pagamento, coalesce(p_pago, true),
          nullif(btrim(p_observacao), ''), public.usuario_atual_id())
  returning id, vendas.numero into v_venda, v_numero;

  insert into public.venda_itens (tenant_id, venda_id, peca_id, descricao, quantidade, preco_unit, custo_unit, criado_em)
  select v_tenant, v_venda, p.id, p.nome, l.quantidade, round(l.preco_unit, 2), p.custo, clock_timestamp()
  from unnest(v_pecas, v_quantidades, v_precos) with ordinality as l (peca_id, quantidade, preco_unit, n)
  join public.pecas p on p.id = l.peca_id
  order by l.n;

  perform public.registrar_movimento(l.peca_id, 'venda', -l.quantidade::integer, 'Venda nº ' || v_numero,
                                     p_venda => v_venda)
  from unnest(v_pecas, v_quantidades) with ordinality as l (peca_id, quantidade, n) order by l.n;

  return query select v_venda, v_numero;
end
$$;

revoke all on function
  public.criar_ordem(uuid, text, text, text, text, text, text, text, text, text, text, text, timestamptz, integer, numeric, jsonb, boolean, uuid),
  public.registrar_venda(jsonb, numeric, text, boolean, uuid, text, uuid)
  from public, anon, authenticated;
grant execute on function
  public.criar_ordem(uuid, text, text, text, text, text, text, text, text, text, text, text, timestamptz, integer, numeric, jsonb, boolean, uuid),
  public.registrar_venda(jsonb, numeric, text, boolean, uuid, text, uuid)
  to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0016_os_e_venda_uma_vez') on conflict do nothing;

notify pgrst, 'reload schema';
