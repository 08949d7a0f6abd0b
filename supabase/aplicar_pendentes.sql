-- Kelvora: atualizações do banco de dados. Rode este arquivo inteiro no editor SQL do Supabase.
-- Pode rodar mais de uma vez: o que já foi aplicado fica como está.
-- Gerado por supabase/gerar_aplicar_pendentes.sh a partir de supabase/migrations; não edite à mão.
begin;

-- ==== 0001_esquema.sql ====
-- Tables, vocabularies, constraints and indexes of the store data.
--
-- Decisions taken here:
-- * Every row carries `tenant_id`, child rows of an order included (filled from the order by a
--   trigger), so that one indexed equality decides row security everywhere.
-- * One phone per store: the unique index `clientes_tenant_telefone_key` covers the customers whose
--   `telefone_compartilhado` is false. Intake sets the flag when the attendant confirms that another
--   person shares a number; changing a customer's phone clears it, so the new phone is checked again.
-- * `numero` of orders and of sales comes from the per-store counter row in `numeradores`, taken with
--   a row lock inside the inserting transaction: gap-free (a rollback gives the number back) and
--   unique under concurrent inserts.
-- * A warranty return shares the device row of its origin order.
-- * `exigir_entrada` starts off: a new store is not blocked before it chose the rule.
-- * Money is numeric(12,2); an order's discount has no upper bound (the delivery dialog accepts a
--   discount above the total), a sale's discount stays within 0..subtotal.

create table if not exists public.migracoes_aplicadas (
  versao text primary key,
  aplicada_em timestamptz not null default now()
);

create table if not exists public.tenants (
  id uuid primary key default gen_random_uuid(),
  nome text not null check (char_length(btrim(nome)) >= 2),
  slug text not null constraint tenants_slug_key unique
    check (slug ~ '^[a-z0-9]+(-[a-z0-9]+)*$' and char_length(slug) <= 40),
  telefone text not null check (telefone ~ '^[0-9]{10,13}$'),
  cnpj text check (cnpj ~ '^[0-9]{1,14}$'),
  endereco text,
  exigir_entrada boolean not null default false,
  termos_os text,
  msg_recebido text,
  msg_orcamento text,
  msg_aprovado text,
  msg_aguardando_peca text,
  msg_pronto text,
  msg_sem_reparo text,
  msg_lembrete text,
  msg_garantia_fim text,
  criado_em timestamptz not null default now()
);

create table if not exists public.usuarios (
  id uuid primary key references auth.users (id) on delete cascade,
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  nome text not null check (char_length(btrim(nome)) >= 1),
  papel text not null default 'funcionario' check (papel in ('dono', 'funcionario')),
  criado_em timestamptz not null default now()
);
create index if not exists usuarios_tenant_nome on public.usuarios (tenant_id, nome);

create table if not exists public.numeradores (
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  tipo text not null check (tipo in ('ordem', 'venda')),
  ultimo integer not null default 0,
  primary key (tenant_id, tipo)
);

create table if not exists public.clientes (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  nome text not null check (char_length(btrim(nome)) >= 2),
  telefone text not null check (telefone ~ '^[0-9]{10,20}$'),
  telefone_compartilhado boolean not null default false,
  cpf text check (cpf ~ '^[0-9]{1,11}$'),
  endereco text,
  observacao text,
  criado_em timestamptz not null default now()
);
create unique index if not exists clientes_tenant_telefone_key
  on public.clientes (tenant_id, telefone) where not telefone_compartilhado;
create index if not exists clientes_tenant_telefone_criado on public.clientes (tenant_id, telefone, criado_em);
create index if not exists clientes_tenant_nome on public.clientes (tenant_id, nome);

-- Pattern lock: 4 to 9 distinct dots 0..8 joined by "-".
create or replace function public.senha_padrao_valida(p text) returns boolean
language sql immutable
set search_path = ''
as $$
  select p ~ '^[0-8](-[0-8]){3,8}$'
     and (select count(distinct d) = count(*) from unnest(string_to_array(p, '-')) as d)
$$;

create table if not exists public.aparelhos (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  marca text not null check (btrim(marca) <> ''),
  modelo text not null check (btrim(modelo) <> ''),
  cor text,
  imei text check (imei ~ '^[0-9]{1,15}$'),
  senha_tipo text not null default 'nenhuma' check (senha_tipo in ('nenhuma', 'numerica', 'padrao')),
  senha_valor text,
  criado_em timestamptz not null default now(),
  constraint aparelhos_senha_check check (
    (senha_tipo = 'nenhuma' and senha_valor is null)
    or (senha_tipo = 'numerica' and senha_valor ~ '^[0-9]{4,12}$')
    or (senha_tipo = 'padrao' and public.senha_padrao_valida(senha_valor))
  )
);
create index if not exists aparelhos_tenant on public.aparelhos (tenant_id);

create table if not exists public.ordens (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  numero integer not null,
  status text not null default 'orcamento' check (status in
    ('orcamento', 'aprovado', 'em_reparo', 'aguardando_peca', 'pronto', 'entregue', 'recusado', 'sem_reparo')),
  cliente_id uuid references public.clientes (id),
  aparelho_id uuid references public.aparelhos (id),
  defeito_relatado text not null check (char_length(btrim(defeito_relatado)) >= 3),
  laudo_tecnico text,
  acessorios text,
  data_entrada timestamptz not null default now(),
  data_previsao timestamptz,
  data_entrega timestamptz,
  valor_servico numeric(12, 2) not null default 0,
  valor_pecas numeric(12, 2) not null default 0,
  desconto numeric(12, 2) not null default 0 check (desconto >= 0),
  valor_total numeric(12, 2) not null default 0,
  forma_pagamento text check (forma_pagamento in ('dinheiro', 'pix', 'debito', 'credito')),
  pago boolean not null default false,
  garantia_dias integer not null default 90 check (garantia_dias between 0 and 3650),
  tecnico_id uuid constraint ordens_tecnico_id_fkey references public.usuarios (id) on delete set null,
  token_publico text not null,
  ordem_origem_id uuid constraint ordens_ordem_origem_id_fkey references public.ordens (id),
  assinatura_url text check (assinatura_url is null or split_part(assinatura_url, '/', 1) = tenant_id::text),
  assinado_em timestamptz,
  assinado_nome text,
  criado_em timestamptz not null default now(),
  constraint ordens_tenant_numero_key unique (tenant_id, numero),
  constraint ordens_token_publico_key unique (token_publico),
  constraint ordens_token_publico_check check (token_publico ~ '^[A-Za-z0-9_-]{22,}$')
);
-- Board: open orders and recent deliveries by entry; receivables and the financial period by delivery.
create index if not exists ordens_quadro on public.ordens (tenant_id, data_entrada)
  where status in ('orcamento', 'aprovado', 'em_reparo', 'aguardando_peca', 'pronto', 'entregue');
