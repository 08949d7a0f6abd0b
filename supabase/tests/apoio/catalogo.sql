-- What the migrations create in schema public and on storage, one sorted line per thing: tables,
-- views, columns, types, constraints, indexes, functions, triggers, policies and grants. Two databases
-- with the same schema give the same text.
select linha from (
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
  from pg_class where relnamespace = 'public'::regnamespace and relkind in ('r', 'p', 'v', 'm')
  union all
  select 'viw ' || oid::regclass::text || ' ' || pg_get_viewdef(oid)
  from pg_class where relnamespace = 'public'::regnamespace and relkind in ('v', 'm')
  union all
  select 'typ ' || t.typname || ' ' || t.typtype::text || ' ' || coalesce(format_type(t.typbasetype, t.typtypmod), '') || ' '
         || coalesce((select string_agg(e.enumlabel, ',' order by e.enumsortorder) from pg_enum e where e.enumtypid = t.oid), '')
  from pg_type t where t.typnamespace = 'public'::regnamespace and t.typtype in ('e', 'd')
  union all
  select 'cacl ' || attrelid::regclass::text || '.' || attname || ' ' || array_to_string(attacl, ',')
  from pg_attribute where attacl is not null and attrelid in (select oid from pg_class where relnamespace = 'public'::regnamespace)
  union all
  select 'bkt ' || id || ' ' || public from storage.buckets
) as t (linha)
order by linha;
