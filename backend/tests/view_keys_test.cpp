#include "api/error.hpp"
#include "rest/plan.hpp"
#include "rest/sql.hpp"
#include "rest/view_keys.hpp"
#include "schema_fixture.hpp"

#include <gtest/gtest.h>

using namespace kelvora;
using namespace kelvora::rest;

namespace {

std::string entry(int resno, std::string resname, const std::string& tbl, const std::string& col,
                  const char* junk = "false") {
    return "{TARGETENTRY :expr {VAR :varno 3 :varattno 1 :vartype 23 :location 44} :resno " +
           std::to_string(resno) + " :resname " + resname + " :ressortgroupref 0 :resorigtbl " + tbl +
           " :resorigcol " + col + " :resjunk " + junk + "}";
}

std::string query(const std::string& entries, const std::string& before = "") {
    return "({QUERY :commandType 1 :utilityStmt <> :cteList <> :rtable ({RANGETBLENTRY :alias <> :eref "
           "{ALIAS "
           ":aliasname p_livros :colnames (\"id\" \"titulo\")} :relid 393373 :relkind r :selectedCols (b 8 "
           "9)}" +
           before + ") :jointree {FROMEXPR :fromlist ({RANGETBLREF :rtindex 3}) :quals {CONST :constlen 4 " +
           ":constvalue 4 [ 50 0 0 0 0 0 0 0 ]}} :targetList (" + entries + ") :override 0 :sortClause <>})";
}

using Origins = std::vector<std::tuple<int, std::uint32_t, int>>;

Origins origins(const std::string& ev_action) {
    Origins out;
    for (auto& o : view_column_origins(ev_action))
        out.emplace_back(o.column, o.table, o.table_column);
    return out;
}

} // namespace

TEST(ViewKeys, ReadsColumnOriginsFromTheStoredQuery) {
    std::string deep(100000, '(');
    struct Case {
        const char* name;
        std::string ev_action;
        Origins want;
    } cases[] = {
        {"plain columns",
         query(entry(1, "id", "393373", "1") + " " + entry(2, "titulo", "393373", "2")),
         {{1, 393373, 1}, {2, 393373, 2}}},
        {"a computed column has no origin",
         query(entry(1, "id", "5", "1") + entry(2, "x", "0", "0")),
         {{1, 5, 1}}},
        {"a subquery's own target list is not the view's",
         query(entry(1, "id", "5", "2"),
               " {RANGETBLENTRY :subquery {QUERY :targetList (" + entry(1, "id", "7", "9") + ")}}"),
         {{1, 5, 2}}},
        {"escaped brackets and spaces in a name",
         query(entry(1, "a\\ \\{b\\)\\\\", "5", "3") + entry(2, "c", "5", "4")),
         {{1, 5, 3}, {2, 5, 4}}},
        {"a column named like a field", query(entry(1, ":resorigtbl", "5", "3")), {{1, 5, 3}}},
        {"junk entries are no columns",
         query(entry(1, "id", "5", "1") + entry(2, "preco", "5", "6", "true")),
         {{1, 5, 1}}},
        {"numbers out of range", query(entry(1, "id", "99999999999", "1") + entry(2, "b", "5", "-1")), {}},
        {"an empty target list", "({QUERY :targetList <> :override 0})", {}},
        {"not a query", "({RULE :targetList (" + entry(1, "id", "5", "1") + ")})", {}},
        {"cut short", query(entry(1, "id", "5", "1")).substr(0, 400), {}},
        {"a missing value", "({QUERY :targetList ({TARGETENTRY :resno}) :x 1})", {}},
        {"empty", "", {}},
        {"null", "<>", {}},
        {"unbalanced", ")))}}}({QUERY", {}},
        {"deep nesting", deep, {}},
    };
    for (auto& c : cases)
        EXPECT_EQ(origins(c.ev_action), c.want) << c.name;

    std::string many;
    for (int i = 1; i <= 5000; ++i)
        many += entry(i, "c" + std::to_string(i), "5", std::to_string(i));
    EXPECT_EQ(view_column_origins(query(many)).size(), 5000u);
}