create index if not exists ordens_entrega on public.ordens (tenant_id, data_entrega) where data_entrega is not null;
create index if not exists ordens_a_receber on public.ordens (tenant_id, data_entrega)
  where data_entrega is not null and not pago;
create index if not exists ordens_status on public.ordens (tenant_id, status);
create index if not exists ordens_cliente on public.ordens (cliente_id);
create index if not exists ordens_aparelho on public.ordens (aparelho_id);
create index if not exists ordens_origem on public.ordens (ordem_origem_id) where ordem_origem_id is not null;
create index if not exists ordens_tecnico on public.ordens (tecnico_id) where tecnico_id is not null;

create table if not exists public.servicos_catalogo (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  nome text not null check (char_length(btrim(nome)) >= 2),
  preco_padrao numeric(12, 2) not null default 0 check (preco_padrao >= 0),
  tempo_estimado integer check (tempo_estimado > 0),
  ativo boolean not null default true,
  criado_em timestamptz not null default now()
);
create index if not exists servicos_catalogo_tenant_nome on public.servicos_catalogo (tenant_id, nome);

create table if not exists public.pecas (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  nome text not null check (char_length(btrim(nome)) >= 2),
  sku text check (btrim(sku) <> ''),
  tipo text not null default 'peca' check (tipo in ('peca', 'produto')),
  estoque integer not null default 0,
  estoque_minimo integer not null default 0 check (estoque_minimo >= 0),
  custo numeric(12, 2) not null default 0 check (custo >= 0),
  preco numeric(12, 2) not null default 0 check (preco >= 0),
  ativo boolean not null default true,
  criado_em timestamptz not null default now(),
  constraint pecas_tenant_sku_key unique (tenant_id, sku)
);
create index if not exists pecas_tenant_nome on public.pecas (tenant_id, nome);

create table if not exists public.ordem_servicos (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  ordem_id uuid not null references public.ordens (id) on delete cascade,
  descricao text not null check (btrim(descricao) <> ''),
  preco numeric(12, 2) not null default 0 check (preco >= 0),
  servico_id uuid references public.servicos_catalogo (id) on delete set null,
  criado_em timestamptz not null default clock_timestamp()
);
create index if not exists ordem_servicos_ordem on public.ordem_servicos (ordem_id, criado_em);

create table if not exists public.ordem_pecas (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  ordem_id uuid not null references public.ordens (id) on delete cascade,
  peca_id uuid references public.pecas (id) on delete set null,
  quantidade integer not null check (quantidade >= 1),
  preco_unit numeric(12, 2) not null default 0 check (preco_unit >= 0),
  custo_unit numeric(12, 2) not null default 0 check (custo_unit >= 0),
  criado_em timestamptz not null default clock_timestamp()
);
create index if not exists ordem_pecas_ordem on public.ordem_pecas (ordem_id, criado_em);
create index if not exists ordem_pecas_peca on public.ordem_pecas (peca_id);

create table if not exists public.ordem_encomendas (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  ordem_id uuid not null references public.ordens (id) on delete cascade,
  descricao text not null check (char_length(btrim(descricao)) >= 2),
  fornecedor text,
  custo numeric(12, 2) not null default 0 check (custo >= 0),
  previsao date,
  chegou_em timestamptz,
  criado_em timestamptz not null default clock_timestamp()
);
create index if not exists ordem_encomendas_ordem on public.ordem_encomendas (ordem_id, criado_em);

create table if not exists public.ordem_checklist (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  ordem_id uuid not null references public.ordens (id) on delete cascade,
  item text not null check (btrim(item) <> ''),
  estado text not null default 'nao_testado' check (estado in ('ok', 'avariado', 'nao_testado')),
  obs text,
  ordenacao integer not null default 0,
  criado_em timestamptz not null default clock_timestamp()
);
create index if not exists ordem_checklist_ordem on public.ordem_checklist (ordem_id, ordenacao);

create table if not exists public.ordem_historico (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  ordem_id uuid not null references public.ordens (id) on delete cascade,
  status_anterior text,
  status_novo text not null,
  usuario_id uuid references public.usuarios (id) on delete set null,
  criado_em timestamptz not null default clock_timestamp()
);
create index if not exists ordem_historico_ordem on public.ordem_historico (ordem_id, criado_em);

create table if not exists public.ordem_fotos (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  ordem_id uuid not null references public.ordens (id) on delete cascade,
  url text not null,
  momento text not null check (momento in ('entrada', 'servico', 'saida')),
  criado_em timestamptz not null default clock_timestamp(),
  constraint ordem_fotos_url_check check (split_part(url, '/', 1) = tenant_id::text)
);
create index if not exists ordem_fotos_ordem on public.ordem_fotos (ordem_id, criado_em);

