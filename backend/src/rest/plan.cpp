#include "rest/plan.hpp"

#include "api/error.hpp"

#include <algorithm>
#include <set>
#include <tuple>

namespace kelvora::rest {

using api::fail;
using nlohmann::json;

namespace {

size_t distance(const std::string& a, const std::string& b) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

// The closest known name, if close enough to be a likely typo.
std::optional<std::string> closest(const std::string& wanted, const std::vector<std::string>& known) {
    std::optional<std::string> best;
    size_t best_d = std::max<size_t>(2, wanted.size() / 3) + 1;
    for (auto& k : known) {
        size_t d = distance(wanted, k);
        if (d < best_d) best_d = d, best = k;
    }
    return best;
}

void check_column(const Table& t, const std::string& column) {
    if (!t.column(column)) fail(400, "42703", "column " + t.name + "." + column + " does not exist");
}

std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + v[i];
    return s;
}

std::string fk_text(const ForeignKey& fk) {
    return fk.name + " using " + fk.table + "(" + join(fk.columns) + ") and " + fk.ref_table + "(" +
           join(fk.ref_columns) + ")";
}

struct Candidate {
    const ForeignKey* fk;
    bool fk_on_parent;
    bool one_to_one; // the FK's columns are unique on its own table
    const Table* target;
    const ForeignKey* junction_fk = nullptr; // many-to-many: the junction's key to the target
    const Table* junction = nullptr;
    bool to_one() const { return !junction && (fk_on_parent || one_to_one); }
    std::string cardinality() const {
        return junction       ? "many-to-many"
               : one_to_one   ? "one-to-one"
               : fk_on_parent ? "many-to-one"
                              : "one-to-many";
    }
    // Named from the embedding side first, as PostgREST names it.
    std::string relationship() const {
        if (!junction)
            return fk_on_parent ? fk_text(*fk)
                                : fk->name + " using " + fk->ref_table + "(" + join(fk->ref_columns) +
                                      ") and " + fk->table + "(" + join(fk->columns) + ")";
        return junction->name + " using " + fk->name + "(" + join(fk->columns) + ") and " +
               junction_fk->name + "(" + join(junction_fk->columns) + ")";
    }
    // PostgREST lists its relationships one-to-many first, then many-to-one, one-to-one and
    // many-to-many, each by name.
    int rank() const { return junction ? 3 : fk_on_parent ? (one_to_one ? 2 : 1) : one_to_one ? 2 : 0; }
    const std::string& hint_name() const { return junction ? junction->name : fk->name; }
    bool self() const { return !junction && fk->schema == fk->ref_schema && fk->table == fk->ref_table; }
};

// A foreign key whose columns are also a primary key or unique constraint: one-to-one. Through a view,
// as the key of the table under it.
bool one_to_one(const SchemaCache& cache, const ForeignKey& fk) {
    auto* t = cache.table(fk.schema, fk.table);
    return fk.unique || (t && t->is_key(fk.columns));
}

// A junction joins two tables when its keys to both are made of its primary key's columns.
bool in_primary_key(const Table& t, const ForeignKey& a, const ForeignKey& b) {
    std::set<std::string> pk(t.primary_key.begin(), t.primary_key.end());
    for (auto* fk : {&a, &b})
        for (auto& c : fk->columns)
            if (!pk.count(c)) return false;
    return !pk.empty();
}

// Many-to-many candidates: each table with keys (two different ones) to the parent and the target.
void junctions(const SchemaCache& cache, const Table& parent, const Table& target, const std::string& hint,
               std::vector<Candidate>& found) {
    auto points_at = [](const ForeignKey& fk, const Table& t) {
        return fk.ref_schema == t.schema && fk.ref_table == t.name;
    };
    for (auto& to_parent : cache.foreign_keys) {
        if (!points_at(to_parent, parent)) continue;
        for (auto& to_target : cache.foreign_keys) {
            if (to_target.name == to_parent.name || to_target.schema != to_parent.schema ||
                to_target.table != to_parent.table || !points_at(to_target, target))
                continue;
            auto* j = cache.table(to_parent.schema, to_parent.table);
            if (!j || !in_primary_key(*j, to_parent, to_target)) continue;
            if (!hint.empty() && hint != j->name && hint != to_parent.name && hint != to_target.name)
                continue;
            found.push_back({&to_parent, false, false, &target, &to_target, j});
        }
    }
}

// Finds the one relationship an embed names. Self-references follow PostgREST: naming the table means
// the rows that point here, and so does a hint, which must then be the referencing column (a constraint
// name finds nothing); naming an FK column means the row it points to.
Candidate resolve_embed(const SchemaCache& cache, const Table& parent, const SelectItem& item) {
    std::vector<Candidate> found;
    const Table* target = cache.table(parent.schema, item.name);
    auto single = [](const std::vector<std::string>& cols, const std::string& c) {
        return cols.size() == 1 && cols[0] == c;
    };
    auto hint_matches = [&](const ForeignKey& fk, bool self) {
        if (item.hint.empty()) return true;
        if (self) return single(fk.columns, item.hint);
        return fk.name == item.hint || single(fk.columns, item.hint) || single(fk.ref_columns, item.hint);
    };
    for (auto& fk : cache.foreign_keys) {
        bool self = fk.schema == fk.ref_schema && fk.table == fk.ref_table;
        // PostgREST resolves no one-to-one (nor many-to-many) self-reference: none is found.
        if (self && one_to_one(cache, fk)) continue;
        if (target) {
            // many-to-one: the FK is on the parent and points at the target
            if (!self && fk.schema == parent.schema && fk.table == parent.name &&
                fk.ref_table == target->name && fk.ref_schema == target->schema && hint_matches(fk, self))
                found.push_back({&fk, true, one_to_one(cache, fk), target});
            // one-to-many: the FK is on the target and points at the parent
            if (fk.schema == target->schema && fk.table == target->name && fk.ref_table == parent.name &&
                fk.ref_schema == parent.schema && hint_matches(fk, self))
                found.push_back({&fk, false, one_to_one(cache, fk), target});
        }
        if (!item.hint.empty()) continue;
        // Named by the key instead of a table (never a view): `fk_column(...)` or `constraint(...)` is the
        // row this one points to; `referenced_column(...)` or `constraint(...)` the rows pointing here. A
        // self-reference only by its column, to the row it points to.
        bool on_parent = fk.schema == parent.schema && fk.table == parent.name;
        bool to_parent = fk.ref_schema == parent.schema && fk.ref_table == parent.name;
        if (on_parent && !(target && fk.ref_table == target->name && fk.ref_schema == target->schema) &&
            (self ? single(fk.columns, item.name)
                  : !fk.to_view && (fk.name == item.name || single(fk.columns, item.name))))
            if (auto* t = cache.table(fk.ref_schema, fk.ref_table))
                found.push_back({&fk, true, one_to_one(cache, fk), t});
        if (to_parent && !self && !(target && fk.table == target->name && fk.schema == target->schema) &&
            !fk.from_view && (fk.name == item.name || single(fk.ref_columns, item.name)))
            if (auto* t = cache.table(fk.schema, fk.table))
                found.push_back({&fk, false, one_to_one(cache, fk), t});
    }
    if (target && target != &parent) junctions(cache, parent, *target, item.hint, found);
    if (found.size() == 1) return found[0];
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return std::make_tuple(a.self(), a.rank(), a.hint_name()) <
               std::make_tuple(b.self(), b.rank(), b.hint_name());
    });
    if (found.empty()) {
        std::string details = "Searched for a foreign key relationship between '" + parent.name + "' and '" +
                              item.name + "'" +
                              (item.hint.empty() ? "" : " using the hint '" + item.hint + "'") +
                              " in the schema '" + parent.schema + "', but no matches were found.";
        std::vector<std::string> related;
        for (auto& fk : cache.foreign_keys) {
            if (fk.table == parent.name) related.push_back(fk.ref_table);
            if (fk.ref_table == parent.name) related.push_back(fk.table);
        }
        json hint = nullptr;
        if (auto c = closest(item.name, related); c && *c != item.name)
            hint = "Perhaps you meant '" + *c + "' instead of '" + item.name + "'.";
        fail(400, "PGRST200",
             "Could not find a relationship between '" + parent.name + "' and '" + item.name +
                 "' in the schema cache",
             details, hint);
    }
    json details = json::array();
    std::string options;
    for (auto& c : found) {
        details.push_back({{"cardinality", c.cardinality()},
                           {"embedding", parent.name + " with " + c.target->name},
                           {"relationship", c.relationship()}});
        options += std::string(options.empty() ? "" : ", ") + "'" + item.name + "!" + c.hint_name() + "'";
    }
    fail(300, "PGRST201",
         "Could not embed because more than one relationship was found for '" + parent.name + "' and '" +
             item.name + "'",
         details,
         "Try changing '" + item.name + "' to one of the following: " + options +
             ". Find the desired relationship in the 'details' key.");
}

