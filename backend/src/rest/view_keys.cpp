#include "rest/view_keys.hpp"

#include <algorithm>
#include <charconv>
#include <set>

namespace kelvora::rest {

namespace {

// pg_node_tree text: `{NODE :field value ...}` nodes, `(...)` lists, words. Inside a word every space,
// bracket and backslash is escaped with a backslash, so brackets outside words are structure.
struct Token {
    char kind; // '(' ')' '{' '}' or 'w' for a word
    std::string_view text;
};

bool space(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}
bool bracket(char c) {
    return c == '(' || c == ')' || c == '{' || c == '}';
}

std::vector<Token> tokens(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        if (space(s[i])) {
            ++i;
        } else if (bracket(s[i])) {
            out.push_back({s[i], s.substr(i, 1)});
            ++i;
        } else {
            size_t start = i;
            while (i < s.size() && !space(s[i]) && !bracket(s[i]))
                i += s[i] == '\\' ? 2 : 1;
            i = std::min(i, s.size());
            out.push_back({'w', s.substr(start, i - start)});
        }
    }
    return out;
}

bool opens(const Token& t) {
    return t.kind == '(' || t.kind == '{';
}
bool closes(const Token& t) {
    return t.kind == ')' || t.kind == '}';
}

// The index after the value starting at i (a word, or a node or list with all it holds).
size_t skip(const std::vector<Token>& t, size_t i) {
    if (!opens(t[i])) return i + 1;
    size_t depth = 0;
    for (; i < t.size(); ++i) {
        if (opens(t[i])) ++depth;
        if (closes(t[i]) && --depth == 0) return i + 1;
    }
    return t.size();
}

// Calls field(key, index of its value) for each `:key value` of the node whose fields start at i;
// returns the index after the node's closing brace.
template <class F> size_t fields(const std::vector<Token>& t, size_t i, F field) {
    while (i < t.size() && t[i].kind != '}') {
        bool key = t[i].kind == 'w' && t[i].text.starts_with(':');
        if (!key || i + 1 == t.size() || closes(t[i + 1])) {
            i = skip(t, i);
            continue;
        }
        field(t[i].text, i + 1);
        i = skip(t, i + 1);
    }
    return i + 1;
}

template <class N> void number(const Token& t, N& out) {
    if (t.kind != 'w' || std::from_chars(t.text.data(), t.text.data() + t.text.size(), out).ec != std::errc{})
        out = 0;
}

} // namespace

std::vector<ColumnOrigin> view_column_origins(std::string_view ev_action) {
    std::vector<ColumnOrigin> out;
    auto t = tokens(ev_action);
    if (t.size() < 3 || t[0].kind != '(' || t[1].kind != '{' || t[2].text != "QUERY") return out;
    fields(t, 3, [&](std::string_view key, size_t list) {
        if (key != ":targetList" || t[list].kind != '(') return;
        for (size_t i = list + 1; i < t.size() && t[i].kind == '{';) {
            if (i + 1 == t.size() || t[i + 1].text != "TARGETENTRY") {
                i = skip(t, i);
                continue;
            }
            ColumnOrigin o;
            bool junk = false;
            i = fields(t, i + 2, [&](std::string_view k, size_t v) {
                if (k == ":resno") number(t[v], o.column);
                if (k == ":resorigtbl") number(t[v], o.table);
                if (k == ":resorigcol") number(t[v], o.table_column);
                if (k == ":resjunk") junk = t[v].text != "false";
            });
            if (!junk && o.column > 0 && o.table != 0 && o.table_column > 0) out.push_back(o);
        }
    });
    return out;
}

