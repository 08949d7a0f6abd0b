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