// A function of one parameter, a row of `t`: a computed column when it returns a value, a computed
// relationship when it returns rows of a table.
const Function* computed(const SchemaCache& cache, const Table& t, const std::string& name, bool rows) {
    auto [from, to] = cache.functions.equal_range(t.schema + "." + name);
    for (auto it = from; it != to; ++it) {
        auto& f = it->second;
        if (f.row_param != std::make_pair(t.schema, t.name) || f.returns_void) continue;
        bool gives_rows = f.returns_row && cache.table(f.row_relation.first, f.row_relation.second);
        if (gives_rows == rows && (rows || !f.returns_set)) return &f;
    }
    return nullptr;
}

// A column filters and order may name: the table's own, or a function of its row giving a value.
void check_field(const SchemaCache& cache, ReadPlan& node, const std::string& column) {
    if (node.table->column(column) || node.computed.count(column)) return;
    if (auto* f = computed(cache, *node.table, column, false))
        node.computed[column] = f;
    else
        check_column(*node.table, column);
}

void check_filter_columns(const SchemaCache& cache, ReadPlan& node, const LogicTree& tree) {
    for (auto& item : tree.items) {
        if (auto* f = std::get_if<Filter>(&item))
            check_field(cache, node, f->column);
        else
            check_filter_columns(cache, node, std::get<LogicTree>(item));
    }
}

