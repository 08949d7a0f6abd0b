#include "rest/sql.hpp"

#include "db/quote.hpp"

namespace kelvora::rest {

using db::quote_ident;

namespace {

struct Builder {
    db::Params& params;
    int next_alias = 0;
    const ReadPlan* filtered = nullptr; // the node whose conditions are being built
    bool strip_nulls = false;

    std::string bind(std::string value) {
        params.emplace_back(std::move(value));
        return "$" + std::to_string(params.size());
    }

    std::string col(const std::string& alias, const std::string& column) {
        return alias + "." + quote_ident(column);
    }

    // A column, or a JSON path into it (keys bound, indexes checked digits).
    std::string field(const std::string& alias, const std::string& column, const JsonPath& json) {
        return path(col(alias, column), json);
    }

    // The same, where the name may also be a function of the node's row.
    std::string field(const ReadPlan& p, const std::string& alias, const std::string& column,
                      const JsonPath& json) {
        auto f = p.computed.find(column);
        return f == p.computed.end() ? field(alias, column, json) : path(call(*f->second, alias), json);
    }

    std::string path(std::string out, const JsonPath& json) {
        for (auto& step : json)
            out += std::string(step.text ? "->>" : "->") +
                   (step.index ? "(" + step.key + ")" : bind(step.key) + "::text");
        return out;
    }

    std::string filter(const std::string& alias, const Filter& f) {
        std::string c = field(*filtered, alias, f.column, f.json), e;
        auto like = [](std::string v) {
            for (auto& ch : v)
                if (ch == '*') ch = '%';
            return v;
        };
        // eq(any).{a,b}: the value is an array literal
        auto value = [&](std::string v) {
            if (f.quantifier == Quantifier::None) return bind(std::move(v));
            return std::string(f.quantifier == Quantifier::Any ? "ANY(" : "ALL(") + bind(std::move(v)) + ")";
        };
        auto tsquery = [&](const char* fn) {
            // Text (or JSON) is searched through to_tsvector in the query's language, as PostgREST does.
            auto* column = filtered->table->column(f.column);
            bool vector = f.json.empty() && column && column->type == "tsvector";
            std::string lang = f.language.empty() ? "" : bind(f.language) + "::regconfig, ";
            std::string target = vector ? c : "to_tsvector(" + lang + c + ")";
            return target + " @@ " + fn + "(" + lang + bind(f.value) + ")";
        };
        switch (f.op) {
        case Op::Eq:
            e = c + " = " + value(f.value);
            break;
        case Op::Neq:
            e = c + " <> " + bind(f.value);
            break;
        case Op::Gt:
            e = c + " > " + value(f.value);
            break;
        case Op::Gte:
            e = c + " >= " + value(f.value);
            break;
        case Op::Lt:
            e = c + " < " + value(f.value);
            break;
        case Op::Lte:
            e = c + " <= " + value(f.value);
            break;
        case Op::Like:
            e = c + " LIKE " + value(like(f.value));
            break;
        case Op::Ilike:
            e = c + " ILIKE " + value(like(f.value));
            break;
        case Op::Match:
            e = c + " ~ " + value(f.value);
            break;
        case Op::Imatch:
            e = c + " ~* " + value(f.value);
            break;
        case Op::IsDistinct:
            e = c + " IS DISTINCT FROM " + bind(f.value);
            break;
        case Op::Cs:
            e = c + " @> " + bind(f.value);
            break;
        case Op::Cd:
            e = c + " <@ " + bind(f.value);
            break;
        case Op::Ov:
            e = c + " && " + bind(f.value);
            break;
        case Op::Sl:
            e = c + " << " + bind(f.value);
            break;
        case Op::Sr:
            e = c + " >> " + bind(f.value);
            break;
        case Op::Nxl:
            e = c + " &> " + bind(f.value);
            break;
        case Op::Nxr:
            e = c + " &< " + bind(f.value);
            break;
        case Op::Adj:
            e = c + " -|- " + bind(f.value);
            break;
        case Op::Fts:
            e = tsquery("to_tsquery");
            break;
        case Op::Plfts:
            e = tsquery("plainto_tsquery");
            break;
        case Op::Phfts:
            e = tsquery("phraseto_tsquery");
            break;
        case Op::Wfts:
            e = tsquery("websearch_to_tsquery");
            break;
        case Op::Is:
            if (f.value == "null")
                e = c + " IS NULL";
            else if (f.value == "not_null")
                e = c + " IS NOT NULL";
            else if (f.value == "true")
                e = c + " IS TRUE";
            else if (f.value == "false")
                e = c + " IS FALSE";
            else
                e = c + " IS UNKNOWN";
            break;
        case Op::In:
            if (f.list.empty()) {
                e = "false";
            } else {
                e = c + " IN (";
                for (size_t i = 0; i < f.list.size(); ++i)
                    e += (i ? ", " : "") + bind(f.list[i]);
                e += ")";
            }
            break;
        }
        return f.negated ? "NOT (" + e + ")" : e;
    }

