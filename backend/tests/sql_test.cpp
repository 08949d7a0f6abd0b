#include "api/error.hpp"
#include "db/quote.hpp"
#include "rest/plan.hpp"
#include "rest/range.hpp"
#include "rest/sql.hpp"
#include "schema_fixture.hpp"

#include <gtest/gtest.h>

using namespace kelvora;
using namespace kelvora::rest;

namespace {

Query query(std::vector<std::pair<std::string, std::string>> params) {
    auto q = parse_query(params);
    if (auto* e = std::get_if<ParseError>(&q)) throw std::runtime_error(e->message);
    return std::get<Query>(q);
}

Sql read(std::vector<std::pair<std::string, std::string>> params, Shape shape = Shape::Array,
         bool count = false) {
    static const SchemaCache c = test::schema();
    return read_sql(plan_read(c, *c.table("public", "ordens"), query(std::move(params))), shape, count);
}

api::ApiError plan_error(std::vector<std::pair<std::string, std::string>> params,
                         const char* table = "ordens", bool aggregates = false) {
    static const SchemaCache c = test::schema();
    try {
        auto q = query(std::move(params));
        q.aggregates = aggregates;
        plan_read(c, find_table(c, "public", table), q);
    } catch (const api::ApiException& e) {
        return e.error;
    }
    return {};
}

} // namespace

TEST(ReadSql, BuildsTheSelectWithBoundValues) {
    auto sql = read({{"select", "id,status"},
                     {"status", "eq.aberta"},
                     {"total", "lt.100.5"},
                     {"order", "id.desc.nullslast"},
                     {"limit", "50"},
                     {"offset", "5"}});
    EXPECT_EQ(sql.text, "SELECT coalesce(json_agg(_r), '[]')::text, count(*), NULL FROM (SELECT t0.\"id\" AS "
                        "\"id\", t0.\"status\" AS \"status\" "
                        "FROM \"public\".\"ordens\" t0 WHERE t0.\"status\" = $1 AND t0.\"total\" < $2 ORDER "
                        "BY t0.\"id\" DESC NULLS LAST "
                        "LIMIT 50 OFFSET 5) _r");
    EXPECT_EQ(sql.params, (db::Params{"aberta", "100.5"}));
}

TEST(ReadSql, EveryOperatorAndTree) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> params;
        std::string where;
        db::Params values;
    } cases[] = {
        {{{"status", "neq.x"}}, "t0.\"status\" <> $1", {"x"}},
        {{{"status", "like.a*b"}}, "t0.\"status\" LIKE $1", {"a%b"}},
        {{{"status", "ilike.*tela quebrada*"}}, "t0.\"status\" ILIKE $1", {"%tela quebrada%"}},
        {{{"status", "is.null"}}, "t0.\"status\" IS NULL", {}},
        {{{"status", "not.is.null"}}, "NOT (t0.\"status\" IS NULL)", {}},
        {{{"status", "in.(a,\"b,c\")"}}, "t0.\"status\" IN ($1, $2)", {"a", "b,c"}},
        {{{"status", "in.()"}}, "false", {}},
        {{{"or", "(status.eq.a,and(total.gte.1,total.lte.2))"}},
         "(t0.\"status\" = $1 OR (t0.\"total\" >= $2 AND t0.\"total\" <= $3))",
         {"a", "1", "2"}},
        {{{"not.and", "(status.eq.a,status.eq.b)"}},
         "NOT (t0.\"status\" = $1 AND t0.\"status\" = $2)",
         {"a", "b"}},
        {{{"we\"ird", "eq.'; drop table ordens; --"}}, "t0.\"we\"\"ird\" = $1", {"'; drop table ordens; --"}},
        {{{"status", "like(any).{a*,*b}"}}, "t0.\"status\" LIKE ANY($1)", {"{a%,%b}"}},
        {{{"status", "not.eq(all).{a,b}"}}, "NOT (t0.\"status\" = ALL($1))", {"{a,b}"}},
        {{{"total", "gte(all).{1,2}"}}, "t0.\"total\" >= ALL($1)", {"{1,2}"}},
        {{{"status", "sl.[1,5)"}}, "t0.\"status\" << $1", {"[1,5)"}},
        {{{"status", "nxl.[1,5)"}}, "t0.\"status\" &> $1", {"[1,5)"}},
        {{{"status", "nxr.[1,5)"}}, "t0.\"status\" &< $1", {"[1,5)"}},
        {{{"status", "adj.[1,5)"}}, "t0.\"status\" -|- $1", {"[1,5)"}},
        {{{"status", "fts(portuguese).tela & vidro"}},
         "to_tsvector($1::regconfig, t0.\"status\") @@ to_tsquery($1::regconfig, $2)",
         {"portuguese", "tela & vidro"}},
        {{{"status", "wfts.\"a b\" or c"}},
         "to_tsvector(t0.\"status\") @@ websearch_to_tsquery($1)",
         {"\"a b\" or c"}},
        {{{"status->a->>0", "eq.1"}}, "t0.\"status\"->$1::text->>(0) = $2", {"a", "1"}},
        {{{"or", "(status->x.is.null,status->>\"y'z\".eq(any).{1})"}},
         "(t0.\"status\"->$1::text IS NULL OR t0.\"status\"->>$2::text = ANY($3))",
         {"x", "y'z", "{1}"}},
    };
    for (auto& c : cases) {
        auto sql = read(c.params);
        EXPECT_NE(sql.text.find(" WHERE " + c.where + ")"), std::string::npos) << sql.text;
        EXPECT_EQ(sql.params, c.values) << c.where;
    }
}

