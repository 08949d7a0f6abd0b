#include "rest/schema_cache.hpp"

#include "db/pool.hpp"
#include "rest/view_keys.hpp"

#include <nlohmann/json.hpp>

namespace kelvora::rest {

namespace {

// One query per kind, each returning JSON so that arrays come back whole. Tables of the other schemas come
// too (without defaults): views in the exposed ones may show them, and their keys relate those views.
constexpr const char* kTablesSql = R"SQL(
select json_build_object(
  'oid', c.oid::bigint, 'schema', n.nspname, 'name', c.relname, 'stored', c.relkind in ('r', 'p'),
  'columns', coalesce((select json_agg(json_build_object('name', a.attname, 'type', format_type(a.atttypid, a.atttypmod), 'num', a.attnum,
                         'default', case when n.nspname <> all($1::text[]) then null
                                         when a.attidentity <> '' then format('nextval(%L::regclass)', pg_get_serial_sequence(format('%I.%I', n.nspname, c.relname), a.attname))
                                         when a.attgenerated <> '' then null
                                         else coalesce(pg_get_expr(ad.adbin, ad.adrelid), pg_get_expr(ty.typdefaultbin, 0)) end)
                         order by a.attnum)
                       from pg_attribute a join pg_type ty on ty.oid = a.atttypid
                       left join pg_attrdef ad on ad.adrelid = a.attrelid and ad.adnum = a.attnum
                       where a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped), '[]'),
  'pk', coalesce((select json_agg(a.attname order by array_position(i.indkey::int2[], a.attnum))
                  from pg_index i join pg_attribute a on a.attrelid = i.indrelid and a.attnum = any(i.indkey)
                  where i.indrelid = c.oid and i.indisprimary), '[]'),
  'unique', coalesce((select json_agg((select json_agg(a.attname) from pg_attribute a
                                       where a.attrelid = c.oid and a.attnum = any(co.conkey)))
                      from pg_constraint co where co.conrelid = c.oid and co.contype in ('p', 'u')), '[]'))::text
from pg_class c join pg_namespace n on n.oid = c.relnamespace
where (c.relkind in ('r', 'v', 'm', 'f', 'p') and n.nspname = any($1::text[]))
   or (c.relkind in ('r', 'p') and n.nspname not in ('pg_catalog', 'information_schema')
       and not pg_is_other_temp_schema(n.oid))
)SQL";

constexpr const char* kForeignKeysSql = R"SQL(
select json_build_object(
  'name', co.conname, 'schema', n1.nspname, 'table', c1.relname, 'ref_schema', n2.nspname, 'ref_table', c2.relname,
  'columns', (select json_agg(a.attname order by k.ord) from unnest(co.conkey) with ordinality k(attnum, ord)
              join pg_attribute a on a.attrelid = co.conrelid and a.attnum = k.attnum),
  'ref_columns', (select json_agg(a.attname order by k.ord) from unnest(co.confkey) with ordinality k(attnum, ord)
                  join pg_attribute a on a.attrelid = co.confrelid and a.attnum = k.attnum))::text
from pg_constraint co
join pg_class c1 on c1.oid = co.conrelid join pg_namespace n1 on n1.oid = c1.relnamespace
join pg_class c2 on c2.oid = co.confrelid join pg_namespace n2 on n2.oid = c2.relnamespace
where co.contype = 'f' and n1.nspname not in ('pg_catalog', 'information_schema')
order by co.conname
)SQL";

// Each view's stored query tree, for the table columns under its columns.
constexpr const char* kViewsSql = R"SQL(
select c.oid, r.ev_action::text
from pg_class c join pg_namespace n on n.oid = c.relnamespace join pg_rewrite r on r.ev_class = c.oid
where c.relkind in ('v', 'm') and r.rulename = '_RETURN' and n.nspname = any($1::text[])
)SQL";

constexpr const char* kFunctionsSql = R"SQL(
select json_build_object(
  'schema', n.nspname, 'name', p.proname,
  'params', coalesce((
     select json_agg(json_build_object('name', coalesce(p.proargnames[a.ord], ''), 'type', format_type(a.t, null),
                                       'has_default', a.in_ord > p.pronargs - p.pronargdefaults) order by a.ord)
     from (select t, ord, mode, count(*) filter (where mode in ('i', 'b', 'v')) over (order by ord) as in_ord
           from unnest(coalesce(p.proallargtypes, p.proargtypes::oid[])) with ordinality u(t, ord)
           left join lateral (select coalesce(p.proargmodes[ord], 'i') as mode) m on true) a
     where a.mode in ('i', 'b', 'v')), '[]'),
  'return_type', format_type(p.prorettype, null),
  'returns_set', p.proretset,
  'returns_void', p.prorettype = 'void'::regtype,
  'returns_row', t.typtype = 'c' or p.prorettype = 'record'::regtype,
  'result_columns', case
     when t.typrelid <> 0 then (select json_agg(json_build_object('name', a.attname, 'type', format_type(a.atttypid, a.atttypmod)) order by a.attnum)
                               from pg_attribute a where a.attrelid = t.typrelid and a.attnum > 0 and not a.attisdropped)
     when p.proargmodes is not null then (select json_agg(json_build_object('name', p.proargnames[u.ord], 'type', format_type(u.t, null)) order by u.ord)
                               from unnest(p.proallargtypes) with ordinality u(t, ord)
                               where p.proargmodes[u.ord] in ('o', 'b', 't'))
     end,
  'row_relation', (select json_build_object('schema', rn.nspname, 'name', rc.relname)
                   from pg_class rc join pg_namespace rn on rn.oid = rc.relnamespace
                   where rc.oid = t.typrelid and rc.relkind in ('r', 'v', 'm', 'f', 'p')),
  'row_param', (select json_build_object('schema', rn.nspname, 'name', rc.relname)
                from pg_type pt join pg_class rc on rc.oid = pt.typrelid join pg_namespace rn on rn.oid = rc.relnamespace
                where p.pronargs = 1 and pt.oid = p.proargtypes[0] and rc.relkind in ('r', 'v', 'm', 'f', 'p')),
  'single_row', not p.proretset or p.prorows = 1,
  'read_only', p.provolatile in ('s', 'i'))::text
