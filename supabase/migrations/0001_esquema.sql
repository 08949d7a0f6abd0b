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