create table if not exists public.vendas (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  numero integer not null,
  cliente_id uuid references public.clientes (id),
  subtotal numeric(12, 2) not null default 0 check (subtotal >= 0),
  desconto numeric(12, 2) not null default 0,
  total numeric(12, 2) not null default 0,
  forma_pagamento text check (forma_pagamento in ('dinheiro', 'pix', 'debito', 'credito')),
  pago boolean not null default true,
  observacao text,
  cancelada_em timestamptz,
  cancelada_motivo text,
  usuario_id uuid references public.usuarios (id) on delete set null,
  criado_em timestamptz not null default now(),
  constraint vendas_tenant_numero_key unique (tenant_id, numero),
  constraint vendas_desconto_check check (desconto >= 0 and desconto <= subtotal),
  constraint vendas_total_check check (total = subtotal - desconto)
);
create index if not exists vendas_tenant_criado on public.vendas (tenant_id, criado_em);
create index if not exists vendas_a_receber on public.vendas (tenant_id, criado_em)
  where not pago and cancelada_em is null;
create index if not exists vendas_cliente on public.vendas (cliente_id) where cliente_id is not null;

create table if not exists public.venda_itens (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  venda_id uuid not null references public.vendas (id) on delete cascade,
  peca_id uuid references public.pecas (id) on delete set null,
  descricao text not null,
  quantidade integer not null check (quantidade >= 1),
  preco_unit numeric(12, 2) not null check (preco_unit >= 0),
  custo_unit numeric(12, 2) not null default 0 check (custo_unit >= 0),
  criado_em timestamptz not null default clock_timestamp()
);
create index if not exists venda_itens_venda on public.venda_itens (venda_id, criado_em);
create index if not exists venda_itens_peca on public.venda_itens (peca_id);

create table if not exists public.estoque_movimentos (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  peca_id uuid not null references public.pecas (id) on delete cascade,
  tipo text not null check (tipo in ('entrada', 'venda', 'uso_os', 'devolucao_venda', 'devolucao_os', 'ajuste', 'perda')),
  quantidade integer not null,
  custo_unit numeric(12, 2) check (custo_unit >= 0),
  fornecedor text,
  observacao text,
  origem text,
  ordem_id uuid references public.ordens (id) on delete set null,
  venda_id uuid references public.vendas (id) on delete set null,
  usuario_id uuid references public.usuarios (id) on delete set null,
  criado_em timestamptz not null default clock_timestamp(),
  -- The sign follows the type: what comes in is positive, what leaves negative.
  constraint estoque_movimentos_sinal_check check (case
    when tipo in ('entrada', 'devolucao_venda', 'devolucao_os') then quantidade > 0
    when tipo in ('venda', 'uso_os', 'perda') then quantidade < 0
    else quantidade <> 0 end)
);
create index if not exists estoque_movimentos_peca on public.estoque_movimentos (peca_id, criado_em desc);
create index if not exists estoque_movimentos_tenant on public.estoque_movimentos (tenant_id, criado_em);

insert into public.migracoes_aplicadas (versao) values ('0001_esquema') on conflict do nothing;

-- ==== 0002_gatilhos.sql ====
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

-- ==== 0003_seguranca.sql ====
-- Row security, grants and the photo bucket.
--
-- Decisions taken here:
-- * One policy per table and command kind, all on the indexed `tenant_id` (the store row on `id`):
--   a member sees and changes only its own store's rows. Which commands exist at all is decided by
--   the grants: rows the backend derives (history, movements, sale lines, devices, checklist rows)
--   are read-only to the client, and columns the backend computes (totals, numbers, delivery time,
--   token, stock balance) are left out of the update grants.
-- * The store row is changed only by a member whose `papel` is `dono`.
-- * `anon` gets nothing: sign-up runs in the auth service, not through these tables.
-- * Bucket `ordem-fotos` is private; an object is reachable only under the caller's store folder.

-- Privileges: start from nothing for the API roles, then grant what the client uses.
revoke all on all tables in schema public from anon, authenticated;
revoke all on all functions in schema public from public, anon, authenticated;
grant all on all tables in schema public to service_role;

grant select on public.migracoes_aplicadas to authenticated;
grant select on public.tenants to authenticated;
grant update (nome, telefone, cnpj, endereco, exigir_entrada, termos_os, msg_recebido, msg_orcamento,
              msg_aprovado, msg_aguardando_peca, msg_pronto, msg_sem_reparo, msg_lembrete, msg_garantia_fim)
  on public.tenants to authenticated;
grant select on public.usuarios to authenticated;
grant select, insert (tenant_id, nome, telefone, cpf, endereco, observacao),
      update (nome, telefone, cpf, endereco, observacao)
  on public.clientes to authenticated;
grant select on public.aparelhos to authenticated;
grant select, update (status, laudo_tecnico, desconto, forma_pagamento, pago, tecnico_id,
                      assinatura_url, assinado_em, assinado_nome)
  on public.ordens to authenticated;
grant select, insert (ordem_id, descricao, preco, servico_id), delete on public.ordem_servicos to authenticated;
grant select, insert (ordem_id, peca_id, quantidade), delete on public.ordem_pecas to authenticated;
grant select, insert (ordem_id, descricao, fornecedor, custo, previsao, chegou_em),
      update (descricao, fornecedor, custo, previsao, chegou_em), delete
  on public.ordem_encomendas to authenticated;
grant select, update (estado) on public.ordem_checklist to authenticated;
grant select on public.ordem_historico to authenticated;
grant select, insert (ordem_id, url, momento), delete on public.ordem_fotos to authenticated;
grant select, insert (tenant_id, nome, sku, tipo, estoque, estoque_minimo, custo, preco, ativo),
      update (nome, sku, tipo, estoque, estoque_minimo, custo, preco, ativo)
  on public.pecas to authenticated;
grant select on public.estoque_movimentos to authenticated;
grant select, insert (tenant_id, nome, preco_padrao, tempo_estimado, ativo),
      update (nome, preco_padrao, tempo_estimado, ativo)
  on public.servicos_catalogo to authenticated;
grant select, update (pago, forma_pagamento) on public.vendas to authenticated;
grant select on public.venda_itens to authenticated;

-- Store-level rows may leave `tenant_id` out: it defaults to the caller's store.
alter table public.clientes alter column tenant_id set default public.tenant_atual();
alter table public.pecas alter column tenant_id set default public.tenant_atual();
alter table public.servicos_catalogo alter column tenant_id set default public.tenant_atual();

