-- Every row of every table of schema public, one line each: "table {column: value, ...}", over the
-- stored columns named in :colunas ("table.column:type" separated by "|") that the table still
-- has with that type. A column that was dropped or changed type on purpose drops out of the
-- comparison; a row that was lost or changed shows up.
with colunas as (
  select c.relname as tabela, array_agg(a.attname::text) as nomes
  from pg_class c
  join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped and a.attgenerated = ''
  where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'p')
    and c.relname || '.' || a.attname || ':' || format_type(a.atttypid, a.atttypmod)
        = any (string_to_array(:'colunas', '|'))
  group by c.relname
)
select format('select %L || '' '' || (select jsonb_object_agg(e.key, e.value) from jsonb_each(to_jsonb(t)) e '
              'where e.key = any (%L::text[]))::text from public.%I t', tabela, nomes, tabela)
from colunas order by tabela
\gexec
