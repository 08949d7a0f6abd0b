#include "rest/grammar.hpp"

#include <gtest/gtest.h>

using namespace kelvora::rest;

namespace {

// A compact rendering of a select tree, to compare in one string.
std::string show(const SelectList& list) {
    std::string out;
    for (auto& i : list) {
        if (!out.empty()) out += ",";
        if (i.kind == SelectItem::Kind::Star) {
            out += "*";
            continue;
        }
        if (!i.alias.empty()) out += i.alias + ":";
        if (i.spread) out += "...";
        out += i.name;
        for (auto& step : i.json)
            out += std::string(step.text ? "->>" : "->") + (step.index ? "#" : "") + step.key;
        if (i.kind == SelectItem::Kind::Aggregate) {
            out += (i.cast.empty() ? "" : "::" + i.cast) + "<" + i.aggregate + ">";
            if (!i.aggregate_cast.empty()) out += "::" + i.aggregate_cast;
            continue;
        }
        if (!i.hint.empty()) out += "!" + i.hint;
        if (i.inner) out += "!inner";
        if (!i.cast.empty()) out += "::" + i.cast;
        if (i.kind == SelectItem::Kind::Embed) out += "(" + show(i.children) + ")";
    }
    return out;
}

std::string show(const LogicTree& t) {
    std::string out = std::string(t.negated ? "not." : "") + (t.is_and ? "and(" : "or(");
    for (size_t k = 0; k < t.items.size(); ++k) {
        if (k) out += ",";
        if (auto* f = std::get_if<Filter>(&t.items[k])) {
            out += f->column + (f->negated ? ".not." : ".") + std::string(op_name(f->op)) + "=";
            if (f->op == Op::In) {
                out += "[";
                for (auto& v : f->list)
                    out += "<" + v + ">";
                out += "]";
            } else {
                out += "<" + f->value + ">";
            }
        } else {
            out += show(std::get<LogicTree>(t.items[k]));
        }
    }
    return out + ")";
}

} // namespace

TEST(Select, ParsesColumnsAliasesCastsAndEmbeds) {
    const std::pair<const char*, const char*> cases[] = {
        {"*", "*"},
        {"id,status", "id,status"},
        {"id, nome ", "id,nome"},
        {"nome:titulo,preco::text", "nome:titulo,preco::text"},
        {"cliente:clientes(nome,telefone)", "cliente:clientes(nome,telefone)"},
        {"tecnico:usuarios!ordens_tecnico_id_fkey(id,nome)",
         "tecnico:usuarios!ordens_tecnico_id_fkey(id,nome)"},
        {"p_autores!autor_id!inner(nome)", "p_autores!autor_id!inner(nome)"},
        {"a(b(c(d)))", "a(b(c(d)))"},
        {"origem:ordem_origem_id(id,numero),itens:ordem_itens(*)",
         "origem:ordem_origem_id(id,numero),itens:ordem_itens(*)"},
        {"x()", "x()"},
        {"\"a,b\":\"c(d)\"", "a,b:c(d)"},
        {"\"a\\\"b\"", "a\"b"},
        // Odd names are still just names: checked against the schema cache, then quoted.
        {"id;drop table x", "id;drop table x"},
        {"dados->a->>b,x:dados->0::int", "dados->a->>b,x:dados->#0::int"},
        {"dados->-1,d->\"a,b\"->>\"c)\"", "dados->#-1,d->a,b->>c)"},
        {"count(),total:preco.sum(),n:id.count()::int", "<count>,total:preco<sum>,n:id<count>::int"},
        {"count(id)", "count(id)"},
        // Spreads: hints, !inner, aliases inside, nested, inside an embed, empty; `...count()` is a relation.
        {"titulo,...p_autores(autor:nome)", "titulo,...p_autores(autor:nome)"},
        {"...p_autores!autor_id!inner(*)", "...p_autores!autor_id!inner(*)"},
        {"a(...b(c,...d(e))),...f(g)", "a(...b(c,...d(e))),...f(g)"},
        {"...x(),...count()", "...x(),...count()"},
        // Casts of the aggregate's input and of its result; JSON paths; embedded; a plain `count` column.
        {"preco::int.avg()::text,m:preco.max(),preco.min()", "preco::int<avg>::text,m:preco<max>,preco<min>"},
        {"dados->>total::numeric.sum(),dados->0.max(),d->k.count()",
         "dados->>total::numeric<sum>,dados->#0<max>,d->k<count>"},
        {"nome,p_livros(preco.sum(),c:count()),count", "nome,p_livros(preco<sum>,c:<count>),count"},
        {"\"a.b\".sum()", "a.b<sum>"},
    };
    for (auto [in, out] : cases) {
        auto r = parse_select(in);
        ASSERT_TRUE(std::holds_alternative<SelectList>(r)) << in << ": " << std::get<ParseError>(r).details;
        EXPECT_EQ(show(std::get<SelectList>(r)), out) << in;
    }
}

