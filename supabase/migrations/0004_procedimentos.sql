-- Procedures that write: store creation, intake, warranty return, counter sales, stock entry and count.
-- They bypass row security, so each one fixes its search path, takes the caller's store from the
-- session and checks that every id it is given belongs to that store. Bad input writes nothing.
--
-- Decisions taken here:
-- * `criar_ordem` opens the order in `orcamento`. A selected customer is used as it stands (the
--   fields sent with it are not copied over). A quote of 0 adds no service line; a positive quote
--   becomes the line "Orçamento inicial".
-- * `abrir_garantia` accepts only a delivered order that is not itself a return; the new order is
--   `em_reparo`, without value, for the same customer, device and technician, with 0 warranty days
--   of its own. An expired warranty does not block it, and an order may have several returns.
-- * `registrar_venda` records each line's `custo_unit` from the item's `custo` at the time of the
--   sale. Items of the caller's store are accepted active or not (the cart may outlive a deactivation).
-- * `ajustar_estoque` records a shortfall as `perda` only when `p_perda` is set; a surplus is always
--   a plain `ajuste`, whatever `p_perda` says. A count equal to the balance records nothing.
-- * `entrada_estoque` makes a given unit cost (0 included) the item's `custo`; null keeps it.

-- The caller's store, or a refusal.
create or replace function public.exigir_loja() returns uuid
language plpgsql stable security definer
set search_path = ''
as $$
declare
  v uuid := public.tenant_atual();
begin
  if v is null then
    raise exception using message = 'Sua conta não está ligada a nenhuma loja.', errcode = '42501';
  end if;
  return v;
end
$$;

create or replace function public.so_digitos(p text) returns text
language sql immutable
set search_path = ''
as $$ select nullif(regexp_replace(coalesce(p, ''), '[^0-9]', '', 'g'), '') $$;

-- Stores ---------------------------------------------------------------------------------------------
create or replace function public.criar_loja(
  p_nome text, p_slug text, p_telefone text, p_cnpj text default null, p_endereco text default null,
  p_nome_usuario text default null
) returns uuid
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_uid uuid := auth.uid();
  v_email text;
  v_tenant uuid;
  v_slug text := lower(btrim(coalesce(p_slug, '')));
  v_telefone text := public.so_digitos(p_telefone);
begin
  if v_uid is null then
    raise exception using message = 'Entre na sua conta para criar a loja.', errcode = '42501';
  end if;
  -- One store per account, also for two calls at once.
  perform pg_advisory_xact_lock(hashtextextended('criar_loja:' || v_uid::text, 0));
  if exists (select 1 from public.usuarios u where u.id = v_uid) then
    raise exception using message = 'Este usuário já está ligado a uma loja.', errcode = 'P0001';
  end if;
  select u.email into v_email from auth.users u where u.id = v_uid;
  if not found then
    raise exception using message = 'Conta não encontrada; entre de novo.', errcode = '42501';
  end if;
  if char_length(btrim(coalesce(p_nome, ''))) < 2 then
    raise exception using message = 'Informe o nome da loja.', errcode = '22023';
  end if;
  if v_telefone is null or char_length(v_telefone) not between 10 and 13 then
    raise exception using message = 'Telefone da loja incompleto.', errcode = '22023';
  end if;
  if v_slug !~ '^[a-z0-9]+(-[a-z0-9]+)*$' or char_length(v_slug) > 40 then
    raise exception using message = 'Nome curto da loja inválido: use letras, números e hífens.', errcode = '22023';
  end if;

  insert into public.tenants (nome, slug, telefone, cnpj, endereco)
  values (btrim(p_nome), v_slug, v_telefone, public.so_digitos(p_cnpj), nullif(btrim(p_endereco), ''))
  returning id into v_tenant;

  insert into public.usuarios (id, tenant_id, nome, papel)
  values (v_uid, v_tenant,
          coalesce(nullif(btrim(p_nome_usuario), ''), nullif(split_part(v_email, '@', 1), ''), 'dono'), 'dono');
  return v_tenant;
