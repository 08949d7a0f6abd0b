#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::rest {

struct Column {
    std::string name;
    std::string type; // format_type() text, safe to paste into SQL
    // What an INSERT that leaves the column out writes: its default (or its domain's, or the identity's
    // next value) as SQL text from the catalogue; empty when none.
    std::string default_expr = {};
};

struct Table {
    std::string schema, name;
    std::vector<Column> columns;
    std::vector<std::string> primary_key;
    std::vector<std::vector<std::string>> unique_keys; // primary key and unique constraints
    bool stored = true; // a table (ordinary or partitioned), whose rows have xmax; not a view
    const Column* column(const std::string& n) const {
        for (auto& c : columns)
            if (c.name == n) return &c;
        return nullptr;
    }
    // Whether these columns are its primary key or a unique constraint, in any order.
    bool is_key(const std::vector<std::string>& cols) const {
        std::set<std::string> wanted(cols.begin(), cols.end());
        for (auto& key : unique_keys)
            if (std::set<std::string>(key.begin(), key.end()) == wanted) return true;
        return false;
    }
};

struct ForeignKey {
    std::string name;
    std::string schema, table; // the referencing side
    std::vector<std::string> columns;
    std::string ref_schema, ref_table;
    std::vector<std::string> ref_columns;
    // A table's key as a view shows it (the view on either side, under the key's name).
    bool from_view = false, to_view = false;
    bool unique = false; // a view's key whose table columns are unique (one-to-one)
};

struct FunctionParam {
    std::string name;
    std::string type;
    bool has_default = false;
};

struct Function {
    std::string schema, name;
    std::vector<FunctionParam> params; // input parameters, in order
    std::string return_type;           // format_type() text
    bool returns_set = false;
    bool returns_void = false;
    bool returns_row = false;           // composite: a table's row type, a record of OUT params
    std::vector<Column> result_columns; // for row results
    std::pair<std::string, std::string>
        row_relation; // schema and name of the table (or view) whose rows it returns
    // Its one parameter is a row of this table (or view): a computed column or relationship of it.
    std::pair<std::string, std::string> row_param;
    bool read_only = false;  // STABLE or IMMUTABLE
    bool single_row = false; // not a set, or a set declared ROWS 1
};

// What the planner knows about the database. Loaded whole; replaced whole on reload.
struct SchemaCache {
    std::vector<std::string> schemas;    // exposed, first is the default
    std::map<std::string, Table> tables; // key "schema.name"
    std::vector<ForeignKey> foreign_keys;
    std::multimap<std::string, Function> functions; // key "schema.name"

    const Table* table(const std::string& schema, const std::string& name) const {
        auto it = tables.find(schema + "." + name);
        return it == tables.end() ? nullptr : &it->second;
    }

    static std::shared_ptr<const SchemaCache> load(db::Connection& conn,
                                                   const std::vector<std::string>& schemas);
};

} // namespace kelvora::rest
