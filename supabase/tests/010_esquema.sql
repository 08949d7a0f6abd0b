-- Schema guarantees the client and the hosted project rely on: key names, row security everywhere,
-- fixed search paths, and what each API role may do.
begin;
select plan(22);

select has_index('public', 'clientes', 'clientes_tenant_telefone_key', 'one phone per store (key name the client matches)');
select col_is_unique('public', 'tenants', array['slug'], 'store slug is unique');
select ok(exists (select 1 from pg_constraint where conname = 'tenants_slug_key'), 'slug key named tenants_slug_key');
select ok(exists (select 1 from pg_constraint where conname = 'pecas_tenant_sku_key'), 'sku key named pecas_tenant_sku_key');
select fk_ok('public', 'ordens', 'tecnico_id', 'public', 'usuarios', 'id');
select fk_ok('public', 'ordens', 'ordem_origem_id', 'public', 'ordens', 'id');
select ok(exists (select 1 from pg_constraint where conname = 'ordens_tecnico_id_fkey'), 'ordens_tecnico_id_fkey exists');
select ok(exists (select 1 from pg_constraint where conname = 'ordens_ordem_origem_id_fkey'), 'ordens_ordem_origem_id_fkey exists');

select is(array(select c.relname::text from pg_class c join pg_namespace n on n.oid = c.relnamespace
                where n.nspname = 'public' and c.relkind = 'r' and not c.relrowsecurity order by 1),
          '{}'::text[], 'every table has row security');
select is(array(select c.relname::text from pg_class c join pg_namespace n on n.oid = c.relnamespace
                where n.nspname = 'public' and c.relkind = 'r'
                  and not exists (select 1 from pg_policies p where p.schemaname = 'public' and p.tablename = c.relname)
                order by 1),
          '{}'::text[], 'every table has a policy');
select is(array(select p.policyname::text from pg_policies p where p.schemaname = 'public'
                and not (p.roles = array['authenticated']::name[]) order by 1),
          '{}'::text[], 'every policy names authenticated');
select is(array(select p.proname::text from pg_proc p join pg_namespace n on n.oid = p.pronamespace
                where n.nspname = 'public' and not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e') and not exists (select 1 from unnest(p.proconfig) c where c like 'search_path=%')
                order by 1),
          '{}'::text[], 'every function fixes its search path');

select is(array(select c.relname::text from pg_class c join pg_namespace n on n.oid = c.relnamespace
                where n.nspname = 'public' and c.relkind in ('r', 'v') and not exists (select 1 from pg_depend d where d.objid = c.oid and d.deptype = 'e')
                  and (has_table_privilege('anon', c.oid, 'select') or has_table_privilege('anon', c.oid, 'insert')
                       or has_table_privilege('anon', c.oid, 'update') or has_table_privilege('anon', c.oid, 'delete')
                       or has_any_column_privilege('anon', c.oid, 'select, insert, update'))
                order by 1),
          '{}'::text[], 'anon reaches no table');
select is(array(select p.proname::text from pg_proc p join pg_namespace n on n.oid = p.pronamespace
                where n.nspname = 'public' and p.prokind = 'f' and has_function_privilege('anon', p.oid, 'execute') and not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e')
                  and p.prorettype <> 'trigger'::regtype order by 1),
          array['acompanhamento_publico', 'aprovar_orcamento_publico'],
          'anon executes the two tracking procedures only');
select is(array(select p.proname::text from pg_proc p join pg_namespace n on n.oid = p.pronamespace
                where n.nspname = 'public' and has_function_privilege('authenticated', p.oid, 'execute') and not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e')
                  and p.prorettype <> 'trigger'::regtype order by 1),
          array['abrir_garantia', 'aceitar_convite', 'ajustar_estoque', 'assinatura_quadro', 'cancelar_convite', 'cancelar_venda',
                'convidar_funcionario', 'criar_loja', 'criar_ordem', 'desativar_funcionario', 'eh_dono',
                'entrada_estoque', 'lista_de_compras', 'listar_clientes', 'normalizar_busca', 'reativar_funcionario', 'registrar_venda',
                'resumo_financeiro', 'semear_dados_exemplo', 'senha_padrao_valida', 'tenant_atual'],
          'authenticated executes the procedures and the policy helpers only');

-- Columns the backend computes are not writable by the client.
select is(array(select c from unnest(array['valor_total', 'valor_servico', 'valor_pecas', 'numero', 'data_entrega',
                                           'token_publico', 'tenant_id', 'ordem_origem_id', 'cliente_id']) c
                where has_column_privilege('authenticated', 'public.ordens', c, 'update')),
          '{}'::text[], 'computed order columns are not writable');
select ok(not has_table_privilege('authenticated', 'public.estoque_movimentos', 'insert'), 'movements are written by the backend only');
select ok(not has_table_privilege('authenticated', 'public.ordem_historico', 'insert'), 'history is written by the backend only');
select ok(not has_table_privilege('authenticated', 'public.vendas', 'insert'), 'sales go through registrar_venda');
select ok(not has_column_privilege('authenticated', 'public.vendas', 'total', 'update'), 'sale totals are not writable');

select is((select public from storage.buckets where id = 'ordem-fotos'), false, 'photo bucket exists and is private');
select is((select array_agg(versao order by versao) from public.migracoes_aplicadas),
          array['0001_esquema', '0002_gatilhos', '0003_seguranca', '0004_procedimentos', '0005_consultas',
                '0006_linhas_id_da_pagina', '0007_contagem_saldo_visto', '0010_assinatura_quadro',
                '0011_acompanhamento_publico', '0012_pix_da_loja', '0013_apagar_senhas', '0014_equipe',
                '0015_pix_no_acompanhamento', '0016_os_e_venda_uma_vez',
                '0017_catalogo_id_da_pagina'],
          'applied migrations are recorded');

select * from finish();
rollback;