TEST(ViewKeys, TracesViewsOfViewsToTheirTables) {
    std::map<std::uint32_t, Relation> relations;
    relations[10] = {"public", "t", {{1, "id"}, {2, "nome"}, {4, "pai"}}, {}, false};
    relations[20] = {
        "public", "v", {{1, "codigo"}, {2, "nome"}, {3, "pai"}}, {{1, 10, 1}, {2, 10, 2}, {3, 10, 4}}, true};
    relations[30] = {"public", "vv", {{1, "c"}, {2, "calc"}, {3, "x"}}, {{1, 20, 1}, {3, 20, 9}}, true};
    // Loops and unknown relations lead nowhere.
    relations[40] = {"public", "a", {{1, "x"}}, {{1, 41, 1}}, true};
    relations[41] = {"public", "b", {{1, "x"}}, {{1, 40, 1}}, true};
    relations[50] = {"public", "fora", {{1, "x"}}, {{1, 99, 1}}, true};
    auto traced = trace_view_columns(relations);
    std::vector<std::string> got;
    for (auto& v : traced)
        got.push_back(v.view + "." + v.column + "=" + v.table + "." + v.table_column);
    EXPECT_EQ(got, (std::vector<std::string>{"v.codigo=t.id", "v.nome=t.nome", "v.pai=t.pai", "vv.c=t.id"}));
}

namespace {

// The planner's schema with views: ordens_abertas shows ordens' key columns renamed, abertas_v hides its keys
// to usuarios, itens_v hides ordem_itens.ordem_id, garantias_v keeps the unique key under it, clientes_v is
// reached view to view.
const SchemaCache& schema() {
    static const SchemaCache cache = [] {
        SchemaCache c = test::schema();
        std::vector<ViewColumn> cols;
        auto view = [&](std::string name, std::string table,
                        std::vector<std::pair<std::string, std::string>> shown) {
            Table t{"public", name, {}, {}, {}, false};
            for (auto& [col, base] : shown) {
                t.columns.push_back({col, "text"});
                cols.push_back({"public", name, col, "public", table, base});
            }
            c.tables.emplace("public." + name, t);
        };
        view("ordens_abertas", "ordens",
             {{"codigo", "id"},
              {"cliente", "cliente_id"},
              {"tecnico_id", "tecnico_id"},
              {"autor", "criado_por"},
              {"origem", "ordem_origem_id"}});
        view("abertas_v", "ordens", {{"codigo", "id"}, {"cliente", "cliente_id"}});
        view("clientes_v", "clientes", {{"id", "id"}, {"nome", "nome"}});
        view("itens_v", "ordem_itens", {{"id", "id"}, {"peca_id", "peca_id"}});
        view("garantias_v", "garantias", {{"id", "id"}, {"ordem_id", "ordem_id"}});
        view("ordem_etiquetas_v", "ordem_etiquetas",
             {{"ordem_id", "ordem_id"}, {"etiqueta_id", "etiqueta_id"}});
        // A unique key to its own table: a one-to-one self-reference.
        c.tables.emplace("public.pessoas", Table{"public",
                                                 "pessoas",
                                                 {{"id", "int"}, {"conjuge_id", "int"}},
                                                 {"id"},
                                                 {{"id"}, {"conjuge_id"}},
                                                 true});
        c.foreign_keys.push_back(
            {"pessoas_conjuge_id_fkey", "public", "pessoas", {"conjuge_id"}, "public", "pessoas", {"id"}});
        add_view_primary_keys(c, cols);
        auto more = view_foreign_keys(c, cols);
        c.foreign_keys.insert(c.foreign_keys.end(), more.begin(), more.end());
        return c;
    }();
    return cache;
}

std::string read(const char* table, const char* select) {
    auto q = std::get<Query>(parse_query({{"select", select}}));
    return read_sql(plan_read(schema(), *schema().table("public", table), q), Shape::Array, false).text;
}

api::ApiError plan_error(const char* table, const char* select) {
    try {
        read(table, select);
    } catch (const api::ApiException& e) {
        return e.error;
    }
    return {};
}

} // namespace