TEST(ReadSql, EmbedsAsCorrelatedJson) {
    auto sql = read(
        {{"select",
          "id,cliente:clientes(nome),tecnico:usuarios!ordens_tecnico_id_fkey(nome),itens:ordem_itens(id)"},
         {"itens.order", "id.asc"},
         {"itens.limit", "5"},
         {"itens.descricao", "eq.x"}});
    EXPECT_NE(
        sql.text.find(
            "(SELECT row_to_json(_e1) FROM (SELECT t1.\"nome\" AS \"nome\" FROM \"public\".\"clientes\" t1 "
            "WHERE t1.\"id\" = t0.\"cliente_id\") _e1) AS \"cliente\""),
        std::string::npos)
        << sql.text;
    EXPECT_NE(sql.text.find("WHERE t2.\"id\" = t0.\"tecnico_id\""), std::string::npos) << sql.text;
    EXPECT_NE(sql.text.find("(SELECT coalesce(json_agg(_e3), '[]') FROM (SELECT t3.\"id\" AS \"id\" FROM "
                            "\"public\".\"ordem_itens\" t3 "
                            "WHERE t3.\"ordem_id\" = t0.\"id\" AND t3.\"descricao\" = $1 ORDER BY t3.\"id\" "
                            "ASC LIMIT 5) _e3) AS \"itens\""),
              std::string::npos)
        << sql.text;
}

TEST(ReadSql, SelfReferenceAndInnerAndCount) {
    auto self = read({{"select", "id,origem:ordem_origem_id(id),retornos:ordens(id)"}});
    EXPECT_NE(self.text.find("WHERE t1.\"id\" = t0.\"ordem_origem_id\""), std::string::npos) << self.text;
    EXPECT_NE(self.text.find("WHERE t2.\"ordem_origem_id\" = t0.\"id\""), std::string::npos) << self.text;
    auto inner =
        read({{"select", "id,clientes!inner(nome)"}, {"clientes.nome", "eq.Ana"}}, Shape::Object, true);
    EXPECT_NE(inner.text.find("EXISTS (SELECT 1 FROM \"public\".\"clientes\" t1 WHERE t1.\"id\" = "
                              "t0.\"cliente_id\" AND t1.\"nome\" = $1)"),
              std::string::npos)
        << inner.text;
    EXPECT_EQ(inner.text.rfind(
                  "SELECT coalesce((json_agg(_r) -> 0)::text, 'null'), count(*), (SELECT count(*) FROM", 0),
              0u)
        << inner.text;
}