    std::string tree(const std::string& alias, const LogicTree& t) {
        std::string out;
        for (auto& item : t.items) {
            if (!out.empty()) out += t.is_and ? " AND " : " OR ";
            if (auto* f = std::get_if<Filter>(&item))
                out += filter(alias, *f);
            else
                out += tree(alias, std::get<LogicTree>(item));
        }
        if (out.empty()) out = t.is_and ? "true" : "false";
        return std::string(t.negated ? "NOT " : "") + "(" + out + ")";
    }

    // WHERE conditions of one node (its own filters, and the parent join for an embed).
    std::vector<std::string> conditions(const ReadPlan& p, const std::string& alias) {
        filtered = &p;
        std::vector<std::string> conds;
        for (auto& f : p.filters)
            conds.push_back(filter(alias, f));
        for (auto& t : p.logic)
            conds.push_back(tree(alias, t));
        return conds;
    }

    std::string join_condition(const ReadPlan& child, const std::string& child_alias,
                               const std::string& parent_alias) {
        if (child.via) return "true"; // the function's rows are the parent's already
        std::string out;
        auto& fk = *child.fk;
        // Many-to-many: the junction row (joined in `source`) points at the parent.
        std::string junction_alias = child_alias + "j";
        for (size_t i = 0; i < fk.columns.size(); ++i) {
            if (i) out += " AND ";
            if (child.junction)
                out += col(junction_alias, fk.columns[i]) + " = " + col(parent_alias, fk.ref_columns[i]);
            else if (child.fk_on_parent)
                out += col(child_alias, fk.ref_columns[i]) + " = " + col(parent_alias, fk.columns[i]);
            else
                out += col(child_alias, fk.columns[i]) + " = " + col(parent_alias, fk.ref_columns[i]);
        }
        return out;
    }

    // The embedded rows, joined to the junction's rows for a many-to-many embed (one row per junction row).
    std::string source(const ReadPlan& child, const std::string& alias, const std::string& parent_alias) {
        if (child.via) return call(*child.via, parent_alias) + " " + alias;
        std::string out = table_ref(*child.table) + " " + alias;
        if (!child.junction) return out;
        std::string j = alias + "j";
        out += " JOIN " + table_ref(*child.junction) + " " + j + " ON ";
        auto& fk = *child.junction_fk;
        for (size_t i = 0; i < fk.columns.size(); ++i)
            out += (i ? " AND " : "") + col(j, fk.columns[i]) + " = " + col(alias, fk.ref_columns[i]);
        return out;
    }

    static std::string where(const std::vector<std::string>& conds) {
        if (conds.empty()) return "";
        std::string out = " WHERE ";
        for (size_t i = 0; i < conds.size(); ++i)
            out += (i ? " AND " : "") + conds[i];
        return out;
    }

    // A column of this row, or of a to-one embed's row: order=cliente(nome).
    std::string order_key(const ReadPlan& p, const OrderTerm& o, const std::string& alias) {
        if (o.relation.empty()) return field(p, alias, o.column, o.json);
        const ReadPlan& child = *find_embed(p, o.relation);
        std::string a = "t" + std::to_string(++next_alias);
        return "(SELECT " + field(a, o.column, o.json) + " FROM " + source(child, a, alias) + " WHERE " +
               join_condition(child, a, alias) + ")";
    }