[[noreturn]] void refuse_aggregates() {
    fail(400, "PGRST123", "Use of aggregate functions is not allowed");
}

// The output key of `data->a->>b` is its last key; after an index, the key before it or the column.
std::string json_key(const std::string& column, const JsonPath& json) {
    for (auto it = json.rbegin(); it != json.rend(); ++it)
        if (!it->index) return it->key;
    return column;
}

// Whether a spread shows an aggregate, its own or one a to-one spread inside it lifts.
bool spread_aggregates(const ReadPlan& p) {
    for (auto& o : p.out)
        if (o.kind == OutItem::Kind::Aggregate ||
            (o.kind == OutItem::Kind::Spread && spread_aggregates(p.embeds[o.embed])))
            return true;
    return false;
}

// A spread's keys are known while planning, so `...rel(*)` names each column of the relation.
void spread_star(ReadPlan& plan) {
    std::vector<OutItem> out;
    for (auto& item : plan.out) {
        if (item.kind != OutItem::Kind::Star) {
            out.push_back(std::move(item));
            continue;
        }
        for (auto& c : plan.table->columns) {
            OutItem col;
            col.column = col.key = c.name;
            out.push_back(std::move(col));
        }
    }
    plan.out = std::move(out);
}

void plan_select(const SchemaCache& cache, ReadPlan& plan, const SelectList& items, bool aggregates) {
    for (auto& item : items) {
        OutItem out;
        switch (item.kind) {
        case SelectItem::Kind::Star:
            out.kind = OutItem::Kind::Star;
            break;
        case SelectItem::Kind::Aggregate:
            if (!aggregates) refuse_aggregates();
            if (!item.name.empty() && !plan.table->column(item.name))
                out.computed = computed(cache, *plan.table, item.name, false);
            if (!item.name.empty() && !out.computed) check_column(*plan.table, item.name);
            out.kind = OutItem::Kind::Aggregate;
            out.column = item.name;
            out.json = item.json;
            out.key = item.alias.empty() ? item.aggregate : item.alias;
            out.cast = item.cast;
            out.aggregate = item.aggregate;
            out.aggregate_cast = item.aggregate_cast;
            break;
        case SelectItem::Kind::Column: {
            // `count` naming no column is PostgreSQL's `t.count`, count(t): the rows' count, which
            // PostgREST answers (`messages(count)`) whether aggregates are on or not.
            bool row_count = item.name == "count" && item.json.empty() && !plan.table->column("count");
            if (!plan.table->column(item.name)) out.computed = computed(cache, *plan.table, item.name, false);
            if (!out.computed && !row_count) check_column(*plan.table, item.name);
            out.column = item.name;
            out.json = item.json;
            out.key = item.alias.empty() ? json_key(item.name, item.json) : item.alias;
            out.cast = item.cast;
            break;
        }
        case SelectItem::Kind::Embed: {
            ReadPlan child;
            child.name = item.name;
            child.key = item.alias.empty() ? item.name : item.alias;
            child.inner = item.inner;
            child.spread = item.spread;
            auto* via = cache.table(plan.table->schema, item.name) || !item.hint.empty()
                            ? nullptr
                            : computed(cache, *plan.table, item.name, true);
            if (via) {
                child.table = cache.table(via->row_relation.first, via->row_relation.second);
                child.via = via;
                child.to_one = via->single_row;
            } else {
                auto c = resolve_embed(cache, *plan.table, item);
                child.table = c.target;
                child.fk = c.fk;
                child.fk_on_parent = c.fk_on_parent;
                child.junction_fk = c.junction_fk;
                child.junction = c.junction;
                child.to_one = c.to_one();
            }
            plan_select(cache, child, item.children, aggregates);
            if (child.spread) {
                spread_star(child);
                // A to-one spread's aggregates are lifted to its parent; a to-many one has nowhere to put
                // them.
                if (!child.to_one && spread_aggregates(child))
                    fail(400, "PGRST127", "Feature not implemented",
                         "Aggregates are not implemented for one-to-many or many-to-many spreads.");
            }
            for (auto& e : plan.embeds)
                if (e.key == child.key && !item.children.empty() && !e.out.empty())
                    fail(400, "42712", "table name \"" + child.key + "\" specified more than once");
            out.kind = child.spread ? OutItem::Kind::Spread : OutItem::Kind::Embed;
            out.key = child.key;
            out.embed = plan.embeds.size();
            // An empty embed, `clientes()`, only filters (with !inner): it is not part of the answer. Nor is
            // a spread with no keys, `...clientes(...usuarios())`.
            bool shown = child.spread ? !child.out.empty() : !item.children.empty();
            plan.embeds.push_back(std::move(child));
            if (!shown) continue;
            break;
        }
        }
        plan.out.push_back(std::move(out));
    }
}