TEST(ReadSql, JsonPathsOrderByAnEmbedAndOneToOne) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> params;
        std::string part;
        db::Params values;
    } cases[] = {
        {{{"select", "id,dados:status->a->>b,status->c->1::int"}},
         "(t0.\"status\"->$1::text->>$2::text) AS \"dados\", (t0.\"status\"->$3::text->(1))::int AS \"c\"",
         {"a", "b", "c"}},
        {{{"select", "status->0"}}, "(t0.\"status\"->(0)) AS \"status\"", {}},
        {{{"select", "id,clientes(nome)"}, {"order", "clientes(nome).desc,id"}},
         "ORDER BY (SELECT t2.\"nome\" FROM \"public\".\"clientes\" t2 WHERE t2.\"id\" = t0.\"cliente_id\") "
         "DESC, t0.\"id\" ASC",
         {}},
        {{{"select", "id"}, {"order", "status->>a.desc"}}, "ORDER BY t0.\"status\"->>$1::text DESC", {"a"}},
        // Named by its constraint instead of the table.
        {{{"select", "id,ordens_cliente_id_fkey(nome)"}},
         "(SELECT row_to_json(_e1) FROM (SELECT t1.\"nome\" AS \"nome\" FROM \"public\".\"clientes\" t1 "
         "WHERE "
         "t1.\"id\" = t0.\"cliente_id\") _e1) AS \"ordens_cliente_id_fkey\"",
         {}},
        // garantias.ordem_id is unique: one row per order, an object.
        {{{"select", "id,garantias(id)"}},
         "(SELECT row_to_json(_e1) FROM (SELECT t1.\"id\" AS \"id\" FROM \"public\".\"garantias\" t1 WHERE "
         "t1.\"ordem_id\" = t0.\"id\") _e1) AS \"garantias\"",
         {}},
        // Through the junction: one embedded row per junction row, an array.
        {{{"select", "id,etiquetas(nome)"}, {"etiquetas.nome", "eq.x"}},
         "(SELECT coalesce(json_agg(_e1), '[]') FROM (SELECT t1.\"nome\" AS \"nome\" FROM "
         "\"public\".\"etiquetas\" t1 JOIN \"public\".\"ordem_etiquetas\" t1j ON t1j.\"etiqueta_id\" = "
         "t1.\"id\" WHERE t1j.\"ordem_id\" = t0.\"id\" AND t1.\"nome\" = $1) _e1) AS \"etiquetas\"",
         {"x"}},
        // Functions of the row: a computed column (alias, JSON path) and rows as an embed.
        {{{"select", "r:resumo,resumo->>a"}},
         "(\"public\".\"resumo\"(t0::\"public\".\"ordens\")) AS \"r\", (\"public\".\"resumo\"(t0::"
         "\"public\".\"ordens\")->>$1::text) AS \"a\"",
         {"a"}},
        {{{"select", "id"}, {"resumo->>a", "eq.x"}, {"order", "resumo.desc"}},
         "WHERE \"public\".\"resumo\"(t0::\"public\".\"ordens\")->>$1::text = $2 ORDER BY "
         "\"public\".\"resumo\"(t0::\"public\".\"ordens\") DESC",
         {"a", "x"}},
        {{{"select", "id"}, {"or", "(resumo.is.null,id.eq.1)"}},
         "WHERE (\"public\".\"resumo\"(t0::\"public\".\"ordens\") IS NULL OR t0.\"id\" = $1)",
         {"1"}},
        {{{"select", "id,x:itens_de(id)"}},
         "(SELECT coalesce(json_agg(_e1), '[]') FROM (SELECT t1.\"id\" AS \"id\" FROM "
         "\"public\".\"itens_de\"(t0::\"public\".\"ordens\") t1 WHERE true) _e1) AS \"x\"",
         {}},
        {{{"select", "id,etiquetas!inner(nome)"}},
         "EXISTS (SELECT 1 FROM \"public\".\"etiquetas\" t1 JOIN \"public\".\"ordem_etiquetas\" t1j ON "
         "t1j.\"etiqueta_id\" = t1.\"id\" WHERE t1j.\"ordem_id\" = t0.\"id\")",
         {}},
    };
    for (auto& c : cases) {
        auto sql = read(c.params);
        EXPECT_NE(sql.text.find(c.part), std::string::npos) << sql.text;
        EXPECT_EQ(sql.params, c.values) << c.part;
    }
}