TEST(Select, RefusesMalformedAndHostileText) {
    const char* cases[] = {
        "",
        "id,",
        "a(b",
        "a)b",
        "a!(b)",
        "id::Text",
        "id::int;drop",
        "a!x!y(b)",
        "a->",
        "a->b(c)",
        "a->>b!inner(c)",
        "...",
        "...a",
        "....x(a)",
        "...a:b(c)",
        "x:...a(b)",
        "...a::text",
        "...a->b(c)",
        "...(a)",
        "..a(b)",
        "\"unterminated",
        "a:(b)",
        // Aggregates: unknown functions, a star, nothing to aggregate, bad or trailing casts.
        "preco.total()",
        "*.sum()",
        ".sum()",
        "dados->.sum()",
        "preco.sum()x",
        "preco.sum().avg()",
        "preco.sum()::",
        "preco.sum()::text;drop",
        "preco::Int.sum()",
        "preco.sum()!inner",
        "preco.sum()(a)",
        "count()::int::text",
    };
    for (auto in : cases)
        EXPECT_TRUE(std::holds_alternative<ParseError>(parse_select(in))) << in;
    // Embeds and spreads nest only so deep.
    for (std::string open : {"a(", "...a("}) {
        std::string deep;
        for (int i = 0; i < 40; ++i)
            deep += open;
        deep += "b";
        for (int i = 0; i < 40; ++i)
            deep += ")";
        auto r = parse_select(deep);
        ASSERT_TRUE(std::holds_alternative<ParseError>(r)) << open;
        EXPECT_EQ(std::get<ParseError>(r).details, "embedding nested too deep") << open;
    }
}

TEST(Filter, ParsesOperatorsNegationAndLists) {
    struct Case {
        const char* value;
        Op op;
        bool negated;
        std::string v;
        std::vector<std::string> list;
    } cases[] = {
        {"eq.abc-1", Op::Eq, false, "abc-1", {}},
        {"neq.", Op::Neq, false, "", {}},
        {"gte.2024-01-01T00:00:00+00:00", Op::Gte, false, "2024-01-01T00:00:00+00:00", {}},
        {"lt.100.5", Op::Lt, false, "100.5", {}},
        {"ilike.%tela quebrada%", Op::Ilike, false, "%tela quebrada%", {}},
        {"eq.a,b(c)", Op::Eq, false, "a,b(c)", {}},
        {"is.NULL", Op::Is, false, "null", {}},
        {"not.is.null", Op::Is, true, "null", {}},
        {"in.(aberta,em andamento,\"a,b\")", Op::In, false, "", {"aberta", "em andamento", "a,b"}},
        {"in.()", Op::In, false, "", {}},
        {"not.in.(\"x\\\"y\",\"\\\\\")", Op::In, true, "", {"x\"y", "\\"}},
        {"eq.'; drop table t; --", Op::Eq, false, "'; drop table t; --", {}},
    };
    for (auto& c : cases) {
        auto r = parse_filter("col", c.value);
        ASSERT_TRUE(std::holds_alternative<Filter>(r)) << c.value;
        auto& f = std::get<Filter>(r);
        EXPECT_EQ(f.op, c.op) << c.value;
        EXPECT_EQ(f.negated, c.negated) << c.value;
        EXPECT_EQ(f.value, c.v) << c.value;
        EXPECT_EQ(f.list, c.list) << c.value;
    }
}