end
$$;

-- Orders ---------------------------------------------------------------------------------------------
create or replace function public.criar_ordem(
  p_cliente_id uuid, p_cliente_nome text, p_cliente_telefone text, p_cliente_cpf text,
  p_marca text, p_modelo text, p_cor text, p_imei text, p_senha_tipo text, p_senha_valor text,
  p_defeito text, p_acessorios text, p_data_previsao timestamptz, p_garantia_dias integer,
  p_orcamento numeric, p_checklist jsonb, p_forcar_novo_cliente boolean default false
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

  insert into public.ordens (tenant_id, status, cliente_id, aparelho_id, defeito_relatado, acessorios,
                             data_previsao, garantia_dias)
  values (v_tenant, 'orcamento', v_cliente, v_aparelho, btrim(p_defeito), nullif(btrim(p_acessorios), ''),
          p_data_previsao, p_garantia_dias)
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

create or replace function public.abrir_garantia(p_ordem_origem uuid, p_defeito text default null)
returns table (ordem_id uuid, numero integer)
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_loja();
  v_origem record;
  v_defeito text := coalesce(nullif(btrim(p_defeito), ''), 'retorno em garantia');
  v_ordem uuid;
  v_numero integer;
begin
  select o.* into v_origem from public.ordens o where o.id = p_ordem_origem and o.tenant_id = v_tenant;
  if not found then
    raise exception using message = 'OS não encontrada nesta loja.', errcode = 'P0002';
  end if;
  if v_origem.ordem_origem_id is not null then
    raise exception using message = 'Esta OS já é um retorno em garantia; abra o retorno a partir da OS original.',
      errcode = 'P0001';
  end if;
  if v_origem.status <> 'entregue' then
    raise exception using message = 'Só dá para abrir garantia de uma OS entregue.', errcode = 'P0001';
  end if;
  if char_length(v_defeito) < 3 then
    raise exception using message = 'Descreva o que voltou a acontecer (pelo menos 3 letras).', errcode = '22023';
  end if;

  insert into public.ordens (tenant_id, status, cliente_id, aparelho_id, defeito_relatado, garantia_dias,
                             ordem_origem_id, tecnico_id)
  values (v_tenant, 'em_reparo', v_origem.cliente_id, v_origem.aparelho_id, v_defeito, 0, v_origem.id,
          v_origem.tecnico_id)
  returning id, ordens.numero into v_ordem, v_numero;
  return query select v_ordem, v_numero;
end
$$;

-- Counter sales -----------------------------------------------------------------------------------------
create or replace function public.registrar_venda(
  p_itens jsonb, p_desconto numeric default 0, p_forma_pagamento text default null, p_pago boolean default true,
  p_cliente_id uuid default null, p_observacao text default null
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

  insert into public.vendas (tenant_id, cliente_id, subtotal, desconto, total, forma_pagamento, pago,
                             observacao, usuario_id)
  values (v_tenant, p_cliente_id, v_subtotal, round(coalesce(p_desconto, 0), 2),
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

create or replace function public.cancelar_venda(p_venda_id uuid, p_motivo text default null) returns void
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_loja();
  v_venda record;
begin
  select v.id, v.numero, v.cancelada_em into v_venda
    from public.vendas v where v.id = p_venda_id and v.tenant_id = v_tenant
    for update;
  if not found then
    raise exception using message = 'Venda não encontrada nesta loja.', errcode = 'P0002';
  end if;
  if v_venda.cancelada_em is not null then
    raise exception using message = 'Esta venda já foi cancelada.', errcode = 'P0001';
  end if;

  update public.vendas set cancelada_em = now(), cancelada_motivo = nullif(btrim(p_motivo), '')
  where id = v_venda.id;

  perform 1 from public.pecas p
  where p.id in (select i.peca_id from public.venda_itens i where i.venda_id = v_venda.id)
  order by p.id for update;
  perform public.registrar_movimento(i.peca_id, 'devolucao_venda', i.quantidade,
                                     'Venda nº ' || v_venda.numero || ' cancelada', p_venda => v_venda.id)
  from public.venda_itens i where i.venda_id = v_venda.id and i.peca_id is not null
  order by i.criado_em;
end
$$;

-- Stock entry and count ---------------------------------------------------------------------------------
create or replace function public.entrada_estoque(
  p_peca_id uuid, p_quantidade integer, p_custo_unit numeric default null, p_fornecedor text default null,
  p_observacao text default null
) returns integer
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_loja();
  v_saldo integer;
begin
  if p_quantidade is null or p_quantidade < 1 then
    raise exception using message = 'Informe quantas unidades chegaram (pelo menos 1).', errcode = '22023';
  end if;
  if p_custo_unit is not null and p_custo_unit not between 0 and 9999999.99 then
    raise exception using message = 'O custo por unidade vai de zero a R$ 9.999.999,99.', errcode = '22023';
  end if;
  perform 1 from public.pecas p where p.id = p_peca_id and p.tenant_id = v_tenant for update;
  if not found then
    raise exception using message = 'Item não encontrado no estoque desta loja.', errcode = 'P0002';
  end if;

  perform public.registrar_movimento(p_peca_id, 'entrada', p_quantidade, 'Entrada de mercadoria',
                                     p_custo_unit => round(p_custo_unit, 2),
                                     p_fornecedor => nullif(btrim(p_fornecedor), ''),
                                     p_observacao => nullif(btrim(p_observacao), ''));
  if p_custo_unit is not null then
    update public.pecas set custo = round(p_custo_unit, 2) where id = p_peca_id;
  end if;
  select p.estoque into v_saldo from public.pecas p where p.id = p_peca_id;
  return v_saldo;
end
$$;

create or replace function public.ajustar_estoque(
  p_peca_id uuid, p_contado integer, p_motivo text default null, p_perda boolean default false
) returns integer
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_loja();
  v_saldo integer;
  v_diferenca integer;
begin
  if p_contado is null or p_contado < 0 then
    raise exception using message = 'A quantidade contada tem que ser 0 ou mais.', errcode = '22023';
  end if;
  select p.estoque into v_saldo from public.pecas p where p.id = p_peca_id and p.tenant_id = v_tenant for update;
  if not found then
    raise exception using message = 'Item não encontrado no estoque desta loja.', errcode = 'P0002';
  end if;
  v_diferenca := p_contado - v_saldo;
  if v_diferenca <> 0 then
    perform public.registrar_movimento(p_peca_id,
      case when v_diferenca < 0 and coalesce(p_perda, false) then 'perda' else 'ajuste' end,
      v_diferenca, 'Conferência', p_observacao => nullif(btrim(p_motivo), ''));
  end if;
  return v_diferenca;
end
$$;

-- Only signed-in members call procedures; internal helpers stay closed.
revoke all on function public.exigir_loja(), public.so_digitos(text),
  public.criar_loja(text, text, text, text, text, text),
  public.criar_ordem(uuid, text, text, text, text, text, text, text, text, text, text, text, timestamptz, integer, numeric, jsonb, boolean),
  public.abrir_garantia(uuid, text),
  public.registrar_venda(jsonb, numeric, text, boolean, uuid, text),
  public.cancelar_venda(uuid, text),
  public.entrada_estoque(uuid, integer, numeric, text, text),
  public.ajustar_estoque(uuid, integer, text, boolean)
  from public, anon, authenticated;
grant execute on function
  public.criar_loja(text, text, text, text, text, text),
  public.criar_ordem(uuid, text, text, text, text, text, text, text, text, text, text, text, timestamptz, integer, numeric, jsonb, boolean),
  public.abrir_garantia(uuid, text),
  public.registrar_venda(jsonb, numeric, text, boolean, uuid, text),
  public.cancelar_venda(uuid, text),
  public.entrada_estoque(uuid, integer, numeric, text, text),
  public.ajustar_estoque(uuid, integer, text, boolean)
  to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0004_procedimentos') on conflict do nothing;