TEST(ReadSql, SpreadsJoinLaterally) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> params;
        std::string part;
    } cases[] = {
        // To-one: the row's columns under their keys; no row gives NULLs (a LEFT JOIN).
        {{{"select", "id,...clientes(cliente:nome)"}},
         "SELECT t0.\"id\" AS \"id\", s1.\"cliente\" AS \"cliente\" FROM \"public\".\"ordens\" t0 LEFT JOIN "
         "LATERAL (SELECT t2.\"nome\" AS \"cliente\" FROM \"public\".\"clientes\" t2 WHERE t2.\"id\" = "
         "t0.\"cliente_id\") s1 ON true"},
        // `*` names the columns, so the parent can pick each key.
        {{{"select", "...clientes(*)"}},
         "SELECT s1.\"id\" AS \"id\", s1.\"nome\" AS \"nome\", s1.\"telefone\" AS \"telefone\" FROM"},
        // To-many: each key an array of the rows' values, in the embed's order and within its limit.
        {{{"select", "id,...ordem_itens(descricao)"},
          {"ordem_itens.order", "id.desc"},
          {"ordem_itens.limit", "2"}},
         "LEFT JOIN LATERAL (SELECT coalesce(json_agg(_s.\"descricao\"), '[]') AS \"descricao\" FROM (SELECT "
         "t2.\"descricao\" AS \"descricao\" FROM \"public\".\"ordem_itens\" t2 WHERE t2.\"ordem_id\" = "
         "t0.\"id\" ORDER BY t2.\"id\" DESC LIMIT 2) _s) s1 ON true"},
        // A to-one spread inside a to-many one adds its columns to each row before they are gathered.
        {{{"select", "...ordem_itens(descricao,...pecas(peca:nome))"}},
         "SELECT coalesce(json_agg(_s.\"descricao\"), '[]') AS \"descricao\", "
         "coalesce(json_agg(_s.\"peca\"), "
         "'[]') AS \"peca\" FROM (SELECT t2.\"descricao\" AS \"descricao\", s3.\"peca\" AS \"peca\" FROM "
         "\"public\".\"ordem_itens\" t2 LEFT JOIN LATERAL (SELECT t4.\"nome\" AS \"peca\" FROM "
         "\"public\".\"pecas\" t4 WHERE t4.\"id\" = t2.\"peca_id\") s3 ON true WHERE"},
        // A to-many relation inside a to-many spread adds one row per related row (the arrays stay flat).
        {{{"select", "...etiquetas(nome,x:ordens(id))"}},
         "LEFT JOIN LATERAL (SELECT row_to_json(_e) AS j FROM (SELECT t4.\"id\" AS \"id\" FROM "
         "\"public\".\"ordens\" t4"},
        // Inside an embed, the spread joins the embedded rows.
        {{{"select", "itens:ordem_itens(id,...pecas(nome))"}},
         "(SELECT coalesce(json_agg(_e1), '[]') FROM (SELECT t1.\"id\" AS \"id\", s2.\"nome\" AS \"nome\" "
         "FROM \"public\".\"ordem_itens\" t1 LEFT JOIN LATERAL (SELECT t3.\"nome\" AS \"nome\" FROM "
         "\"public\".\"pecas\" t3 WHERE t3.\"id\" = t1.\"peca_id\") s2 ON true WHERE t1.\"ordem_id\" = "
         "t0.\"id\") _e1) AS \"itens\""},
        // A to-one spread still orders its parent: order=clientes(nome).
        {{{"select", "id,...clientes(nome)"}, {"order", "clientes(nome).desc"}},
         "ORDER BY (SELECT t3.\"nome\" FROM \"public\".\"clientes\" t3 WHERE t3.\"id\" = t0.\"cliente_id\") "
         "DESC"},
        // An empty spread only filters: no join, no key, and !inner keeps rows that have one.
        {{{"select", "id,...clientes!inner()"}},
         "SELECT t0.\"id\" AS \"id\" FROM \"public\".\"ordens\" t0 WHERE EXISTS (SELECT 1 FROM "
         "\"public\".\"clientes\" t1 WHERE t1.\"id\" = t0.\"cliente_id\")"},
    };
    for (auto& c : cases) {
        auto sql = read(c.params);
        EXPECT_NE(sql.text.find(c.part), std::string::npos) << sql.text;
    }
    // nulls=stripped leaves nulls out of a to-many spread's arrays.
    static const SchemaCache cache = test::schema();
    auto q = query({{"select", "...ordem_itens(descricao)"}});
    q.strip_nulls = true;
    auto sql = read_sql(plan_read(cache, *cache.table("public", "ordens"), q), Shape::Array, false);
    EXPECT_NE(sql.text.find(
                  "coalesce(json_agg(_s.\"descricao\") FILTER (WHERE _s.\"descricao\" IS NOT NULL), '[]')"),
              std::string::npos)
        << sql.text;
}

