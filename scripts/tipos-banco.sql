-- The public schema as one JSON document, for scripts/tipos-banco.mjs.
with recursive
colunas as (
    select a.attrelid,
           json_agg(json_build_object(
               'nome', a.attname,
               'tipo', a.atttypid,
               'nulo', not a.attnotnull,
               'padrao', a.atthasdef,
               'identidade', a.attidentity,
               'gerada', a.attgenerated,
               'atualizavel', coalesce(c.is_updatable = 'YES', true)
           ) order by a.attnum) as lista
    from pg_attribute a
    join pg_class r on r.oid = a.attrelid
    left join information_schema.columns c
        on c.table_schema = 'public' and c.table_name = r.relname and c.column_name = a.attname
    where a.attnum > 0 and not a.attisdropped
    group by a.attrelid
),
-- Single-column checks of the form "col = ANY (ARRAY[...])" (what "col in (...)" becomes).
checagens as (
    select conrelid, json_agg(json_build_object('coluna', a.attname, 'definicao', pg_get_constraintdef(k.oid))
                              order by k.conname) as lista
    from pg_constraint k
    join pg_attribute a on a.attrelid = k.conrelid and a.attnum = k.conkey[1]
    where k.contype = 'c' and cardinality(k.conkey) = 1
    group by conrelid
),
unicos as (
    select indrelid, array_agg(array_to_string(
        array(select attname from pg_attribute where attrelid = indrelid and attnum = any (indkey) order by attname),
        ',')) as conjuntos
    from pg_index
    where indisunique and indpred is null and indexprs is null
    group by indrelid
),
chaves as (
    select k.conrelid,
           json_agg(json_build_object(
               'nome', k.conname,
               'colunas', array(select attname from unnest(k.conkey) with ordinality u(n, i)
                                join pg_attribute on attrelid = k.conrelid and attnum = u.n order by u.i),
               'referida', d.relname,
               'colunasReferidas', array(select attname from unnest(k.confkey) with ordinality u(n, i)
                                         join pg_attribute on attrelid = k.confrelid and attnum = u.n order by u.i),
               'umParaUm', array_to_string(
                   array(select attname from pg_attribute where attrelid = k.conrelid and attnum = any (k.conkey)
                         order by attname), ',') = any (coalesce(u.conjuntos, '{}'))
           ) order by k.conname) as lista
    from pg_constraint k
    join pg_class d on d.oid = k.confrelid and d.relnamespace = 'public'::regnamespace
    left join unicos u on u.indrelid = k.conrelid
    where k.contype = 'f'
    group by k.conrelid
),
relacoes as (
    select json_agg(json_build_object(
               'nome', r.relname,
               'tipo', case when r.relkind in ('v', 'm') then 'visao' else 'tabela' end,
               'insere', r.relkind in ('r', 'p', 'f') or coalesce(v.is_insertable_into = 'YES', false),
               'atualiza', r.relkind in ('r', 'p', 'f') or coalesce(v.is_updatable = 'YES', false),
               'colunas', coalesce(c.lista, '[]'),
               'checagens', coalesce(k.lista, '[]'),
               'chaves', coalesce(f.lista, '[]')
           ) order by r.relname) as lista
    from pg_class r
    left join colunas c on c.attrelid = r.oid
    left join checagens k on k.conrelid = r.oid
    left join chaves f on f.conrelid = r.oid
    left join information_schema.views v on v.table_schema = 'public' and v.table_name = r.relname
    where r.relnamespace = 'public'::regnamespace and r.relkind in ('r', 'p', 'f', 'v', 'm')
),
-- The RPC surface: what the API roles may execute (every function when those roles do not exist).
funcoes as (
    select json_agg(json_build_object(
               'nome', p.proname,
               'argumentos', coalesce(array_to_json(p.proargnames), '[]'),
               'tiposArgumentos', coalesce(array_to_json(p.proallargtypes), array_to_json(p.proargtypes::oid[])),
               'modos', coalesce(array_to_json(p.proargmodes), '[]'),
               'comPadrao', p.pronargdefaults,
               'entradas', p.pronargs,
               'retorno', p.prorettype,
               'conjunto', p.proretset,
               'estrita', p.proisstrict
           ) order by p.proname, p.oid::regprocedure::text) as lista
    from pg_proc p
    where p.pronamespace = 'public'::regnamespace
      and p.prokind = 'f'
      and p.prorettype not in ('trigger'::regtype, 'event_trigger'::regtype)
      and (not exists (select from pg_roles where rolname in ('anon', 'authenticated'))
           or exists (select from pg_roles
                      where rolname in ('anon', 'authenticated')
                        and has_function_privilege(rolname, p.oid, 'EXECUTE')))
),
-- Every type a column or a function names, and the types those are made of.
usados(t) as (
    select atttypid from pg_attribute a join pg_class r on r.oid = a.attrelid
    where r.relnamespace = 'public'::regnamespace and a.attnum > 0 and not a.attisdropped
    union
    select unnest(coalesce(proallargtypes, proargtypes::oid[])) from pg_proc where pronamespace = 'public'::regnamespace
    union
    select prorettype from pg_proc where pronamespace = 'public'::regnamespace
    union
    select oid from pg_type where typnamespace = 'public'::regnamespace and typtype in ('e', 'c', 'd')
    union
    select p.x from usados u join pg_type t on t.oid = u.t
    cross join lateral (
        select t.typelem union select t.typbasetype
        union select atttypid from pg_attribute where attrelid = t.typrelid and attnum > 0 and not attisdropped
    ) p(x)
    where p.x <> 0
),
tipos as (
    select json_agg(json_build_object(
               'oid', t.oid,
               'nome', t.typname,
               'publico', t.typnamespace = 'public'::regnamespace,
               'tipo', t.typtype,
               'elemento', nullif(t.typelem, 0),
               'categoria', t.typcategory,
               'base', nullif(t.typbasetype, 0),
               'rotulos', (select array_to_json(array_agg(enumlabel order by enumsortorder)) from pg_enum
                           where enumtypid = t.oid),
               'relacao', nullif(t.typrelid, 0)
           ) order by t.oid) as lista
    from pg_type t
    where t.oid in (select t from usados)
),
-- Attributes of composite types that are not tables (tables' columns are already listed).
compostos as (
    select json_agg(json_build_object(
               'nome', t.typname,
               'relacao', t.typrelid,
               'atributos', (select json_agg(json_build_object('nome', attname, 'tipo', atttypid) order by attnum)
                             from pg_attribute where attrelid = t.typrelid and attnum > 0 and not attisdropped)
           ) order by t.typname) as lista
    from pg_type t
    join pg_class c on c.oid = t.typrelid and c.relkind = 'c'
    where t.typnamespace = 'public'::regnamespace
)
select json_build_object(
    'relacoes', coalesce((select lista from relacoes), '[]'),
    'funcoes', coalesce((select lista from funcoes), '[]'),
    'tipos', coalesce((select lista from tipos), '[]'),
    'compostos', coalesce((select lista from compostos), '[]')
);