std::vector<ViewColumn> trace_view_columns(const std::map<std::uint32_t, Relation>& relations) {
    std::vector<ViewColumn> out;
    for (auto& [oid, view] : relations) {
        for (auto& o : view.origins) {
            auto name = view.columns.find(o.column);
            if (name == view.columns.end()) continue;
            std::uint32_t table = o.table;
            int column = o.table_column;
            const Relation* base = nullptr;
            // Views of views, down to a table; a real schema never nests this deep (nor loops).
            for (int depth = 0; depth < 32; ++depth) {
                auto r = relations.find(table);
                if (r == relations.end()) break;
                if (!r->second.view) {
                    base = &r->second;
                    break;
                }
                const ColumnOrigin* next = nullptr;
                for (auto& n : r->second.origins)
                    if (n.column == column) next = &n;
                if (!next) break;
                table = next->table;
                column = next->table_column;
            }
            if (!base) continue;
            if (auto c = base->columns.find(column); c != base->columns.end())
                out.push_back({view.schema, view.name, name->second, base->schema, base->name, c->second});
        }
    }
    return out;
}

namespace {

using Columns = std::vector<std::string>;
struct Shown {
    std::string schema, view;
    Columns columns;
};

// Each way a view shows all of `columns` of a table: one per choice when it shows a column twice,
// as PostgREST makes one relationship for each (a few at most).
std::vector<Shown> shown_in_views(const std::vector<ViewColumn>& all, const std::string& schema,
                                  const std::string& table, const Columns& columns) {
    std::map<std::pair<std::string, std::string>, std::vector<Columns>> choices; // view -> per column
    for (auto& vc : all) {
        if (vc.schema != schema || vc.table != table) continue;
        auto& per = choices[{vc.view_schema, vc.view}];
        per.resize(columns.size());
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == vc.table_column) per[i].push_back(vc.column);
    }
    std::vector<Shown> out;
    for (auto& [view, per] : choices) {
        std::vector<Columns> combos{{}};
        for (auto& options : per) {
            std::vector<Columns> next;
            for (auto& c : combos)
                for (auto& o : options)
                    if (next.size() < 8) {
                        next.push_back(c);
                        next.back().push_back(o);
                    }
            combos = std::move(next);
        }
        for (auto& c : combos)
            out.push_back({view.first, view.second, c});
    }
    return out;
}

} // namespace

void add_view_primary_keys(SchemaCache& cache, const std::vector<ViewColumn>& columns) {
    for (auto& [key, t] : cache.tables) {
        if (!t.stored || t.primary_key.empty()) continue;
        std::set<std::pair<std::string, std::string>> seen;
        for (auto& s : shown_in_views(columns, t.schema, t.name, t.primary_key)) {
            auto view = cache.tables.find(s.schema + "." + s.view);
            if (seen.insert({s.schema, s.view}).second && view != cache.tables.end())
                view->second.primary_key.insert(view->second.primary_key.end(), s.columns.begin(),
                                                s.columns.end());
        }
    }
}

std::vector<ForeignKey> view_foreign_keys(const SchemaCache& cache, const std::vector<ViewColumn>& columns) {
    std::vector<ForeignKey> out;
    if (columns.empty()) return out;
    for (auto& fk : cache.foreign_keys) {
        if (fk.from_view || fk.to_view) continue;
        auto* own = cache.table(fk.schema, fk.table);
        bool unique = fk.unique || (own && own->is_key(fk.columns));
        auto from = shown_in_views(columns, fk.schema, fk.table, fk.columns);
        auto to = shown_in_views(columns, fk.ref_schema, fk.ref_table, fk.ref_columns);
        for (auto& a : from)
            out.push_back({fk.name, a.schema, a.view, a.columns, fk.ref_schema, fk.ref_table, fk.ref_columns,
                           true, false, unique});
        for (auto& b : to)
            out.push_back(
                {fk.name, fk.schema, fk.table, fk.columns, b.schema, b.view, b.columns, false, true, unique});
        for (auto& a : from)
            for (auto& b : to)
                out.push_back(
                    {fk.name, a.schema, a.view, a.columns, b.schema, b.view, b.columns, true, true, unique});
    }
    return out;
}

void keep_exposed(SchemaCache& cache) {
    auto exposed = [&](const std::string& schema) {
        return std::find(cache.schemas.begin(), cache.schemas.end(), schema) != cache.schemas.end();
    };
    std::erase_if(cache.tables, [&](auto& t) { return !exposed(t.second.schema); });
    std::erase_if(cache.foreign_keys,
                  [&](auto& fk) { return !exposed(fk.schema) || !exposed(fk.ref_schema); });
}

} // namespace kelvora::rest