TEST(Plan, NamesPostgrestErrors) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> params;
        const char* table;
        int status;
        std::string code, message;
    } cases[] = {
        {{{"select", "nada"}}, "ordens", 400, "42703", "column ordens.nada does not exist"},
        {{{"status\"", "eq.1"}}, "ordens", 400, "42703", "column ordens.status\" does not exist"},
        // A function giving rows is no column to filter by.
        {{{"itens_de", "eq.1"}}, "ordens", 400, "42703", "column ordens.itens_de does not exist"},
        {{{"select", "id,usuarios(nome)"}},
         "ordens",
         300,
         "PGRST201",
         "Could not embed because more than one relationship was found for 'ordens' and 'usuarios'"},
        {{{"select", "id,produtos(nome)"}},
         "ordens",
         400,
         "PGRST200",
         "Could not find a relationship between 'ordens' and 'produtos' in the schema cache"},
        {{{"select", "id,usuarios!nao_existe(nome)"}},
         "ordens",
         400,
         "PGRST200",
         "Could not find a relationship between 'ordens' and 'usuarios' in the schema cache"},
        {{{"itens.order", "id"}},
         "ordens",
         400,
         "PGRST108",
         "'itens' is not an embedded resource in this request"},
        {{}, "orden", 404, "PGRST205", "Could not find the table 'public.orden' in the schema cache"},
        {{{"select", "id,ordem_itens(id)"}, {"order", "ordem_itens(id)"}},
         "ordens",
         400,
         "PGRST118",
         "A related order on 'ordem_itens' is not possible"},
        {{{"select", "id"}, {"order", "clientes(nome)"}},
         "ordens",
         400,
         "PGRST108",
         "'clientes' is not an embedded resource in this request"},
        {{{"select", "total.sum()"}}, "ordens", 400, "PGRST123", "Use of aggregate functions is not allowed"},
        {{{"select", "id,ordem_itens(n:count())"}},
         "ordens",
         400,
         "PGRST123",
         "Use of aggregate functions is not allowed"},
        // ordem_itens has a key to pecas, but its primary key is its own id: not a junction.
        {{{"select", "id,pecas(nome)"}},
         "ordens",
         400,
         "PGRST200",
         "Could not find a relationship between 'ordens' and 'pecas' in the schema cache"},
        {{{"select", "id,etiquetas(id)"}, {"order", "etiquetas(id)"}},
         "ordens",
         400,
         "PGRST118",
         "A related order on 'etiquetas' is not possible"},
        {{{"select", "id,...ordem_itens(descricao.sum())"}},
         "ordens",
         400,
         "PGRST123",
         "Use of aggregate functions is not allowed"},
        {{{"select", "id,...ordem_itens(id)"}, {"order", "ordem_itens(id)"}},
         "ordens",
         400,
         "PGRST118",
         "A related order on 'ordem_itens' is not possible"},
        {{{"select", "id,...produtos(nome)"}},
         "ordens",
         400,
         "PGRST200",
         "Could not find a relationship between 'ordens' and 'produtos' in the schema cache"},
        // Two embeds under one key would make a JSON object with a duplicate key.
        {{{"select", "id,clientes(nome),clientes(telefone)"}},
         "ordens",
         400,
         "42712",
         "table name \"clientes\" specified more than once"},
        {{{"select", "id,...clientes(nome),clientes(telefone)"}},
         "ordens",
         400,
         "42712",
         "table name \"clientes\" specified more than once"},
    };
    for (auto& c : cases) {
        auto e = plan_error(c.params, c.table);
        EXPECT_EQ(e.status, c.status) << c.message;
        EXPECT_EQ(e.code, c.code) << c.message;
        EXPECT_EQ(e.message, c.message);
    }
    EXPECT_EQ(plan_error({}, "orden").hint, "Perhaps you meant the table 'public.ordens'");
}

