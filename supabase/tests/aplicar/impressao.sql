-- Fingerprint of what the migrations create in schema public and on storage: tables, columns,
-- constraints, indexes, functions, triggers, policies and grants.
select md5(string_agg(linha, E'\n' order by linha)) from (
  select 'col ' || table_name || '.' || column_name || ' ' || data_type || ' ' || is_nullable || ' ' || coalesce(column_default, '')
  from information_schema.columns where table_schema = 'public'
  union all
  select 'con ' || conrelid::regclass::text || ' ' || conname || ' ' || pg_get_constraintdef(oid)
  from pg_constraint where connamespace = 'public'::regnamespace
  union all
  select 'idx ' || indexdef from pg_indexes where schemaname = 'public'
  union all
  select 'fun ' || pg_get_functiondef(p.oid) || coalesce(array_to_string(p.proacl, ','), '')
  from pg_proc p where p.pronamespace = 'public'::regnamespace
    and not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e')
  union all
  select 'trg ' || pg_get_triggerdef(oid) from pg_trigger where not tgisinternal
    and tgrelid in (select oid from pg_class where relnamespace = 'public'::regnamespace)
  union all
  select 'pol ' || schemaname || '.' || tablename || ' ' || policyname || ' ' || cmd || ' ' || roles::text || ' '
         || coalesce(qual, '') || ' ' || coalesce(with_check, '')
  from pg_policies where schemaname in ('public', 'storage')
  union all
  select 'acl ' || relname || ' ' || coalesce(array_to_string(relacl, ','), '') || ' ' || relrowsecurity
  from pg_class where relnamespace = 'public'::regnamespace and relkind = 'r'
  union all
  select 'cacl ' || attrelid::regclass::text || '.' || attname || ' ' || array_to_string(attacl, ',')
  from pg_attribute where attacl is not null and attrelid in (select oid from pg_class where relnamespace = 'public'::regnamespace)
  union all
  select 'bkt ' || id || ' ' || public from storage.buckets
) as t (linha);