TEST(ViewKeys, KeysAViewAsTheTablesUnderIt) {
    auto pk = [](const char* view) { return schema().table("public", view)->primary_key; };
    EXPECT_EQ(pk("ordens_abertas"), std::vector<std::string>{"codigo"});
    EXPECT_EQ(pk("ordem_etiquetas_v"), (std::vector<std::string>{"ordem_id", "etiqueta_id"}));
    EXPECT_EQ(pk("itens_v"), std::vector<std::string>{"id"});
}

TEST(ViewKeys, EmbedsThroughViewsAsThroughTables) {
    struct Case {
        const char* table;
        const char* select;
        std::string part;
    } cases[] = {
        // view -> table by a renamed key column, to one
        {"ordens_abertas", "codigo,clientes(nome)",
         "(SELECT row_to_json(_e1) FROM (SELECT t1.\"nome\" AS \"nome\" FROM \"public\".\"clientes\" t1 "
         "WHERE "
         "t1.\"id\" = t0.\"cliente\") _e1) AS \"clientes\""},
        // table -> view, to many
        {"clientes", "id,ordens_abertas(codigo)",
         "(SELECT coalesce(json_agg(_e1), '[]') FROM (SELECT t1.\"codigo\" AS \"codigo\" FROM "
         "\"public\".\"ordens_abertas\" t1 WHERE t1.\"cliente\" = t0.\"id\") _e1)"},
        // a table whose key points at the table under the view, to one
        {"ordem_itens", "id,ordens_abertas(codigo)", "WHERE t1.\"codigo\" = t0.\"ordem_id\") _e1)"},
        // view -> view, and the hints by column and by constraint
        {"ordens_abertas", "codigo,clientes_v(nome)",
         "FROM \"public\".\"clientes_v\" t1 WHERE t1.\"id\" = t0.\"cliente\""},
        {"ordens_abertas", "codigo,usuarios!autor(nome)", "WHERE t1.\"id\" = t0.\"autor\""},
        {"ordens_abertas", "codigo,usuarios!ordens_tecnico_id_fkey(nome)",
         "WHERE t1.\"id\" = t0.\"tecnico_id\""},
        // the unique key under garantias_v keeps it one-to-one: an object
        {"ordens", "id,garantias_v(id)",
         "(SELECT row_to_json(_e1) FROM (SELECT t1.\"id\" AS \"id\" FROM "
         "\"public\".\"garantias_v\" t1 WHERE t1.\"ordem_id\" = t0.\"id\") _e1)"},
        // a view's self-reference by the table name: the rows pointing here
        {"ordens_abertas", "codigo,ordens_abertas(codigo)",
         "(SELECT coalesce(json_agg(_e1), '[]') FROM (SELECT t1.\"codigo\" AS \"codigo\" FROM "
         "\"public\".\"ordens_abertas\" t1 WHERE t1.\"origem\" = t0.\"codigo\") _e1)"},
        // !inner through a view
        {"clientes", "id,ordens_abertas!inner(codigo)",
         "EXISTS (SELECT 1 FROM \"public\".\"ordens_abertas\" t1 WHERE t1.\"cliente\" = t0.\"id\")"},
        {"itens_v", "id,pecas(nome)", "WHERE t1.\"id\" = t0.\"peca_id\""},
        // a table's self-reference hinted by its referencing column: the rows pointing here
        {"ordens", "id,ordens!ordem_origem_id(id)",
         "(SELECT coalesce(json_agg(_e1), '[]') FROM (SELECT t1.\"id\" AS \"id\" FROM \"public\".\"ordens\" "
         "t1 "
         "WHERE t1.\"ordem_origem_id\" = t0.\"id\") _e1)"},
    };
    for (auto& c : cases) {
        std::string sql;
        try {
            sql = read(c.table, c.select);
        } catch (const api::ApiException& e) {
            ADD_FAILURE() << c.select << ": " << e.error.message;
            continue;
        }
        EXPECT_NE(sql.find(c.part), std::string::npos) << c.select << "\n" << sql;
    }
}