    std::string order_limit(const ReadPlan& p, const std::string& alias) {
        std::string out;
        for (size_t i = 0; i < p.order.size(); ++i) {
            auto& o = p.order[i];
            out += (i ? ", " : " ORDER BY ") + order_key(p, o, alias) + (o.desc ? " DESC" : " ASC");
            if (o.nulls_first) out += *o.nulls_first ? " NULLS FIRST" : " NULLS LAST";
        }
        if (p.limit) out += " LIMIT " + std::to_string(*p.limit);
        if (p.offset) out += " OFFSET " + std::to_string(*p.offset);
        return out;
    }

    // A to-one spread's aggregates are taken over its parent's rows, as PostgREST lifts them: up to the
    // nearest node that is not itself a to-one spread.
    static bool lifts(const ReadPlan& p) { return p.spread && p.to_one; }

    static bool grouped(const ReadPlan& p) {
        if (lifts(p)) return false;
        for (auto& item : p.out) {
            if (item.kind == OutItem::Kind::Aggregate) return true;
            if (item.kind == OutItem::Kind::Spread && p.embeds[item.embed].to_one) {
                std::vector<const OutItem*> ks;
                keys(p.embeds[item.embed], ks);
                for (auto* k : ks)
                    if (k->kind == OutItem::Kind::Aggregate) return true;
            }
        }
        return false;
    }

    static std::string aggregate(const OutItem& item, const std::string& input) {
        std::string a = item.aggregate + "(" + input + ")";
        return item.aggregate_cast.empty() ? a : "(" + a + ")::" + item.aggregate_cast;
    }

    // A column, a JSON path into it or a function of the row, with its cast.
    std::string value(const OutItem& item, const std::string& alias) {
        std::string out;
        if (item.computed)
            out = "(" + path(call(*item.computed, alias), item.json) + ")";
        else if (item.json.empty())
            out = col(alias, item.column);
        else
            out = "(" + field(alias, item.column, item.json) + ")";
        if (!item.cast.empty()) out += "::" + item.cast;
        return out;
    }

    // The select list of one node, embeds as correlated sub-selects that PostgreSQL turns into JSON.
    // Spreads join their rows laterally (appended to `from`). `flat`: these rows are gathered into
    // arrays by a to-many spread above, so a to-many relation below adds one row per related row.
    // With aggregates, a star is listed column by column and embeds are jsonb, so each can be grouped.
    std::string select_list(const ReadPlan& p, const std::string& alias, std::string& from,
                            bool flat = false) {
        std::string out;
        bool group = grouped(p);
        for (auto& item : p.out) {
            if (!out.empty()) out += ", ";
            switch (item.kind) {
            case OutItem::Kind::Star:
                if (!group) {
                    out += alias + ".*";
                    break;
                }
                for (size_t i = 0; i < p.table->columns.size(); ++i)
                    out += (i ? ", " : "") + col(alias, p.table->columns[i].name);
                break;
            case OutItem::Kind::Column:
                out += value(item, alias) + " AS " + quote_ident(item.key);
                break;
            case OutItem::Kind::Aggregate:
                // Lifted, the row gives the value (or, for count(), that it exists) to its parent.
                if (lifts(p))
                    out +=
                        (item.column.empty() ? "true" : value(item, alias)) + " AS " + quote_ident(item.key);
                else
                    out += aggregate(item, item.column.empty() ? "*" : value(item, alias)) + " AS " +
                           quote_ident(item.key);
                break;
            case OutItem::Kind::Embed:
                out += embed_value(p.embeds[item.embed], alias, from, flat) + (group ? "::jsonb" : "") +
                       " AS " + quote_ident(item.key);
                break;
            case OutItem::Kind::Spread: {
                auto& child = p.embeds[item.embed];
                std::vector<const OutItem*> ks;
                keys(child, ks);
                std::string s = "s" + std::to_string(++next_alias);
                from += " LEFT JOIN LATERAL (" + spread_rows(child, alias, ks, flat) + ") " + s + " ON true";
                for (size_t i = 0; i < ks.size(); ++i) {
                    std::string v = col(s, ks[i]->key);
                    if (ks[i]->kind == OutItem::Kind::Aggregate && !lifts(p)) v = aggregate(*ks[i], v);
                    out += (i ? ", " : "") + v + " AS " + quote_ident(ks[i]->key);
                }
                break;
            }
            }
        }
        return out;
    }