TEST(WriteSql, InsertUpdateDelete) {
    static const SchemaCache c = test::schema();
    auto& t = *c.table("public", "clientes");
    auto plan = plan_read(c, t, query({{"select", "id"}}));
    InsertBatch batch;
    batch.columns = {"nome", "telefone"};
    batch.payload = R"([{"nome":"a"}])";
    auto ins = insert_sql(plan, batch, {false, Shape::Array});
    EXPECT_EQ(ins.text, "WITH _src AS (INSERT INTO \"public\".\"clientes\" (\"nome\", \"telefone\") SELECT "
                        "\"nome\", \"telefone\" FROM "
                        "json_populate_recordset(NULL::\"public\".\"clientes\", $1::json) RETURNING 1) "
                        "SELECT '', count(*), NULL FROM _src");
    batch.on_conflict = std::vector<std::string>{"telefone"};
    batch.resolution = InsertBatch::Resolution::Merge;
    auto up = insert_sql(plan, batch, {true, Shape::Array});
    // An upsert counts the rows it inserted (xmax 0) in the third column: 200 when none.
    EXPECT_NE(up.text.find("_i0 AS (INSERT INTO \"public\".\"clientes\" AS _t (\"nome\", \"telefone\")"),
              std::string::npos)
        << up.text;
    EXPECT_NE(up.text.find("ON CONFLICT (\"telefone\") DO UPDATE SET \"nome\" = EXCLUDED.\"nome\", "
                           "\"telefone\" = EXCLUDED.\"telefone\" "
                           "RETURNING _t AS _row, _t.xmax = 0 AS _novo), _src AS (SELECT (_row).* FROM _i0)"),
              std::string::npos)
        << up.text;
    EXPECT_NE(up.text.find(", count(*), (SELECT count(*) FROM _i0 WHERE _novo) FROM"), std::string::npos)
        << up.text;
    // missing=default: one INSERT, row by row in the body's order, a lacking key taking the default.
    batch.on_conflict.reset();
    batch.resolution = InsertBatch::Resolution::Error;
    batch.fill = {{"telefone", "'-'::text"}};
    auto fill = insert_sql(plan, batch, {false, Shape::Array});
    EXPECT_NE(fill.text.find(
                  "INSERT INTO \"public\".\"clientes\" (\"nome\", \"telefone\") SELECT _r.\"nome\", "
                  "CASE WHEN _e.v -> $2 IS NULL THEN ('-'::text)::text ELSE _r.\"telefone\" END FROM "
                  "json_array_elements($1::json) WITH ORDINALITY _e(v, n) CROSS JOIN LATERAL "
                  "json_populate_record(NULL::\"public\".\"clientes\", _e.v) _r ORDER BY _e.n RETURNING 1"),
              std::string::npos)
        << fill.text;
    EXPECT_EQ(fill.params, (db::Params{R"([{"nome":"a"}])", "telefone"}));

    auto filtered = plan_read(c, t, query({{"id", "eq.5"}}));
    auto upd = update_sql(filtered, {"nome"}, R"({"nome":"b"})", {true, Shape::Array});
    EXPECT_NE(
        upd.text.find("UPDATE \"public\".\"clientes\" AS t0 SET \"nome\" = _p.\"nome\" FROM (SELECT * FROM "
                      "json_populate_record(NULL::\"public\".\"clientes\", $1::json)) _p WHERE t0.\"id\" = "
                      "$2 RETURNING t0.*"),
        std::string::npos)
        << upd.text;
    EXPECT_EQ(upd.params, (db::Params{R"({"nome":"b"})", "5"}));
    auto to_default = update_sql(filtered, {"nome"}, R"({"nome":"b"})", {false, Shape::Array}, {"telefone"});
    EXPECT_NE(to_default.text.find("SET \"nome\" = _p.\"nome\", \"telefone\" = DEFAULT FROM"),
              std::string::npos)
        << to_default.text;
    auto del = delete_sql(filtered, {false, Shape::Array});
    EXPECT_NE(del.text.find("DELETE FROM \"public\".\"clientes\" AS t0 WHERE t0.\"id\" = $1 RETURNING 1"),
              std::string::npos)
        << del.text;
}

TEST(RpcSql, NamedArgumentsThroughARecord) {
    static const SchemaCache c = test::schema();
    auto& f = find_function(c, "public", "buscar", {"p_texto"});
    Table result = function_result_table(f);
    auto plan = plan_read(c, result, query({{"status", "eq.a"}}));
    auto sql = rpc_sql(f, {"p_texto"}, R"({"p_texto":"x"})", &plan, Shape::Array, false);
    EXPECT_NE(sql.text.find("FROM json_to_record($1::json) AS _a(\"p_texto\" text), LATERAL "
                            "\"public\".\"buscar\"(\"p_texto\" := _a.\"p_texto\") _f"),
              std::string::npos)
        << sql.text;
    EXPECT_NE(sql.text.find("WHERE t0.\"status\" = $2"), std::string::npos) << sql.text;
    auto estimate = rpc_estimate_sql(f, {"p_texto"}, R"({"p_texto":"x"})", plan);
    EXPECT_EQ(estimate.text,
              "EXPLAIN (FORMAT JSON) SELECT 1 FROM (SELECT _f.* FROM json_to_record($1::json) AS "
              "_a(\"p_texto\" text), LATERAL \"public\".\"buscar\"(\"p_texto\" := _a.\"p_texto\") "
              "_f) t0 WHERE t0.\"status\" = $2");
    EXPECT_THROW(find_function(c, "public", "buscar", {"p_limite"}), api::ApiException);
    EXPECT_THROW(find_function(c, "public", "buscar", {"p_texto", "x"}), api::ApiException);
    try {
        find_function(c, "public", "busca", {});
    } catch (const api::ApiException& e) {
        EXPECT_EQ(e.error.message, "Could not find the function public.busca() in the schema cache");
        EXPECT_EQ(e.error.hint, "Perhaps you meant to call the function public.buscar");
    }
}