TEST(ViewKeys, RefusesAndListsAsPostgrest) {
    using nlohmann::json;
    struct Case {
        const char* table;
        const char* select;
        std::string code;
        json details; // null: not checked
    } cases[] = {
        // The view hides ordem_itens.ordem_id: no relationship to ordens.
        {"itens_v", "id,ordens(id)", "PGRST200", nullptr},
        {"abertas_v", "codigo,usuarios(nome)", "PGRST200", nullptr},
        // A self-reference hinted by its constraint name finds nothing, as PostgREST answers.
        {"ordens", "id,ordens!ordens_ordem_origem_id_fkey(id)", "PGRST200", nullptr},
        {"ordens", "id,ordens!id(id)", "PGRST200", nullptr},
        // Two keys the view shows: named from the view, by name.
        {"ordens_abertas", "codigo,usuarios(nome)", "PGRST201", json::parse(R"j([
           {"cardinality": "many-to-one", "embedding": "ordens_abertas with usuarios",
            "relationship": "ordens_criado_por_fkey using ordens_abertas(autor) and usuarios(id)"},
           {"cardinality": "many-to-one", "embedding": "ordens_abertas with usuarios",
            "relationship": "ordens_tecnico_id_fkey using ordens_abertas(tecnico_id) and usuarios(id)"}])j")},
        // One-to-many is named from the embedding side too.
        {"usuarios", "id,ordens(id)", "PGRST201", json::parse(R"j([
           {"cardinality": "one-to-many", "embedding": "usuarios with ordens",
            "relationship": "ordens_criado_por_fkey using usuarios(id) and ordens(criado_por)"},
           {"cardinality": "one-to-many", "embedding": "usuarios with ordens",
            "relationship": "ordens_tecnico_id_fkey using usuarios(id) and ordens(tecnico_id)"}])j")},
        // A view keyed as the junction under it is a junction too.
        {"ordens", "id,etiquetas(nome)", "PGRST201", json::parse(R"j([
           {"cardinality": "many-to-many", "embedding": "ordens with etiquetas",
            "relationship": "ordem_etiquetas using ordem_etiquetas_ordem_id_fkey(ordem_id) and ordem_etiquetas_etiqueta_id_fkey(etiqueta_id)"},
           {"cardinality": "many-to-many", "embedding": "ordens with etiquetas",
            "relationship": "ordem_etiquetas_v using ordem_etiquetas_ordem_id_fkey(ordem_id) and ordem_etiquetas_etiqueta_id_fkey(etiqueta_id)"}])j")},
        // PostgREST resolves no one-to-one self-reference, by either name.
        {"pessoas", "id,pessoas(id)", "PGRST200", nullptr},
        {"pessoas", "id,conjuge_id(id)", "PGRST200", nullptr},
        // The view's column names both its self-reference and the key to the table under it.
        {"ordens_abertas", "codigo,origem(codigo)", "PGRST201", nullptr},
    };
    for (auto& c : cases) {
        auto e = plan_error(c.table, c.select);
        EXPECT_EQ(e.code, c.code) << c.select;
        if (!c.details.is_null()) {
            EXPECT_EQ(e.details, c.details) << c.select;
        }
    }
    auto self = plan_error("ordens", "id,ordens!ordens_ordem_origem_id_fkey(id)");
    EXPECT_EQ(self.message,
              "Could not find a relationship between 'ordens' and 'ordens' in the schema cache");
    EXPECT_EQ(self.details,
              "Searched for a foreign key relationship between 'ordens' and 'ordens' using the hint "
              "'ordens_ordem_origem_id_fkey' in the schema 'public', but no matches were found.");
    EXPECT_EQ(self.hint, nullptr);
    EXPECT_EQ(plan_error("ordens_abertas", "codigo,usuarios(nome)").hint,
              "Try changing 'usuarios' to one of the following: 'usuarios!ordens_criado_por_fkey', "
              "'usuarios!ordens_tecnico_id_fkey'. Find the desired relationship in the 'details' key.");
}