    // An embed's JSON; under a to-many spread, a to-many embed gives one object per related row.
    std::string embed_value(const ReadPlan& child, const std::string& alias, std::string& from, bool flat) {
        if (!flat || child.to_one) return embed(child, alias);
        std::string s = "s" + std::to_string(++next_alias);
        from += " LEFT JOIN LATERAL (SELECT row_to_json(_e) AS j FROM (" +
                rows(child, next_table(), alias, false) + ") _e) " + s + " ON true";
        return s + ".j";
    }

    // The output keys of a spread: its own, and those of the spreads inside it.
    static void keys(const ReadPlan& p, std::vector<const OutItem*>& out) {
        for (auto& item : p.out) {
            if (item.kind == OutItem::Kind::Spread)
                keys(p.embeds[item.embed], out);
            else
                out.push_back(&item);
        }
    }

    std::string next_table() { return "t" + std::to_string(++next_alias); }

    // The embedded rows of one node (as `a`) under its parent: its own filters, order and limit.
    std::string rows(const ReadPlan& child, const std::string& a, const std::string& parent_alias,
                     bool flat) {
        std::string from;
        std::string list = select_list(child, a, from, flat);
        std::string inner = "SELECT " + list + " FROM " + source(child, a, parent_alias) + from;
        auto conds = conditions(child, a);
        conds.insert(conds.begin(), join_condition(child, a, parent_alias));
        return inner + where(conds) + group_by(child) + order_limit(child, a);
    }

    // A to-one spread gives its row (or none); a to-many one each key as an array of its rows' values,
    // unless a to-many spread above gathers them (then the rows themselves).
    std::string spread_rows(const ReadPlan& child, const std::string& parent_alias,
                            const std::vector<const OutItem*>& ks, bool flat) {
        std::string inner = rows(child, next_table(), parent_alias, flat || !child.to_one);
        if (child.to_one || flat) return inner;
        std::string list;
        for (size_t i = 0; i < ks.size(); ++i) {
            std::string k = col("_s", ks[i]->key);
            list += std::string(i ? ", " : "") + "coalesce(json_agg(" + k + ")" +
                    (strip_nulls ? " FILTER (WHERE " + k + " IS NOT NULL)" : "") + ", '[]') AS " +
                    quote_ident(ks[i]->key);
        }
        return "SELECT " + list + " FROM (" + inner + ") _s";
    }

    // Every output column that is not an aggregate, by its position (as select_list lists them).
    static std::string group_by(const ReadPlan& p) {
        if (!grouped(p)) return "";
        std::string out;
        size_t position = 0;
        auto group = [&] { out += (out.empty() ? " GROUP BY " : ", ") + std::to_string(++position); };
        for (auto& item : p.out) {
            if (item.kind == OutItem::Kind::Spread) {
                std::vector<const OutItem*> ks;
                keys(p.embeds[item.embed], ks);
                for (auto* k : ks)
                    k->kind == OutItem::Kind::Aggregate ? void(++position) : group();
            } else if (item.kind == OutItem::Kind::Star) {
                for (size_t i = 0; i < p.table->columns.size(); ++i)
                    group();
            } else {
                item.kind == OutItem::Kind::Aggregate ? void(++position) : group();
            }
        }
        return out;
    }

    std::string embed(const ReadPlan& child, const std::string& parent_alias) {
        std::string a = next_table();
        std::string e = "_e" + a.substr(1);
        std::string rows_text = rows(child, a, parent_alias, false);
        if (child.to_one) return "(SELECT row_to_json(" + e + ") FROM (" + rows_text + ") " + e + ")";
        return "(SELECT coalesce(json_agg(" + e + "), '[]') FROM (" + rows_text + ") " + e + ")";
    }