TEST(Filter, RefusesUnknownOperatorsAndBadValues) {
    for (auto v : {"abc", "equals.1", "eq", "is.maybe", "in.a,b", "in.(a", "not.eq", "not.not.eq.1",
                   "eq(some).1", "eq(any", "eq(any)1", "neq(any).{1}", "in(any).(1)", "fts().x",
                   "fts(english'; drop).x", "fts(a b).x", "like(any)(all).{x}", "cs(any).{1}"})
        EXPECT_TRUE(std::holds_alternative<ParseError>(parse_filter("c", v))) << v;
}

TEST(Filter, ParsesQuantifiersRangesAndFullText) {
    struct Case {
        const char* value;
        Op op;
        Quantifier quantifier;
        std::string language, v;
        bool negated = false;
    } cases[] = {
        {"like(any).{a*,\"b,c\"}", Op::Like, Quantifier::Any, "", "{a*,\"b,c\"}"},
        {"not.ilike(all).{x*}", Op::Ilike, Quantifier::All, "", "{x*}", true},
        {"eq(any).{1,2}", Op::Eq, Quantifier::Any, "", "{1,2}"},
        {"gte(all).{1}", Op::Gte, Quantifier::All, "", "{1}"},
        {"fts(portuguese).tela & vidro", Op::Fts, Quantifier::None, "portuguese", "tela & vidro"},
        {"plfts.tela quebrada", Op::Plfts, Quantifier::None, "", "tela quebrada"},
        {"phfts(simple).a b", Op::Phfts, Quantifier::None, "simple", "a b"},
        {"not.wfts(english).\"a b\" or c", Op::Wfts, Quantifier::None, "english", "\"a b\" or c", true},
        {"sl.[1,5)", Op::Sl, Quantifier::None, "", "[1,5)"},
        {"sr.[1,5)", Op::Sr, Quantifier::None, "", "[1,5)"},
        {"nxl.(1,2]", Op::Nxl, Quantifier::None, "", "(1,2]"},
        {"nxr.[1,)", Op::Nxr, Quantifier::None, "", "[1,)"},
        {"adj.[1,2)", Op::Adj, Quantifier::None, "", "[1,2)"},
    };
    for (auto& c : cases) {
        auto r = parse_filter("col", c.value);
        ASSERT_TRUE(std::holds_alternative<Filter>(r)) << c.value << ": " << std::get<ParseError>(r).details;
        auto& f = std::get<Filter>(r);
        EXPECT_EQ(f.op, c.op) << c.value;
        EXPECT_EQ(f.quantifier, c.quantifier) << c.value;
        EXPECT_EQ(f.language, c.language) << c.value;
        EXPECT_EQ(f.value, c.v) << c.value;
        EXPECT_EQ(f.negated, c.negated) << c.value;
    }
}