-- The helpers the policies and defaults call.
grant execute on function public.tenant_atual() to authenticated;
grant execute on function public.eh_dono() to authenticated;
grant execute on function public.senha_padrao_valida(text) to authenticated;

-- Row security --------------------------------------------------------------------------------------
alter table public.migracoes_aplicadas enable row level security;
drop policy if exists migracoes_leitura on public.migracoes_aplicadas;
create policy migracoes_leitura on public.migracoes_aplicadas for select to authenticated using (true);

alter table public.tenants enable row level security;
drop policy if exists tenants_leitura on public.tenants;
create policy tenants_leitura on public.tenants for select to authenticated
  using (id = (select public.tenant_atual()));
drop policy if exists tenants_dono on public.tenants;
create policy tenants_dono on public.tenants for update to authenticated
  using (id = (select public.tenant_atual()) and (select public.eh_dono()))
  with check (id = (select public.tenant_atual()) and (select public.eh_dono()));

do $$
declare
  t text;
begin
  foreach t in array array['usuarios', 'numeradores', 'clientes', 'aparelhos', 'ordens', 'ordem_servicos',
                           'ordem_pecas', 'ordem_encomendas', 'ordem_checklist', 'ordem_historico',
                           'ordem_fotos', 'pecas', 'estoque_movimentos', 'servicos_catalogo', 'vendas',
                           'venda_itens']
  loop
    execute format('alter table public.%I enable row level security', t);
    execute format('drop policy if exists %I on public.%I', t || '_da_loja', t);
    execute format('create policy %I on public.%I for all to authenticated '
                   'using (tenant_id = (select public.tenant_atual())) '
                   'with check (tenant_id = (select public.tenant_atual()))', t || '_da_loja', t);
  end loop;
end $$;

-- Storage --------------------------------------------------------------------------------------------
insert into storage.buckets (id, name, public) values ('ordem-fotos', 'ordem-fotos', false)
on conflict do nothing;

drop policy if exists ordem_fotos_da_loja on storage.objects;
create policy ordem_fotos_da_loja on storage.objects for all to authenticated
  using (bucket_id = 'ordem-fotos' and (storage.foldername(name))[1] = (select public.tenant_atual())::text)
  with check (bucket_id = 'ordem-fotos' and (storage.foldername(name))[1] = (select public.tenant_atual())::text);

insert into public.migracoes_aplicadas (versao) values ('0003_seguranca') on conflict do nothing;

-- ==== 0004_procedimentos.sql ====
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

-- ==== 0005_consultas.sql ====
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

-- ==== 0006_linhas_id_da_pagina.sql ====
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

-- ==== 0007_contagem_saldo_visto.sql ====
-- A shelf count is a snapshot of the balance it was made against; a sale made while the shelf was
-- counted (or while the dialog sat open) must not be undone by the count arriving later.
--
-- Decisions taken here:
-- * `ajustar_estoque` takes `p_saldo_visto`, the balance the person compared the count with. When the
--   balance is no longer that one, the call is refused with SQLSTATE PT409 (HTTP 409) and the message
--   "O saldo mudou enquanto você contava: agora é {n}. Confira e registre de novo."; nothing is written.
--   Null sets the balance to the count whatever it is, as before.
-- * It replaces the four-argument form instead of overloading it: two forms would make a call by named
--   arguments without `p_saldo_visto` ambiguous.

drop function if exists public.ajustar_estoque(uuid, integer, text, boolean);