    // Parent rows kept by !inner embeds: at least one embedded row must exist under its filters.
    void inner_conditions(const ReadPlan& p, const std::string& alias, std::vector<std::string>& conds) {
        for (auto& child : p.embeds) {
            if (!child.inner) continue;
            std::string a = "t" + std::to_string(++next_alias);
            auto cc = conditions(child, a);
            cc.insert(cc.begin(), join_condition(child, a, alias));
            inner_conditions(child, a, cc);
            conds.push_back("EXISTS (SELECT 1 FROM " + source(child, a, alias) + where(cc) + ")");
        }
    }

    // A function of a row; a row of changed rows (a CTE's record) is cast to the table's row type first.
    std::string call(const Function& f, const std::string& alias) {
        return quote_ident(f.schema) + "." + quote_ident(f.name) + "(" + alias +
               "::" + quote_ident(f.row_param.first) + "." + quote_ident(f.row_param.second) + ")";
    }

    static std::string table_ref(const Table& t) { return quote_ident(t.schema) + "." + quote_ident(t.name); }

    // SELECT ... FROM <source> t0 WHERE ... ; the source is a table or a CTE of changed rows.
    // The planner's estimate of the rows of `source` the plan's filters keep (one JSON value).
    std::string explain(const ReadPlan& p, const std::string& source) {
        auto conds = conditions(p, "t0");
        inner_conditions(p, "t0", conds);
        return "EXPLAIN (FORMAT JSON) SELECT 1 FROM " + source + " t0" + where(conds);
    }

