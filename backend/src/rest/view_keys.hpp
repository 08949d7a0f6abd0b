#pragma once
#include "rest/schema_cache.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Views take part in embedding through the keys of the tables under them: a view column that is a plain
// copy of a table column stands for it, so a foreign key whose columns a view shows joins through the view.
namespace kelvora::rest {

// Where one output column of a view comes from: table (or view) oid and column number, 0 when computed.
struct ColumnOrigin {
    int column = 0; // the view's column number
    std::uint32_t table = 0;
    int table_column = 0;
};

// The origins in a view's stored query tree (pg_rewrite.ev_action as text): the top query's target list.
// Anything it cannot read gives fewer origins, never an error.
std::vector<ColumnOrigin> view_column_origins(std::string_view ev_action);

// A relation as the catalogue numbers it, for following origins.
struct Relation {
    std::string schema, name;
    std::map<int, std::string> columns; // column number -> name
    std::vector<ColumnOrigin> origins;  // for a view
    bool view = false;
};

// A view column that is a table's column.
struct ViewColumn {
    std::string view_schema, view, column;
    std::string schema, table, table_column;
};

// Follows each view column down through views of views to a table's column.
std::vector<ViewColumn> trace_view_columns(const std::map<std::uint32_t, Relation>& relations);

// A view's primary key, as PostgREST gives one: for each table whose primary key the view shows in full,
// the first view column showing each of its columns.
void add_view_primary_keys(SchemaCache& cache, const std::vector<ViewColumn>& columns);

// The relationships views gain from the tables' foreign keys: view -> table, table -> view and
// view -> view, each under the base key's name, for every key whose columns a view shows in full.
std::vector<ForeignKey> view_foreign_keys(const SchemaCache& cache, const std::vector<ViewColumn>& columns);

// Leaves out the relations of schemas that are not exposed and every relationship with an end among them;
// what views in the exposed schemas gained from those relations' keys stays.
void keep_exposed(SchemaCache& cache);

} // namespace kelvora::rest