TEST(StatusMap, FollowsPostgrest) {
    const std::tuple<const char*, bool, int> cases[] = {
        {"23505", false, 409}, {"23503", false, 409}, {"42501", true, 401},  {"42501", false, 403},
        {"42883", false, 404}, {"42P01", false, 404}, {"25006", false, 405}, {"P0001", false, 400},
        {"P0002", false, 500}, {"PT404", false, 404}, {"08006", false, 503}, {"53300", false, 503},
        {"53400", false, 500}, {"57P01", false, 503}, {"40001", false, 500}, {"28000", false, 403},
        {"22P02", false, 400}, {"23502", false, 400}, {"42703", false, 400}, {"XX000", false, 500},
    };
    for (auto [state, anon, status] : cases)
        EXPECT_EQ(api::status_for_sqlstate(state, "", anon), status) << state;
}

TEST(QuoteIdent, QuotesAndDoublesEmbeddedQuotes) {
    const std::pair<const char*, const char*> cases[] = {{"ordens", "\"ordens\""},
                                                         {"a\"b", "\"a\"\"b\""},
                                                         {"x; drop table t", "\"x; drop table t\""},
                                                         {"", "\"\""}};
    for (auto [in, out] : cases)
        EXPECT_EQ(db::quote_ident(in), out) << in;
}

TEST(RangeHeader, NarrowsTheQueryWindowAsPostgrestDoes) {
    using rest::RowWindow;
    struct Case {
        std::string header;
        RowWindow query;
        std::optional<long> offset, limit; // expected; no offset: 416
        bool parsed = true;
    };
    Case cases[] = {
        {"0-9", {}, 0, 10},
        {"5-", {}, 5, std::nullopt},
        {"0-99", {10, 20}, 10, 20}, // the query's own window is smaller
        {"15-19", {10, 20}, 15, 5}, // overlap
        {"40-49", {10, 20}, std::nullopt, std::nullopt},
        {"9-3", {}, std::nullopt, std::nullopt},
        {"abc", {}, std::nullopt, std::nullopt, false},
        {"-5", {}, std::nullopt, std::nullopt, false},
        {"bytes=0-1", {}, std::nullopt, std::nullopt, false},
    };
    for (auto& c : cases) {
        auto h = rest::parse_range_header(c.header);
        ASSERT_EQ(h.has_value(), c.parsed) << c.header;
        if (!h) continue;
        auto w = rest::intersect(*h, c.query);
        ASSERT_EQ(w.has_value(), c.offset.has_value()) << c.header;
        if (!w) continue;
        EXPECT_EQ(w->offset, *c.offset) << c.header;
        EXPECT_EQ(w->limit, c.limit) << c.header;
    }
}

TEST(ReadSql, AnEmptyEmbedFiltersButIsNotInTheAnswer) {
    auto sql = read({{"select", "id,clientes!inner()"}, {"clientes.nome", "eq.Ana"}});
    EXPECT_EQ(sql.text.find("AS \"clientes\""), std::string::npos) << sql.text;
    EXPECT_NE(sql.text.find("EXISTS"), std::string::npos) << sql.text;
    auto shown = read({{"select", "id,c1:clientes(nome),c2:clientes(telefone)"}});
    EXPECT_NE(shown.text.find("AS \"c1\""), std::string::npos);
    EXPECT_NE(shown.text.find("AS \"c2\""), std::string::npos);
}