    std::string rows_query(const ReadPlan& p, const std::string& source, bool with_order_limit,
                           std::vector<std::string>* where_out = nullptr) {
        std::string a = "t0";
        strip_nulls = p.strip_nulls;
        auto conds = conditions(p, a);
        inner_conditions(p, a, conds);
        if (where_out) *where_out = conds;
        std::string from;
        std::string list = select_list(p, a, from);
        std::string q = "SELECT " + list + " FROM " + source + " " + a + from + where(conds) + group_by(p);
        if (with_order_limit) q += order_limit(p, a);
        return q;
    }
};

std::string render(Shape shape) {
    return shape == Shape::Object ? "coalesce((json_agg(_r) -> 0)::text, 'null')"
                                  : "coalesce(json_agg(_r), '[]')::text";
}

// Wraps changed rows (CTE _src) into the standard one-row answer.
Sql finish_write(Builder& b, const std::string& cte, const ReadPlan& ret, const WriteOptions& opts,
                 const std::string& prefix = "", const std::string& third = "NULL") {
    Sql sql;
    if (opts.representation) {
        ReadPlan view = ret;
        view.filters.clear();
        view.logic.clear();
        // Aggregated, the answer has a row per group: the rows written are counted apart, so that
        // max-affected and the range still see every one.
        std::string written = Builder::grouped(ret) ? "(SELECT count(*) FROM _src)" : "count(*)";
        sql.text = "WITH " + prefix + "_src AS (" + cte + ") SELECT " + render(opts.shape) + ", " + written +
                   ", " + third + " FROM (" + b.rows_query(view, "_src", true) + ") _r";
    } else {
        sql.text = "WITH " + prefix + "_src AS (" + cte + ") SELECT '', count(*), " + third + " FROM _src";
    }
    return sql;
}

std::string column_list(const std::vector<std::string>& cols) {
    std::string out;
    for (size_t i = 0; i < cols.size(); ++i)
        out += (i ? ", " : "") + quote_ident(cols[i]);
    return out;
}

} // namespace

Sql read_sql(const ReadPlan& plan, Shape shape, bool count_total) {
    Sql sql;
    Builder b{sql.params};
    std::vector<std::string> conds;
    std::string rows = b.rows_query(plan, Builder::table_ref(*plan.table), true, &conds);
    std::string total = "NULL";
    if (count_total) {
        // Same conditions, same parameters: the count of every row the filters keep.
        total =
            "(SELECT count(*) FROM " + Builder::table_ref(*plan.table) + " t0" + Builder::where(conds) + ")";
    }
    sql.text = "SELECT " + render(shape) + ", count(*), " + total + " FROM (" + rows + ") _r";
    return sql;
}

Sql estimate_sql(const ReadPlan& plan) {
    Sql sql;
    Builder b{sql.params};
    sql.text = b.explain(plan, Builder::table_ref(*plan.table));
    return sql;
}

Sql insert_sql(const ReadPlan& ret, const InsertBatch& batch, const WriteOptions& opts) {
    db::Params params;
    Builder b{params};
    auto& t = *ret.table;
    std::string target = Builder::table_ref(t);
    std::string conflict;
    if (batch.on_conflict || batch.resolution != InsertBatch::Resolution::Error) {
        std::vector<std::string> keys = batch.on_conflict ? *batch.on_conflict : t.primary_key;
        std::string sets;
        for (auto& c : batch.columns)
            sets += (sets.empty() ? "" : ", ") + quote_ident(c) + " = EXCLUDED." + quote_ident(c);
        if (batch.resolution == InsertBatch::Resolution::Ignore ||
            (batch.resolution == InsertBatch::Resolution::Merge && sets.empty()))
            conflict = " ON CONFLICT (" + column_list(keys) + ") DO NOTHING";
        else if (batch.resolution == InsertBatch::Resolution::Merge)
            conflict = " ON CONFLICT (" + column_list(keys) + ") DO UPDATE SET " + sets;
    }
    // An upsert answers 200 when it inserted nothing: a row this statement inserted has xmax 0. Views
    // have no xmax; their upserts count as inserting.
    bool count_inserted = batch.resolution == InsertBatch::Resolution::Merge && t.stored;
    std::string into = "INSERT INTO " + target + (count_inserted ? " AS _t" : "");
    std::string returning = count_inserted        ? " RETURNING _t AS _row, _t.xmax = 0 AS _novo"
                            : opts.representation ? " RETURNING " + target + ".*"
                                                  : " RETURNING 1";
    std::string payload = b.bind(batch.payload) + "::json";
    std::string insert;
    if (batch.columns.empty()) {
        // Rows with no keys at all: every column takes its default.
        insert = into + " SELECT FROM json_array_elements(" + payload + ")";
    } else if (batch.fill.empty()) {
        std::string cols = column_list(batch.columns);
        insert = into + " (" + cols + ") SELECT " + cols + " FROM json_populate_recordset(NULL::" + target +
                 ", " + payload + ")";
    } else {
        // Row by row, in the body's order (defaults such as identities are drawn in that order): a key
        // the row lacks takes the column's default, one it has (even null) its value.
        std::string values;
        for (auto& c : batch.columns) {
            auto f = batch.fill.find(c);
            std::string value = "_r." + quote_ident(c);
            if (f != batch.fill.end()) {
                auto* col = t.column(c);
                value = "CASE WHEN _e.v -> " + b.bind(c) + " IS NULL THEN (" + f->second +
                        ")::" + (col ? col->type : "text") + " ELSE " + value + " END";
            }
            values += (values.empty() ? "" : ", ") + value;
        }
        insert = into + " (" + column_list(batch.columns) + ") SELECT " + values +
                 " FROM json_array_elements(" + payload +
                 ") WITH ORDINALITY _e(v, n) CROSS JOIN LATERAL json_populate_record(NULL::" + target +
                 ", _e.v) _r ORDER BY _e.n";
    }
    insert += conflict + returning;
    std::string prefix, cte = insert, inserted = "NULL";
    if (count_inserted) {
        prefix = "_i0 AS (" + insert + "), ";
        cte = "SELECT (_row).* FROM _i0";
        inserted = "(SELECT count(*) FROM _i0 WHERE _novo)";
    }
    Sql sql = finish_write(b, cte, ret, opts, prefix, inserted);
    sql.params = std::move(params);
    return sql;
}

Sql update_sql(const ReadPlan& ret, const std::vector<std::string>& columns, const std::string& payload,
               const WriteOptions& opts, const std::vector<std::string>& defaults) {
    db::Params params;
    Builder b{params};
    auto& t = *ret.table;
    std::string target = Builder::table_ref(t);
    std::string p = b.bind(payload);
    std::string sets;
    for (auto& c : columns)
        sets += (sets.empty() ? "" : ", ") + quote_ident(c) + " = _p." + quote_ident(c);
    for (auto& c : defaults)
        sets += (sets.empty() ? "" : ", ") + quote_ident(c) + " = DEFAULT";
    std::vector<std::string> conds = b.conditions(ret, "t0");
    std::string cte = "UPDATE " + target + " AS t0 SET " + sets +
                      " FROM (SELECT * FROM json_populate_record(NULL::" + target + ", " + p + "::json)) _p" +
                      Builder::where(conds) + (opts.representation ? " RETURNING t0.*" : " RETURNING 1");
    Sql sql = finish_write(b, cte, ret, opts);
    sql.params = std::move(params);
    return sql;
}

Sql delete_sql(const ReadPlan& ret, const WriteOptions& opts) {
    db::Params params;
    Builder b{params};
    std::vector<std::string> conds = b.conditions(ret, "t0");
    std::string cte = "DELETE FROM " + Builder::table_ref(*ret.table) + " AS t0" + Builder::where(conds) +
                      (opts.representation ? " RETURNING t0.*" : " RETURNING 1");
    Sql sql = finish_write(b, cte, ret, opts);
    sql.params = std::move(params);
    return sql;
}

namespace {

// The call with its named arguments taken from the JSON object (`from` the FROM clause giving them).
struct RpcCall {
    std::string call, from;
};

RpcCall rpc_call(Builder& b, const Function& f, const std::vector<std::string>& arg_names,
                 const std::string& args, bool whole_body) {
    std::string call = quote_ident(f.schema) + "." + quote_ident(f.name) + "(";
    if (whole_body) call += b.bind(args) + "::" + f.params.front().type;
    std::string record;
    bool first = true;
    for (auto& p : f.params) {
        bool given = false;
        for (auto& a : arg_names)
            given = given || a == p.name;
        if (!given) continue;
        call += (first ? "" : ", ") + quote_ident(p.name) + " := _a." + quote_ident(p.name);
        record += (first ? "" : ", ") + quote_ident(p.name) + " " + p.type;
        first = false;
    }
    call += ")";
    return {call,
            record.empty() ? "" : " FROM json_to_record(" + b.bind(args) + "::json) AS _a(" + record + ")"};
}

// The rows of a function giving a set, as a sub-select to read from.
// FROM the function's rows (as _f), after its arguments when it takes any.
std::string rpc_from(const RpcCall& c) {
    return (c.from.empty() ? std::string(" FROM ") : c.from + ", LATERAL ") + c.call + " _f";
}

std::string rpc_rows(const RpcCall& c) {
    return "(SELECT _f.*" + rpc_from(c) + ")";
}

} // namespace

Sql rpc_sql(const Function& f, const std::vector<std::string>& arg_names, const std::string& args,
            const ReadPlan* result, Shape shape, bool count_total, bool whole_body) {
    Sql sql;
    Builder b{sql.params};
    auto c = rpc_call(b, f, arg_names, args, whole_body);
    if (f.returns_void) {
        sql.text = "SELECT '', 1, NULL FROM (SELECT " + c.call + c.from + ") _r";
        return sql;
    }
    if (!f.returns_set) {
        // A scalar, a JSON value or one composite row: to_json renders each as PostgREST does.
        sql.text = "SELECT coalesce(to_json(" + c.call + ")::text, 'null'), 1, NULL" + c.from;
        return sql;
    }
    if (!f.returns_row) {
        // A set of scalars: a plain JSON array of the values.
        sql.text = "SELECT coalesce(json_agg(_r._f), '[]')::text, count(*), " +
                   std::string(count_total ? "count(*)" : "NULL") + " FROM (SELECT _f" + rpc_from(c) + ") _r";
        return sql;
    }
    std::string source = rpc_rows(c);
    std::vector<std::string> conds;
    std::string rows = b.rows_query(*result, source, true, &conds);
    std::string total =
        count_total ? "(SELECT count(*) FROM " + source + " t0" + Builder::where(conds) + ")" : "NULL";
    sql.text = "SELECT " + render(shape) + ", count(*), " + total + " FROM (" + rows + ") _r";
    return sql;
}

Sql rpc_estimate_sql(const Function& f, const std::vector<std::string>& arg_names, const std::string& args,
                     const ReadPlan& result, bool whole_body) {
    Sql sql;
    Builder b{sql.params};
    sql.text = b.explain(result, rpc_rows(rpc_call(b, f, arg_names, args, whole_body)));
    return sql;
}

} // namespace kelvora::rest