[[noreturn]] void not_embedded(const std::string& name) {
    fail(400, "PGRST108", "'" + name + "' is not an embedded resource in this request", nullptr,
         "Verify that '" + name + "' is included in the 'select' query parameter.");
}

ReadPlan& at_path(ReadPlan& root, const EmbedPath& path) {
    ReadPlan* node = &root;
    for (auto& step : path) {
        auto* next = const_cast<ReadPlan*>(find_embed(*node, step));
        if (!next) not_embedded(step);
        node = next;
    }
    return *node;
}

// order=cliente(nome): the embed must be to-one and show that column, as PostgREST orders by its output.
void check_related_order(const ReadPlan& node, const OrderTerm& t) {
    auto* e = find_embed(node, t.relation);
    if (!e) not_embedded(t.relation);
    if (!e->to_one)
        fail(400, "PGRST118", "A related order on '" + t.relation + "' is not possible",
             "'" + node.table->name + "' and '" + t.relation +
                 "' do not form a many-to-one or one-to-one relationship");
    check_column(*e->table, t.column);
    bool shown = false;
    for (auto& o : e->out)
        shown = shown || o.kind == OutItem::Kind::Star ||
                (o.kind == OutItem::Kind::Column && o.column == t.column);
    if (!shown) fail(400, "42703", "column " + t.relation + "." + t.column + " does not exist");
}

} // namespace