TEST(Query, JsonPathsInFilterKeysTreesAndOrder) {
    auto r = parse_query({{"dados->>cor", "eq.azul"},
                          {"itens.dados->n", "gt.1"},
                          {"or", "(dados->a->>b.eq.1,x.eq(any).{\"a,b\",c})"},
                          {"order", "dados->>cor.desc,cliente(nome).asc.nullslast,c(d->e)"}});
    ASSERT_TRUE(std::holds_alternative<Query>(r)) << std::get<ParseError>(r).details;
    auto& q = std::get<Query>(r);
    auto& f = q.filters[0].second;
    EXPECT_EQ(f.column, "dados");
    ASSERT_EQ(f.json.size(), 1u);
    EXPECT_TRUE(f.json[0].text);
    EXPECT_EQ(f.json[0].key, "cor");
    EXPECT_EQ(q.filters[1].first, EmbedPath{"itens"});
    EXPECT_FALSE(q.filters[1].second.json[0].text);
    auto& tree = q.logic[0].second;
    EXPECT_EQ(std::get<Filter>(tree.items[0]).json.size(), 2u);
    EXPECT_EQ(std::get<Filter>(tree.items[1]).value, "{\"a,b\",c}");
    auto& o = q.order[0].second;
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[0].json[0].key, "cor");
    EXPECT_TRUE(o[0].desc);
    EXPECT_EQ(o[1].relation, "cliente");
    EXPECT_EQ(o[1].column, "nome");
    EXPECT_EQ(o[1].nulls_first, false);
    EXPECT_EQ(o[2].relation, "c");
    EXPECT_EQ(o[2].json[0].key, "e");
    for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{{"dados->", "eq.1"},
                                                                                  {"dados->>a->", "eq.1"},
                                                                                  {"\"a\"b", "eq.1"},
                                                                                  {"or", "(d->.eq.1)"},
                                                                                  {"order", "a->"},
                                                                                  {"order", "c(d"},
                                                                                  {"order", "c(d))"},
                                                                                  {"order", "(d).asc"}})
        EXPECT_TRUE(std::holds_alternative<ParseError>(parse_query({{k, v}}))) << k << "=" << v;
}

TEST(Query, HugeListsAndArraysStayOneValue) {
    std::string list = "in.(", array = "eq(any).{";
    for (int i = 0; i < 50000; ++i) {
        list += (i ? "," : "") + std::to_string(i);
        array += (i ? "," : "") + std::to_string(i);
    }
    auto r = parse_query({{"a", list + ")"}, {"b", array + "}"}});
    ASSERT_TRUE(std::holds_alternative<Query>(r));
    auto& q = std::get<Query>(r);
    EXPECT_EQ(q.filters[0].second.list.size(), 50000u);
    EXPECT_EQ(q.filters[1].second.value.size(), array.size() + 1 - 8);
}

TEST(Logic, ParsesNestedTreesWithQuotedAndTimestampValues) {
    const std::pair<const char*, const char*> cases[] = {
        {"(status.eq.aberta,status.is.null)", "or(status.eq=<aberta>,status.is=<null>)"},
        {"(status.neq.entregue,data_entrega.gte.2024-01-01T10:00:00.123+00:00)",
         "or(status.neq=<entregue>,data_entrega.gte=<2024-01-01T10:00:00.123+00:00>)"},
        {"(a.eq.1,and(b.gt.2,not.or(c.in.(x,\"y,z\"),d.not.like.*q*)))",
         "or(a.eq=<1>,and(b.gt=<2>,not.or(c.in=[<x><y,z>],d.not.like=<*q*>)))"},
        {"(descricao.eq.\"a,b\",t.cs.{1,2})", "or(descricao.eq=<a,b>,t.cs=<{1,2}>)"},
    };
    for (auto [in, out] : cases) {
        auto r = parse_logic(false, false, in);
        ASSERT_TRUE(std::holds_alternative<LogicTree>(r)) << in << ": " << std::get<ParseError>(r).details;
        EXPECT_EQ(show(std::get<LogicTree>(r)), out) << in;
    }
    for (auto bad : {"", "a.eq.1", "(a.eq.1", "(a.eq.1))", "(a.zz.1)", "(a)", "(and(a.eq.1)", "()x"})
        EXPECT_TRUE(std::holds_alternative<ParseError>(parse_logic(false, false, bad))) << bad;
}