TEST(ReadSql, AggregatesGroupByTheOtherColumns) {
    static const SchemaCache c = test::schema();
    struct Case {
        const char* table;
        std::vector<std::pair<std::string, std::string>> params;
        std::string part;
        db::Params values;
        bool aggregates = true;
    } cases[] = {
        {"ordens",
         {{"select", "count()"}},
         "(SELECT count(*) AS \"count\" FROM \"public\".\"ordens\" t0) _r",
         {}},
        {"ordens",
         {{"select", "status,total::numeric.sum()::text,n:count()"}},
         "SELECT t0.\"status\" AS \"status\", (sum(t0.\"total\"::numeric))::text AS \"sum\", count(*) AS "
         "\"n\" "
         "FROM \"public\".\"ordens\" t0 GROUP BY 1)",
         {}},
        // A to-one spread's aggregate is taken over the parent's rows; its other keys are grouped.
        {"ordens",
         {{"select", "status,...clientes(nome,n:count())"}},
         "SELECT t0.\"status\" AS \"status\", s1.\"nome\" AS \"nome\", count(s1.\"n\") AS \"n\" FROM "
         "\"public\".\"ordens\" t0 LEFT JOIN LATERAL (SELECT t2.\"nome\" AS \"nome\", true AS \"n\" FROM "
         "\"public\".\"clientes\" t2 WHERE t2.\"id\" = t0.\"cliente_id\") s1 ON true GROUP BY 1, 2)",
         {}},
        // A star is grouped column by column.
        {"clientes",
         {{"select", "*,count()"}},
         "SELECT t0.\"id\", t0.\"nome\", t0.\"telefone\", count(*) AS \"count\" FROM \"public\".\"clientes\" "
         "t0 "
         "GROUP BY 1, 2, 3)",
         {}},
        // An embed is grouped by its value, as jsonb (json has no equality).
        {"ordens",
         {{"select", "total.sum(),clientes(nome)"}, {"status", "eq.x"}, {"order", "status"}},
         "SELECT sum(t0.\"total\") AS \"sum\", (SELECT row_to_json(_e1) FROM (SELECT t1.\"nome\" AS \"nome\" "
         "FROM \"public\".\"clientes\" t1 WHERE t1.\"id\" = t0.\"cliente_id\") _e1)::jsonb AS \"clientes\" "
         "FROM \"public\".\"ordens\" t0 WHERE t0.\"status\" = $1 GROUP BY 2 ORDER BY t0.\"status\" ASC",
         {"x"}},
        // Aggregates inside an embed group its rows only; the parent is not grouped.
        {"clientes",
         {{"select", "nome,ordens(total.avg(),status)"}},
         "(SELECT coalesce(json_agg(_e1), '[]') FROM (SELECT avg(t1.\"total\") AS \"avg\", t1.\"status\" AS "
         "\"status\" FROM \"public\".\"ordens\" t1 WHERE t1.\"cliente_id\" = t0.\"id\" GROUP BY 2) _e1) AS "
         "\"ordens\" FROM \"public\".\"clientes\" t0) _r",
         {}},
        {"ordens",
         {{"select", "status->>a::numeric.max(),status->b"}},
         "SELECT max((t0.\"status\"->>$1::text)::numeric) AS \"max\", (t0.\"status\"->$2::text) AS \"b\" "
         "FROM "
         "\"public\".\"ordens\" t0 GROUP BY 2)",
         {"a", "b"}},
        // `count` naming no column is PostgreSQL's count of the rows, aggregates on or off.
        {"ordens",
         {{"select", "id,ordem_itens(count)"}},
         "(SELECT t1.\"count\" AS \"count\" FROM \"public\".\"ordem_itens\" t1 WHERE t1.\"ordem_id\" = "
         "t0.\"id\")",
         {},
         false},
    };
    for (auto& k : cases) {
        auto q = query(k.params);
        q.aggregates = k.aggregates;
        auto sql = read_sql(plan_read(c, *c.table("public", k.table), q), Shape::Array, false);
        EXPECT_NE(sql.text.find(k.part), std::string::npos) << sql.text;
        EXPECT_EQ(sql.params, k.values) << k.part;
    }
    // Turned on, an aggregate's column must exist; ordering by an aggregate is not possible.
    EXPECT_EQ(plan_error({{"select", "nada.sum()"}}, "ordens", true).code, "42703");
    EXPECT_EQ(plan_error({{"select", "id,ordem_itens(x:nada.max())"}}, "ordens", true).code, "42703");
    EXPECT_EQ(plan_error({{"select", "total.sum()"}, {"order", "sum"}}, "ordens", true).message,
              "column ordens.sum does not exist");
}