create or replace function public.ajustar_estoque(
  p_peca_id uuid, p_contado integer, p_motivo text default null, p_perda boolean default false,
  p_saldo_visto integer default null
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
  if p_saldo_visto is not null and p_saldo_visto <> v_saldo then
    raise exception using
      message = format('O saldo mudou enquanto você contava: agora é %s. Confira e registre de novo.', v_saldo),
      errcode = 'PT409';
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

revoke all on function public.ajustar_estoque(uuid, integer, text, boolean, integer) from public, anon, authenticated;
grant execute on function public.ajustar_estoque(uuid, integer, text, boolean, integer) to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0007_contagem_saldo_visto') on conflict do nothing;

notify pgrst, 'reload schema';

-- ==== 0010_assinatura_quadro.sql ====
-- `assinatura_quadro`: a fingerprint of what the orders board shows, so a periodic reload that would
-- change nothing costs one small answer instead of every open order. It covers whole rows (the order,
-- its customer, its device): a change the board does not show also changes it, which costs one read
-- and never hides a change. The filter is the board's: `p_status`, and delivered orders only from
-- `p_corte`. Row security applies (security invoker), so it sees what the caller's read would see.

create or replace function public.assinatura_quadro(p_status text[], p_corte timestamptz)
returns text
language sql stable
security invoker
set search_path = ''
as $$
  select count(*)::text || ':' || md5(coalesce(string_agg(
    md5(o::text || coalesce(c::text, '') || coalesce(a::text, '')), '' order by o.id), ''))
  from public.ordens o
  left join public.clientes c on c.id = o.cliente_id
  left join public.aparelhos a on a.id = o.aparelho_id
  where o.status = any (p_status)
    and (o.status <> 'entregue' or o.data_entrega >= p_corte)
$$;

revoke all on function public.assinatura_quadro(text[], timestamptz) from public, anon, authenticated;
grant execute on function public.assinatura_quadro(text[], timestamptz) to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0010_assinatura_quadro') on conflict do nothing;

notify pgrst, 'reload schema';

-- ==== 0011_acompanhamento_publico.sql ====
-- The customer's tracking page: one anonymous read of an order by its public token, and the
-- customer's answer to a quote through the same link.
--
-- Decisions taken here:
-- * Both functions are `security definer` and granted to `anon` only: the caller never reaches a
--   table, and what leaves is exactly the object built below (no customer phone or CPF, no unlock
--   secret, no notes, no technician, no costs).
-- * A token that is not 22 to 64 base64url characters is not looked up; any bad token gives null,
--   the same answer as an unknown one.
-- * The customer's answer moves `orcamento` to `aprovado` or `recusado` once, only while the order
--   has a value and the store keeps `aprovacao_pelo_link` on (the default). The history row the
--   status trigger writes is marked `pelo_link`.

alter table public.tenants add column if not exists aprovacao_pelo_link boolean not null default true;
alter table public.ordem_historico add column if not exists pelo_link boolean not null default false;

create or replace function public.rotulo_status(p_status text) returns text
language sql immutable
set search_path = ''
as $$
  select case p_status
    when 'orcamento' then 'Orçamento' when 'aprovado' then 'Aprovado' when 'em_reparo' then 'Em reparo'
    when 'aguardando_peca' then 'Aguardando peça' when 'pronto' then 'Pronto' when 'entregue' then 'Entregue'
    when 'recusado' then 'Recusado' when 'sem_reparo' then 'Sem reparo' else p_status end
$$;

create or replace function public.acompanhamento_publico(p_token text) returns jsonb
language sql stable security definer
set search_path = ''
as $$
  select jsonb_build_object(
    'loja', jsonb_build_object('nome', t.nome, 'telefone', t.telefone, 'endereco', t.endereco),
    'numero', o.numero,
    'aparelho', case when a.id is null then null
                     else concat_ws(' ', a.marca, a.modelo, nullif(btrim(coalesce(a.cor, '')), '')) end,
    'status', o.status,
    'status_rotulo', public.rotulo_status(o.status),
    'historico', coalesce((
      select jsonb_agg(jsonb_build_object('status', h.status_novo, 'em', h.criado_em) order by h.criado_em, h.id)
      from public.ordem_historico h where h.ordem_id = o.id), '[]'::jsonb),
    'data_entrada', o.data_entrada,
    'data_previsao', o.data_previsao,
    'data_entrega', o.data_entrega,
    'garantia_fim', case when o.data_entrega is not null and o.garantia_dias > 0
                         then o.data_entrega + make_interval(days => o.garantia_dias) end,
    'valor_total', o.valor_total,
    'pago', o.pago,
    'laudo_tecnico', o.laudo_tecnico,
    'pode_aprovar', o.status = 'orcamento' and o.valor_total > 0 and t.aprovacao_pelo_link)
  from public.ordens o
  join public.tenants t on t.id = o.tenant_id
  left join public.aparelhos a on a.id = o.aparelho_id
  where p_token ~ '^[A-Za-z0-9_-]{22,64}$' and o.token_publico = p_token
$$;

create or replace function public.aprovar_orcamento_publico(p_token text, p_aprovar boolean) returns jsonb
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_ordem public.ordens%rowtype;
  v_aprova boolean;
begin
  if p_aprovar is null or p_token is null or p_token !~ '^[A-Za-z0-9_-]{22,64}$' then
    raise exception using message = 'Não encontramos essa ordem de serviço. Confira o link com a loja.',
                          errcode = 'PT404';
  end if;
  select o.* into v_ordem from public.ordens o where o.token_publico = p_token for update;
  if not found then
    raise exception using message = 'Não encontramos essa ordem de serviço. Confira o link com a loja.',
                          errcode = 'PT404';
  end if;
  select t.aprovacao_pelo_link into v_aprova from public.tenants t where t.id = v_ordem.tenant_id;
  if not v_aprova then
    raise exception using message = 'A loja não recebe a resposta do orçamento por aqui. Fale com a loja pelo WhatsApp.',
                          errcode = 'P0001';
  end if;
  if v_ordem.status <> 'orcamento' then
    raise exception using message = 'Este orçamento já foi respondido: a ordem está em "'
                                    || public.rotulo_status(v_ordem.status) || '".',
                          errcode = 'P0001';
  end if;
  if v_ordem.valor_total <= 0 then
    raise exception using message = 'O orçamento ainda não tem valor. Aguarde a loja.', errcode = 'P0001';
  end if;

  update public.ordens set status = case when p_aprovar then 'aprovado' else 'recusado' end
  where id = v_ordem.id;
  update public.ordem_historico h set pelo_link = true
  where h.id = (select h2.id from public.ordem_historico h2 where h2.ordem_id = v_ordem.id
                order by h2.criado_em desc, h2.id desc limit 1);
  return public.acompanhamento_publico(p_token);
end
$$;

revoke all on function public.rotulo_status(text) from public, anon, authenticated;
revoke all on function public.acompanhamento_publico(text) from public, anon, authenticated;
revoke all on function public.aprovar_orcamento_publico(text, boolean) from public, anon, authenticated;
grant execute on function public.acompanhamento_publico(text) to anon;
grant execute on function public.aprovar_orcamento_publico(text, boolean) to anon;

grant update (aprovacao_pelo_link) on public.tenants to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0011_acompanhamento_publico') on conflict do nothing;

notify pgrst, 'reload schema';

-- ==== 0012_pix_da_loja.sql ====
-- The store's Pix receiver, for the static Pix code printed and shown at the counter: the key as the
-- bank stores it, the receiver's name and city as the bank app shows them. The page validates the key
-- and writes it normalised; the checks here hold the field lengths of the code itself.

alter table public.tenants add column if not exists pix_chave text
  constraint tenants_pix_chave_tamanho check (char_length(pix_chave) between 1 and 77);
alter table public.tenants add column if not exists pix_nome text
  constraint tenants_pix_nome_tamanho check (char_length(pix_nome) between 1 and 25);
alter table public.tenants add column if not exists pix_cidade text
  constraint tenants_pix_cidade_tamanho check (char_length(pix_cidade) between 1 and 15);

-- Owner-editable like the other settings (the update policy on the store row keeps it to the owner).
revoke update (pix_chave, pix_nome, pix_cidade) on public.tenants from public, anon, authenticated;
grant update (pix_chave, pix_nome, pix_cidade) on public.tenants to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0012_pix_da_loja') on conflict do nothing;

notify pgrst, 'reload schema';

-- ==== 0013_apagar_senhas.sql ====
-- Unlock codes are personal data with no use once the device went back: each store chooses after how
-- many days they are cleared, and a daily run clears them.
--
-- Decisions taken here:
-- * `apagar_senha_dias` on the store: 30 by default, 0 = never, at most 3650; the owner edits it like
--   the other settings.
-- * A device's code is cleared only when every order that uses it (a warranty return shares its
--   origin's device) is `entregue`, `recusado` or `sem_reparo`, and the newest of those closings is
--   more than that many days old. An order closed at `data_entrega`, or else when its history last
--   recorded its current status (or at its entry, for an order with no such row).
-- * Clearing keeps `senha_tipo` and stamps `senha_apagada_em`, so the page tells a removed code from
--   one never given. It writes no history row: that history is for status changes.
-- * `apagar_senhas_vencidas()` covers every store in one call and is granted to no API role: the
--   daily service (or pg_cron on a hosted project) runs it as the database owner. A store's owner
--   does not run it on demand: the owner's control is the number of days, and the daily run applies it.

alter table public.tenants add column if not exists apagar_senha_dias integer not null default 30
  constraint tenants_apagar_senha_dias_check check (apagar_senha_dias between 0 and 3650);
alter table public.aparelhos add column if not exists senha_apagada_em timestamptz;

-- The run looks only at devices that still hold a code: after the first run, a handful per store.
create index if not exists aparelhos_com_senha on public.aparelhos (tenant_id) where senha_valor is not null;

create or replace function public.apagar_senhas_vencidas() returns integer
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_apagadas integer;
begin
  with fechamento as (
    select o.aparelho_id,
           bool_and(o.status in ('entregue', 'recusado', 'sem_reparo')) as fechadas,
           max(coalesce(o.data_entrega,
                        (select max(h.criado_em) from public.ordem_historico h
                          where h.ordem_id = o.id and h.status_novo = o.status),
                        o.data_entrada)) as fechada_em
      from public.aparelhos a
      join public.tenants t on t.id = a.tenant_id
      join public.ordens o on o.aparelho_id = a.id
     where a.senha_valor is not null and t.apagar_senha_dias > 0
     group by o.aparelho_id
  )
  update public.aparelhos a
     set senha_valor = null, senha_apagada_em = now()
    from fechamento f, public.tenants t
   where a.id = f.aparelho_id and t.id = a.tenant_id
     and f.fechadas
     and f.fechada_em < now() - make_interval(days => t.apagar_senha_dias);
  get diagnostics v_apagadas = row_count;
  return v_apagadas;
end
$$;

revoke all on function public.apagar_senhas_vencidas() from public, anon, authenticated;

grant update (apagar_senha_dias) on public.tenants to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0013_apagar_senhas') on conflict do nothing;

notify pgrst, 'reload schema';

-- ==== 0014_equipe.sql ====
-- Staff accounts: the owner invites people into the store with a one-time code, and deactivates or
-- reactivates them.
--
-- Decisions taken here:
-- * `usuarios.ativo`: an inactive member keeps its row (its name stays on orders, history and
--   movements), but `tenant_atual()` and `eh_dono()` ignore it, so row security, storage and every
--   procedure shut it out at its next request. It can neither create a store nor join another.
-- * An invite's code is 8 characters from an alphabet without look-alikes (no 0/O, 1/I); only its
--   SHA-256 is stored, and the code is returned once, by `convidar_funcionario`. An invite lasts
--   7 days. A second invite for the same e-mail in the same store cancels the pending one. A store
--   keeps at most 20 pending invites.
-- * The code is the secret: the account that accepts need not have the invite's e-mail. The new
--   member is `funcionario` with the invite's name.
-- * `aceitar_convite` answers with a value instead of raising, so that a failed attempt is kept
--   (a raised error would roll back its record): `{"ok": true, "tenant_id": ...}` or
--   `{"ok": false, "mensagem": ...}`. Failed attempts are kept per account in
--   `convite_tentativas`; after 5 failures in 15 minutes every attempt is refused until the oldest
--   of them is 15 minutes old, whatever session the account uses. A join clears the account's record.
-- * Invites are read by the store's owner only; every write goes through the procedures.
-- * An inactive member cannot be made the technician of an order; an order that already names it
--   keeps it (and a warranty return copies it from its origin order).

alter table public.usuarios add column if not exists ativo boolean not null default true;

create table if not exists public.convites (
  id uuid primary key default gen_random_uuid(),
  tenant_id uuid not null references public.tenants (id) on delete cascade,
  nome text not null check (char_length(btrim(nome)) >= 2),
  email text not null check (char_length(email) <= 254),
  telefone text check (telefone ~ '^[0-9]{10,13}$'),
  papel text not null default 'funcionario' check (papel = 'funcionario'),
  codigo_hash text not null constraint convites_codigo_hash_key unique,
  criado_por uuid references public.usuarios (id) on delete set null,
  criado_em timestamptz not null default now(),
  expira_em timestamptz not null default now() + interval '7 days',
  usado_em timestamptz,
  usado_por uuid references auth.users (id) on delete set null,
  cancelado_em timestamptz
);
create index if not exists convites_tenant_criado on public.convites (tenant_id, criado_em);

create table if not exists public.convite_tentativas (
  usuario_id uuid not null references auth.users (id) on delete cascade,
  em timestamptz not null default now()
);
create index if not exists convite_tentativas_usuario_em on public.convite_tentativas (usuario_id, em);

-- Membership helpers: an inactive member belongs to no store.
create or replace function public.tenant_atual() returns uuid
language sql stable security definer
set search_path = ''
as $$
  select u.tenant_id from public.usuarios u where u.id = (select auth.uid()) and u.ativo
$$;

create or replace function public.eh_dono() returns boolean
language sql stable security definer
set search_path = ''
as $$
  select coalesce((select u.papel = 'dono' and u.ativo from public.usuarios u where u.id = (select auth.uid())), false)
$$;

-- The caller's store when the caller owns it, or a refusal.
create or replace function public.exigir_dono() returns uuid
language plpgsql stable security definer
set search_path = ''
as $$
declare
  v uuid := public.exigir_loja();
begin
  if not public.eh_dono() then
    raise exception using message = 'Só o dono da loja cuida da equipe.', errcode = '42501';
  end if;
  return v;
end
$$;

create or replace function public.hash_convite(p_codigo text) returns text
language sql immutable
set search_path = ''
as $$
  select encode(sha256(convert_to(upper(regexp_replace(coalesce(p_codigo, ''), '\s', '', 'g')), 'UTF8')), 'hex')
$$;

create or replace function public.convidar_funcionario(p_nome text, p_email text, p_telefone text default null)
returns table (convite_id uuid, codigo text, expira_em timestamptz)
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_dono();
  v_email text := lower(btrim(coalesce(p_email, '')));
  v_telefone text := public.so_digitos(p_telefone);
  v_alfabeto constant text := 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
  v_codigo text;
begin
  if char_length(btrim(coalesce(p_nome, ''))) < 2 then
    raise exception using message = 'Informe o nome da pessoa.', errcode = '22023';
  end if;
  if v_email !~ '^[^@\s]+@[^@\s]+\.[^@\s]+$' or char_length(v_email) > 254 then
    raise exception using message = 'E-mail inválido.', errcode = '22023';
  end if;
  if v_telefone is not null and char_length(v_telefone) not between 10 and 13 then
    raise exception using message = 'Telefone incompleto.', errcode = '22023';
  end if;
  if exists (select 1 from public.usuarios u join auth.users a on a.id = u.id
             where u.tenant_id = v_tenant and lower(a.email) = v_email) then
    raise exception using message = 'Essa pessoa já faz parte da equipe.', errcode = '23505';
  end if;
  -- Serialises invites of one store, so the cap and the one-pending-per-e-mail rule hold under races.
  perform pg_advisory_xact_lock(hashtextextended('convites:' || v_tenant::text, 0));
  update public.convites c set cancelado_em = now()
   where c.tenant_id = v_tenant and c.email = v_email
     and c.usado_em is null and c.cancelado_em is null and c.expira_em > now();
  if (select count(*) from public.convites c where c.tenant_id = v_tenant
        and c.usado_em is null and c.cancelado_em is null and c.expira_em > now()) >= 20 then
    raise exception using message = 'A loja já tem 20 convites em aberto; cancele algum antes de convidar mais.',
      errcode = '54000';
  end if;
  loop
    v_codigo := (select string_agg(substr(v_alfabeto, 1 + get_byte(uuid_send(gen_random_uuid()), 0) % 32, 1), '')
                 from generate_series(1, 8));
    exit when not exists (select 1 from public.convites c where c.codigo_hash = public.hash_convite(v_codigo));
  end loop;
  insert into public.convites as c (tenant_id, nome, email, telefone, codigo_hash, criado_por)
  values (v_tenant, btrim(p_nome), v_email, v_telefone, public.hash_convite(v_codigo), public.usuario_atual_id())
  returning c.id, c.expira_em into convite_id, expira_em;
  codigo := v_codigo;
  return next;
end
$$;

create or replace function public.cancelar_convite(p_id uuid) returns void
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_dono();
  v_usado timestamptz;
begin
  select c.usado_em into v_usado from public.convites c where c.id = p_id and c.tenant_id = v_tenant for update;
  if not found then
    raise exception using message = 'Convite não encontrado nesta loja.', errcode = 'P0002';
  end if;
  if v_usado is not null then
    raise exception using message = 'Esse convite já foi usado.', errcode = '22023';
  end if;
  update public.convites c set cancelado_em = coalesce(c.cancelado_em, now()) where c.id = p_id;
end
$$;

create or replace function public.aceitar_convite(p_codigo text) returns jsonb
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_uid uuid := auth.uid();
  v_convite public.convites;
  v_ativo boolean;
  v_limite constant integer := 5;
  v_janela constant interval := interval '15 minutes';
begin
  if v_uid is null then
    raise exception using message = 'Entre na sua conta para usar o convite.', errcode = '42501';
  end if;
  -- One call at a time per account: parallel guesses cannot slip past the count.
  perform pg_advisory_xact_lock(hashtextextended('aceitar_convite:' || v_uid::text, 0));
  select u.ativo into v_ativo from public.usuarios u where u.id = v_uid;
  if found then
    return jsonb_build_object('ok', false, 'mensagem', case when v_ativo
      then 'Esta conta já faz parte de uma loja.'
      else 'Seu acesso à loja foi desativado pelo dono. Peça a ele para reativar.' end);
  end if;
  delete from public.convite_tentativas t where t.usuario_id = v_uid and t.em <= now() - v_janela;
  if (select count(*) from public.convite_tentativas t where t.usuario_id = v_uid) >= v_limite then
    return jsonb_build_object('ok', false,
      'mensagem', 'Muitas tentativas com código errado. Espere 15 minutos e tente de novo.');
  end if;

  select * into v_convite from public.convites c
   where c.codigo_hash = public.hash_convite(p_codigo) for update;
  if not found or v_convite.usado_em is not null or v_convite.cancelado_em is not null
     or v_convite.expira_em <= now() then
    insert into public.convite_tentativas (usuario_id) values (v_uid);
    return jsonb_build_object('ok', false,
      'mensagem', 'Código de convite inválido, vencido ou já usado. Confira com o dono da loja.');
  end if;

  insert into public.usuarios (id, tenant_id, nome, papel) values (v_uid, v_convite.tenant_id, v_convite.nome, 'funcionario');
  update public.convites c set usado_em = now(), usado_por = v_uid where c.id = v_convite.id;
  delete from public.convite_tentativas t where t.usuario_id = v_uid;
  return jsonb_build_object('ok', true, 'tenant_id', v_convite.tenant_id);
end
$$;

-- Sets a staff member active or not; the owner cannot be changed.
create or replace function public.definir_ativo_funcionario(p_usuario_id uuid, p_ativo boolean) returns void
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_dono();
  v_papel text;
begin
  select u.papel into v_papel from public.usuarios u where u.id = p_usuario_id and u.tenant_id = v_tenant for update;
  if not found then
    raise exception using message = 'Pessoa não encontrada nesta loja.', errcode = 'P0002';
  end if;
  if v_papel = 'dono' then
    raise exception using message = 'O dono da loja não pode ser desativado.', errcode = '42501';
  end if;
  update public.usuarios u set ativo = p_ativo where u.id = p_usuario_id;
end
$$;

create or replace function public.desativar_funcionario(p_usuario_id uuid) returns void
language sql volatile security definer
set search_path = ''
as $$ select public.definir_ativo_funcionario(p_usuario_id, false) $$;

create or replace function public.reativar_funcionario(p_usuario_id uuid) returns void
language sql volatile security definer
set search_path = ''
as $$ select public.definir_ativo_funcionario(p_usuario_id, true) $$;

create or replace function public.ordens_tecnico_ativo() returns trigger
language plpgsql security definer
set search_path = ''
as $$
begin
  if new.tecnico_id is not null and new.tecnico_id is distinct from old.tecnico_id
     and exists (select 1 from public.usuarios u where u.id = new.tecnico_id and not u.ativo) then
    raise exception using message = 'Essa pessoa foi desativada; escolha outro técnico.', errcode = '22023';
  end if;
  return new;
end
$$;

create or replace trigger ordens_tecnico_ativo
  before update of tecnico_id on public.ordens
  for each row execute function public.ordens_tecnico_ativo();

-- Privileges and row security.
revoke all on public.convites, public.convite_tentativas from public, anon, authenticated;
grant all on public.convites, public.convite_tentativas to service_role;
grant select (id, tenant_id, nome, email, telefone, papel, criado_por, criado_em, expira_em, usado_em, usado_por,
              cancelado_em)
  on public.convites to authenticated;

alter table public.convites enable row level security;
drop policy if exists convites_do_dono on public.convites;
create policy convites_do_dono on public.convites for select to authenticated
  using (tenant_id = (select public.tenant_atual()) and (select public.eh_dono()));

-- Reached by the procedures only; an account may see its own failures.
alter table public.convite_tentativas enable row level security;
drop policy if exists convite_tentativas_proprias on public.convite_tentativas;
create policy convite_tentativas_proprias on public.convite_tentativas for select to authenticated
  using (usuario_id = (select auth.uid()));

revoke all on function public.tenant_atual(), public.eh_dono(), public.exigir_dono(), public.hash_convite(text),
  public.convidar_funcionario(text, text, text), public.cancelar_convite(uuid), public.aceitar_convite(text),
  public.definir_ativo_funcionario(uuid, boolean), public.desativar_funcionario(uuid),
  public.reativar_funcionario(uuid), public.ordens_tecnico_ativo()
  from public, anon, authenticated;
grant execute on function public.tenant_atual(), public.eh_dono(), public.convidar_funcionario(text, text, text),
  public.cancelar_convite(uuid), public.aceitar_convite(text), public.desativar_funcionario(uuid),
  public.reativar_funcionario(uuid)
  to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0014_equipe') on conflict do nothing;

notify pgrst, 'reload schema';

-- ==== 0015_pix_no_acompanhamento.sql ====
-- The tracking page offers Pix for a ready order not yet paid: the read gains `pix`, the store's
-- receiver (key, name, city) the page builds the code from, or null. The key is what the store hands
-- every paying customer; nothing else of the store is added.

create or replace function public.acompanhamento_publico(p_token text) returns jsonb
language sql stable security definer
set search_path = ''
as $$
  select jsonb_build_object(
    'loja', jsonb_build_object('nome', t.nome, 'telefone', t.telefone, 'endereco', t.endereco),
    'numero', o.numero,
    'aparelho', case when a.id is null then null
                     else concat_ws(' ', a.marca, a.modelo, nullif(btrim(coalesce(a.cor, '')), '')) end,
    'status', o.status,
    'status_rotulo', public.rotulo_status(o.status),
    'historico', coalesce((
      select jsonb_agg(jsonb_build_object('status', h.status_novo, 'em', h.criado_em) order by h.criado_em, h.id)
      from public.ordem_historico h where h.ordem_id = o.id), '[]'::jsonb),
    'data_entrada', o.data_entrada,
    'data_previsao', o.data_previsao,
    'data_entrega', o.data_entrega,
    'garantia_fim', case when o.data_entrega is not null and o.garantia_dias > 0
                         then o.data_entrega + make_interval(days => o.garantia_dias) end,
    'valor_total', o.valor_total,
    'pago', o.pago,
    'laudo_tecnico', o.laudo_tecnico,
    'pode_aprovar', o.status = 'orcamento' and o.valor_total > 0 and t.aprovacao_pelo_link,
    'pix', case when o.status = 'pronto' and not o.pago and o.valor_total > 0 and t.pix_chave is not null
                then jsonb_build_object('chave', t.pix_chave, 'nome', t.pix_nome, 'cidade', t.pix_cidade) end)
  from public.ordens o
  join public.tenants t on t.id = o.tenant_id
  left join public.aparelhos a on a.id = o.aparelho_id
  where p_token ~ '^[A-Za-z0-9_-]{22,64}$' and o.token_publico = p_token
$$;

revoke all on function public.acompanhamento_publico(text) from public, anon, authenticated;
grant execute on function public.acompanhamento_publico(text) to anon;

insert into public.migracoes_aplicadas (versao) values ('0015_pix_no_acompanhamento') on conflict do nothing;

notify pgrst, 'reload schema';

-- ==== 0016_os_e_venda_uma_vez.sql ====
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

-- ==== 0017_catalogo_id_da_pagina.sql ====
-- A new stock item or catalogue service takes the id the page made for it, so a save whose answer was
-- lost may be sent again: the primary key refuses the second row, and the page takes that refusal as
-- done. Without it the item was written twice, its initial quantity entered twice in the statement.

grant insert (id) on public.pecas, public.servicos_catalogo to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0017_catalogo_id_da_pagina') on conflict do nothing;

notify pgrst, 'reload schema';

commit;