namespace {

// Private tables, public views: the keys of privado's tables relate the views over them. bichos_v shows a
// pet's owner, bichos_t both its keys to donos, bicho_vacinas_v is the junction, fichas keep a unique key;
// consulta_exames is a hidden junction between two public tables.
const SchemaCache& privado() {
    static const SchemaCache cache = [] {
        SchemaCache c;
        c.schemas = {"public"};
        auto table = [&](std::string schema, std::string name, std::vector<std::string> pk,
                         std::vector<std::string> cols) {
            Table t{schema, name, {}, pk, {pk}, true};
            for (auto& col : cols)
                t.columns.push_back({col, "int"});
            c.tables.emplace(schema + "." + name, t);
        };
        table("privado", "donos", {"id"}, {"id", "nome"});
        table("privado", "bichos", {"id"}, {"id", "nome", "dono_id", "tutor_id"});
        table("privado", "vacinas", {"id"}, {"id"});
        table("privado", "bicho_vacinas", {"bicho_id", "vacina_id"}, {"bicho_id", "vacina_id"});
        table("privado", "fichas", {"id"}, {"id", "bicho_id"});
        c.tables["privado.fichas"].unique_keys.push_back({"bicho_id"});
        table("public", "consultas", {"id"}, {"id", "bicho_id"});
        table("public", "exames", {"id"}, {"id"});
        table("privado", "consulta_exames", {"consulta_id", "exame_id"}, {"consulta_id", "exame_id"});
        auto fk = [&](std::string name, std::string schema, std::string t, std::string col, std::string ref) {
            c.foreign_keys.push_back({name, schema, t, {col}, "privado", ref, {"id"}});
        };
        fk("bichos_dono_id_fkey", "privado", "bichos", "dono_id", "donos");
        fk("bichos_tutor_id_fkey", "privado", "bichos", "tutor_id", "donos");
        fk("bicho_vacinas_bicho_id_fkey", "privado", "bicho_vacinas", "bicho_id", "bichos");
        fk("bicho_vacinas_vacina_id_fkey", "privado", "bicho_vacinas", "vacina_id", "vacinas");
        fk("fichas_bicho_id_fkey", "privado", "fichas", "bicho_id", "bichos");
        fk("consultas_bicho_id_fkey", "public", "consultas", "bicho_id", "bichos");
        c.foreign_keys.push_back({"consulta_exames_consulta_id_fkey",
                                  "privado",
                                  "consulta_exames",
                                  {"consulta_id"},
                                  "public",
                                  "consultas",
                                  {"id"}});
        c.foreign_keys.push_back({"consulta_exames_exame_id_fkey",
                                  "privado",
                                  "consulta_exames",
                                  {"exame_id"},
                                  "public",
                                  "exames",
                                  {"id"}});
        std::vector<ViewColumn> cols;
        auto view = [&](std::string name, std::string under,
                        std::vector<std::pair<std::string, std::string>> shown) {
            Table t{"public", name, {}, {}, {}, false};
            for (auto& [col, base] : shown) {
                t.columns.push_back({col, "int"});
                cols.push_back({"public", name, col, "privado", under, base});
            }
            c.tables.emplace("public." + name, t);
        };
        view("donos_v", "donos", {{"id", "id"}, {"nome", "nome"}});
        view("bichos_v", "bichos", {{"id", "id"}, {"nome", "nome"}, {"dono", "dono_id"}});
        view("bichos_t", "bichos", {{"id", "id"}, {"dono", "dono_id"}, {"tutor", "tutor_id"}});
        view("vacinas_v", "vacinas", {{"id", "id"}});
        view("bicho_vacinas_v", "bicho_vacinas", {{"bicho", "bicho_id"}, {"vacina", "vacina_id"}});
        view("fichas_v", "fichas", {{"id", "id"}, {"bicho_id", "bicho_id"}});
        add_view_primary_keys(c, cols);
        auto more = view_foreign_keys(c, cols);
        c.foreign_keys.insert(c.foreign_keys.end(), more.begin(), more.end());
        keep_exposed(c);
        return c;
    }();
    return cache;
}

} // namespace