TEST(Logic, LimitsNesting) {
    std::string deep;
    for (int i = 0; i < 30; ++i)
        deep += "(and";
    auto r = parse_logic(true, false, "(" + std::string(200, '('));
    EXPECT_TRUE(std::holds_alternative<ParseError>(r));
    std::string nested = "(a.eq.1";
    for (int i = 0; i < 30; ++i)
        nested += ",and(b.eq.2";
    nested += std::string(31, ')');
    EXPECT_TRUE(std::holds_alternative<ParseError>(parse_logic(true, false, nested)));
}

TEST(Order, ParsesDirectionsAndNulls) {
    auto r = parse_order("criado_em.desc,id,nome.asc.nullslast,x.nullsfirst");
    ASSERT_TRUE(std::holds_alternative<std::vector<OrderTerm>>(r));
    auto& t = std::get<std::vector<OrderTerm>>(r);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_TRUE(t[0].desc);
    EXPECT_FALSE(t[1].desc);
    EXPECT_EQ(t[2].nulls_first, false);
    EXPECT_EQ(t[3].nulls_first, true);
    for (auto bad : {"", "a.up", "a,", "a(b.asc", "a(b)(c)", "a.desc.x"})
        EXPECT_TRUE(std::holds_alternative<ParseError>(parse_order(bad))) << bad;
}

TEST(Query, SortsKeysIntoTheirEmbedPaths) {
    auto r = parse_query({{"select", "id,itens:ordem_itens(id)"},
                          {"status", "neq.x"},
                          {"status", "in.(a,b)"},
                          {"itens.order", "id.asc"},
                          {"itens.limit", "5"},
                          {"itens.ativo", "is.true"},
                          {"not.or", "(a.eq.1,b.eq.2)"},
                          {"itens.or", "(a.eq.1)"},
                          {"limit", "50"},
                          {"offset", "10"},
                          {"columns", "\"nome\",\"telefone\""},
                          {"on_conflict", "sku"}});
    ASSERT_TRUE(std::holds_alternative<Query>(r)) << std::get<ParseError>(r).message;
    auto& q = std::get<Query>(r);
    EXPECT_TRUE(q.select_given);
    ASSERT_EQ(q.filters.size(), 3u);
    EXPECT_EQ(q.filters[2].first, EmbedPath{"itens"});
    EXPECT_EQ(q.filters[2].second.column, "ativo");
    ASSERT_EQ(q.logic.size(), 2u);
    EXPECT_TRUE(q.logic[0].second.negated);
    EXPECT_EQ(q.logic[1].first, EmbedPath{"itens"});
    EXPECT_EQ(q.order[0].first, EmbedPath{"itens"});
    EXPECT_EQ(q.limit.size(), 2u);
    EXPECT_EQ(q.offset[0].second, 10);
    EXPECT_EQ(*q.columns, (std::vector<std::string>{"nome", "telefone"}));
    EXPECT_EQ(*q.on_conflict, std::vector<std::string>{"sku"});
    for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"limit", "-1"}, {"limit", "abc"}, {"offset", "99999999999999999999"}, {"x", "nope.1"}})
        EXPECT_TRUE(std::holds_alternative<ParseError>(parse_query({{k, v}}))) << k << "=" << v;
}

TEST(Query, HugeValuesStayValues) {
    std::string huge(200000, 'x');
    auto r = parse_query({{"nome", "eq." + huge}});
    ASSERT_TRUE(std::holds_alternative<Query>(r));
    EXPECT_EQ(std::get<Query>(r).filters[0].second.value.size(), huge.size());
}

TEST(Query, RefusesNulBytes) {
    // libpq would silently cut the value at the NUL.
    EXPECT_TRUE(std::holds_alternative<ParseError>(parse_query({{"nome", std::string("eq.a\0b", 6)}})));
    EXPECT_TRUE(std::holds_alternative<ParseError>(parse_query({{"select", std::string("a:\0x", 4)}})));
}