const ReadPlan* find_embed(const ReadPlan& plan, const std::string& name) {
    for (auto& e : plan.embeds)
        if (e.key == name || e.name == name || e.table->name == name) return &e;
    return nullptr;
}

const Table& find_table(const SchemaCache& cache, const std::string& schema, const std::string& name) {
    if (auto* t = cache.table(schema, name)) return *t;
    std::vector<std::string> names;
    for (auto& [k, t] : cache.tables)
        if (t.schema == schema) names.push_back(t.name);
    json hint = nullptr;
    if (auto c = closest(name, names)) hint = "Perhaps you meant the table '" + schema + "." + *c + "'";
    fail(404, "PGRST205", "Could not find the table '" + schema + "." + name + "' in the schema cache",
         nullptr, hint);
}

ReadPlan plan_read(const SchemaCache& cache, const Table& table, const Query& query) {
    ReadPlan root;
    root.table = &table;
    root.name = table.name;
    root.strip_nulls = query.strip_nulls;
    plan_select(cache, root, query.select, query.aggregates);
    for (auto& [path, f] : query.filters) {
        auto& node = at_path(root, path);
        check_field(cache, node, f.column);
        node.filters.push_back(f);
    }
    for (auto& [path, tree] : query.logic) {
        auto& node = at_path(root, path);
        check_filter_columns(cache, node, tree);
        node.logic.push_back(tree);
    }
    for (auto& [path, terms] : query.order) {
        auto& node = at_path(root, path);
        for (auto& t : terms) {
            if (t.relation.empty())
                check_field(cache, node, t.column);
            else
                check_related_order(node, t);
        }
        node.order.insert(node.order.end(), terms.begin(), terms.end());
    }
    for (auto& [path, n] : query.limit)
        at_path(root, path).limit = n;
    for (auto& [path, n] : query.offset)
        at_path(root, path).offset = n;
    return root;
}

Table function_result_table(const Function& f) {
    Table t;
    t.schema = f.schema;
    t.name = f.name;
    t.columns = f.result_columns;
    return t;
}

const Function& find_function(const SchemaCache& cache, const std::string& schema, const std::string& name,
                              const std::vector<std::string>& arg_names) {
    std::set<std::string> given(arg_names.begin(), arg_names.end());
    auto [from, to] = cache.functions.equal_range(schema + "." + name);
    std::vector<const Function*> fitting;
    for (auto it = from; it != to; ++it) {
        auto& f = it->second;
        bool fits = true;
        std::set<std::string> names;
        for (auto& p : f.params) {
            names.insert(p.name);
            if (!p.has_default && !given.count(p.name)) fits = false;
        }
        for (auto& g : given)
            if (!names.count(g)) fits = false;
        if (fits) fitting.push_back(&f);
    }
    if (fitting.size() == 1) return *fitting.front();
    if (fitting.size() > 1) {
        // Overloads the arguments' names cannot tell apart: PostgREST names them and calls none.
        std::string between;
        for (auto* f : fitting) {
            std::string params;
            for (auto& p : f->params)
                params += (params.empty() ? "" : ", ") + p.name + " => " + p.type;
            between += (between.empty() ? "" : ", ") + f->schema + "." + f->name + "(" + params + ")";
        }
        fail(300, "PGRST203", "Could not choose the best candidate function between: " + between, nullptr,
             "Try renaming the parameters or the function itself in the database so function overloading "
             "can be resolved");
    }
    std::string list, with;
    for (auto& g : given)
        list += (list.empty() ? "" : ", ") + g;
    if (given.empty())
        with = "without parameters";
    else
        with = std::string(given.size() == 1 ? "with parameter " : "with parameters ") + list;
    std::vector<std::string> names;
    for (auto& [k, f] : cache.functions)
        if (f.schema == schema) names.push_back(f.name);
    json hint = nullptr;
    if (auto c = closest(name, names); c && *c != name)
        hint = "Perhaps you meant to call the function " + schema + "." + *c;
    fail(404, "PGRST202",
         "Could not find the function " + schema + "." + name + "(" + list + ") in the schema cache",
         "Searched for the function " + schema + "." + name + " " + with +
             " or with a single unnamed json/jsonb parameter, but no matches were found in the schema cache.",
         hint);
}

} // namespace kelvora::rest