TEST(ViewKeys, RelatesViewsThroughKeysOfHiddenTables) {
    auto plan = [](const char* table, const char* select) {
        auto q = std::get<Query>(parse_query({{"select", select}}));
        auto& t = find_table(privado(), "public", table);
        return read_sql(plan_read(privado(), t, q), Shape::Array, false).text;
    };
    struct Case {
        const char* table;
        const char* select;
        std::string part; // empty: an error is expected, with this code and hint
        const char* code = "";
        nlohmann::json hint = nullptr;
    } cases[] = {
        {"bichos_v", "id,donos_v(nome)",
         "(SELECT row_to_json(_e1) FROM (SELECT t1.\"nome\" AS \"nome\" FROM \"public\".\"donos_v\" t1 WHERE "
         "t1.\"id\" = t0.\"dono\") _e1)"},
        {"donos_v", "id,bichos_v(nome)",
         "(SELECT coalesce(json_agg(_e1), '[]') FROM (SELECT t1.\"nome\" AS \"nome\" FROM "
         "\"public\".\"bichos_v\" t1 WHERE t1.\"dono\" = t0.\"id\") _e1)"},
        // an exposed table's key to a hidden table reaches the view over it, both ways
        {"consultas", "id,bichos_v(nome)",
         "FROM \"public\".\"bichos_v\" t1 WHERE t1.\"id\" = t0.\"bicho_id\""},
        {"bichos_v", "id,consultas(id)",
         "(SELECT coalesce(json_agg(_e1), '[]') FROM (SELECT t1.\"id\" AS \"id\" FROM "
         "\"public\".\"consultas\" t1 WHERE t1.\"bicho_id\" = t0.\"id\") _e1)"},
        // many-to-many through the view over the hidden junction; one-to-one from the hidden unique key
        {"bichos_v", "id,vacinas_v(id)", "\"public\".\"bicho_vacinas_v\""},
        {"bichos_v", "id,fichas_v(id)",
         "(SELECT row_to_json(_e1) FROM (SELECT t1.\"id\" AS \"id\" FROM \"public\".\"fichas_v\" t1 WHERE "
         "t1.\"bicho_id\" = t0.\"id\") _e1)"},
        {"bichos_t", "id,donos_v!bichos_tutor_id_fkey(nome)", "WHERE t1.\"id\" = t0.\"tutor\""},
        // the hidden tables themselves, as relations and as embeds
        {"bichos", "id", "", "PGRST205", "Perhaps you meant the table 'public.bichos_t'"},
        {"bichos_v", "id,donos(nome)", "", "PGRST200", "Perhaps you meant 'donos_v' instead of 'donos'."},
        {"consultas", "id,bichos(nome)", "", "PGRST200", "Perhaps you meant 'bichos_t' instead of 'bichos'."},
        {"bichos_v", "id,vacinas_v!bicho_vacinas(id)", "", "PGRST200"},
        // a hidden junction joins no exposed tables
        {"consultas", "id,exames(id)", "", "PGRST200"},
        {"bichos_t", "id,donos_v(nome)", "", "PGRST201",
         "Try changing 'donos_v' to one of the following: 'donos_v!bichos_dono_id_fkey', "
         "'donos_v!bichos_tutor_id_fkey'. Find the desired relationship in the 'details' key."},
    };
    for (auto& c : cases) {
        std::string sql, code;
        try {
            sql = plan(c.table, c.select);
        } catch (const api::ApiException& e) {
            code = e.error.code;
            auto text = nlohmann::json{e.error.message, e.error.details, e.error.hint}.dump();
            EXPECT_EQ(text.find("privado"), std::string::npos) << text;
            EXPECT_EQ(e.error.hint, c.hint) << c.select;
        }
        EXPECT_EQ(code, c.code) << c.table << "?select=" << c.select;
        if (code.empty()) {
            EXPECT_NE(sql.find(c.part), std::string::npos) << c.select << "\n" << sql;
        }
    }
}