from pg_proc p join pg_namespace n on n.oid = p.pronamespace join pg_type t on t.oid = p.prorettype
where p.prokind = 'f' and n.nspname = any($1::text[])
order by n.nspname, p.proname, p.oid
)SQL";

std::string pg_array(const std::vector<std::string>& items) {
    std::string out = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (char c : items[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

std::vector<std::string> strings(const nlohmann::json& j) {
    std::vector<std::string> out;
    if (j.is_array())
        for (auto& s : j)
            out.push_back(s.get<std::string>());
    return out;
}

std::vector<Column> columns(const nlohmann::json& j) {
    std::vector<Column> out;
    if (j.is_array())
        for (auto& c : j)
            out.push_back(
                {c["name"].get<std::string>(), c["type"].get<std::string>(),
                 c.contains("default") && c["default"].is_string() ? c["default"].get<std::string>() : ""});
    return out;
}

} // namespace

std::shared_ptr<const SchemaCache> SchemaCache::load(db::Connection& conn,
                                                     const std::vector<std::string>& schemas) {
    auto cache = std::make_shared<SchemaCache>();
    cache->schemas = schemas;
    db::Params p{pg_array(schemas)};
    auto tables = conn.exec(kTablesSql, p);
    std::map<std::uint32_t, Relation> relations; // by oid, for following views to their tables
    for (int r = 0; r < tables.rows(); ++r) {
        auto j = nlohmann::json::parse(tables.value(r, 0));
        Table t{j["schema"], j["name"], columns(j["columns"]), strings(j["pk"]), {}, j["stored"]};
        for (auto& u : j["unique"])
            t.unique_keys.push_back(strings(u));
        auto& rel = relations[j["oid"].get<std::uint32_t>()];
        rel = {t.schema, t.name, {}, {}, !t.stored};
        for (auto& c : j["columns"])
            rel.columns[c["num"].get<int>()] = c["name"];
        cache->tables.emplace(t.schema + "." + t.name, std::move(t));
    }
    auto fks = conn.exec(kForeignKeysSql);
    for (int r = 0; r < fks.rows(); ++r) {
        auto j = nlohmann::json::parse(fks.value(r, 0));
        cache->foreign_keys.push_back({j["name"], j["schema"], j["table"], strings(j["columns"]),
                                       j["ref_schema"], j["ref_table"], strings(j["ref_columns"])});
    }
    auto views = conn.exec(kViewsSql, p);
    for (int r = 0; r < views.rows(); ++r)
        if (auto v = relations.find(static_cast<std::uint32_t>(std::stoul(views.value(r, 0))));
            v != relations.end())
            v->second.origins = view_column_origins(views.value(r, 1));
    auto traced = trace_view_columns(relations);
    add_view_primary_keys(*cache, traced);
    auto through_views = view_foreign_keys(*cache, traced);
    cache->foreign_keys.insert(cache->foreign_keys.end(), through_views.begin(), through_views.end());
    keep_exposed(*cache);
    auto fns = conn.exec(kFunctionsSql, p);
    for (int r = 0; r < fns.rows(); ++r) {
        auto j = nlohmann::json::parse(fns.value(r, 0));
        Function f;
        f.schema = j["schema"];
        f.name = j["name"];
        for (auto& a : j["params"])
            f.params.push_back({a["name"], a["type"], a["has_default"]});
        f.return_type = j["return_type"];
        if (j["row_relation"].is_object())
            f.row_relation = {j["row_relation"]["schema"], j["row_relation"]["name"]};
        if (j["row_param"].is_object()) f.row_param = {j["row_param"]["schema"], j["row_param"]["name"]};
        f.returns_set = j["returns_set"];
        f.returns_void = j["returns_void"];
        f.returns_row = j["returns_row"];
        f.result_columns = columns(j["result_columns"]);
        f.read_only = j["read_only"];
        f.single_row = j["single_row"];
        cache->functions.emplace(f.schema + "." + f.name, std::move(f));
    }
    return cache;
}

} // namespace kelvora::rest
