-- Test helpers, created inside each test's transaction (rolled back with it).
create schema tests;
grant usage on schema tests to authenticated, anon;

-- A new account (auth.users row) with the given e-mail.
create function tests.nova_conta(p_email text) returns uuid
language sql security definer set search_path = '' as $$
  insert into auth.users (email, aud, role, raw_user_meta_data)
  values (p_email, 'authenticated', 'authenticated', '{}') returning id
$$;

-- Act as the signed-in account, as the server does for every request.
create function tests.entrar(p_uid uuid) returns void
language plpgsql as $$
begin
  perform set_config('request.jwt.claims',
                     json_build_object('sub', p_uid, 'role', 'authenticated', 'aud', 'authenticated')::text, true);
  perform set_config('role', 'authenticated', true);
end $$;

create function tests.como_anon() returns void
language plpgsql as $$
begin
  perform set_config('request.jwt.claims', '{"role":"anon"}', true);
  perform set_config('role', 'anon', true);
end $$;

-- Back to the superuser that runs the test.
create function tests.sair() returns void
language plpgsql as $$
begin
  perform set_config('role', 'postgres', true);
  perform set_config('request.jwt.claims', '', true);
end $$;

-- An account that owns a new store; returns the account id and leaves the session signed in as it.
create function tests.nova_loja(p_slug text) returns uuid
language plpgsql as $$
declare
  v uuid := tests.nova_conta(p_slug || '@teste.local');
begin
  perform tests.entrar(v);
  perform public.criar_loja('Loja ' || p_slug, p_slug, '11900000000', null, null, 'Dono ' || p_slug);
  return v;
end $$;

-- A staff member of the store of p_dono.
create function tests.novo_funcionario(p_dono uuid, p_email text) returns uuid
language plpgsql security definer set search_path = '' as $$
declare
  v uuid := tests.nova_conta(p_email);
begin
  insert into public.usuarios (id, tenant_id, nome, papel)
  select v, u.tenant_id, 'Funcionário', 'funcionario' from public.usuarios u where u.id = p_dono;
  return v;
end $$;

-- Runs a statement and reports "ok:<rows>" or "erro:<sqlstate>".
create function tests.tentar(p_sql text) returns text
language plpgsql as $$
declare
  n bigint;
begin
  execute p_sql;
  get diagnostics n = row_count;
  return 'ok:' || n;
exception when others then
  return 'erro:' || sqlstate;
end $$;

-- A quick intake for tests: order for a new customer with the given phone; returns the order id.
create function tests.nova_ordem(p_telefone text default '11988887777', p_orcamento numeric default 0)
returns uuid language sql as $$
  select ordem_id from public.criar_ordem(
    null, 'Cliente ' || p_telefone, p_telefone, null, 'Samsung', 'A10', null, null, 'nenhuma', null,
    'Não liga', null, null, 90, p_orcamento,
    '[{"item":"tela","estado":"nao_testado"},{"item":"touch","estado":"ok"}]'::jsonb, false)
$$;

-- A new item of the caller's store with the given balance, cost and price.
create function tests.nova_peca(p_nome text, p_estoque integer default 10, p_custo numeric default 5,
                                p_preco numeric default 20, p_sku text default null)
returns uuid language sql as $$
  insert into public.pecas (tenant_id, nome, sku, estoque, custo, preco)
  values (public.tenant_atual(), p_nome, p_sku, p_estoque, p_custo, p_preco) returning id
$$;

grant execute on all functions in schema tests to authenticated, anon;
