#pragma once
#include "db/pool.hpp"
#include "rest/plan.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

// SQL text from plans: identifiers through quote_ident, values as bound parameters, JSON built by
// PostgreSQL. Every statement returns one row: (body text, number of rows, total count or NULL).
namespace kelvora::rest {

struct Sql {
    std::string text;
    db::Params params;
};

enum class Shape { Array, Object };

Sql read_sql(const ReadPlan& plan, Shape shape, bool count_total);
// The planner's estimate of the rows the read's filters keep (EXPLAIN, one JSON value).
Sql estimate_sql(const ReadPlan& plan);

struct WriteOptions {
    bool representation = false; // RETURNING the selected columns
    Shape shape = Shape::Array;
};

struct InsertBatch {
    std::vector<std::string> columns; // written in every row (absent keys: NULL, or `fill`)
    std::string payload;              // JSON array of objects
    // Prefer missing=default: a row lacking one of these keys takes this SQL expression instead.
    std::map<std::string, std::string> fill;
    std::optional<std::vector<std::string>> on_conflict;
    enum class Resolution { Error, Merge, Ignore } resolution = Resolution::Error;
};

// The answer's third column is, for an upsert into a table, how many rows it inserted (else NULL).
Sql insert_sql(const ReadPlan& ret, const InsertBatch& batch, const WriteOptions& opts);
// `columns` take their value from `payload` (a JSON object; a key it lacks is NULL), `defaults` are
// set to their DEFAULT.
Sql update_sql(const ReadPlan& ret, const std::vector<std::string>& columns, const std::string& payload,
               const WriteOptions& opts, const std::vector<std::string>& defaults = {});
Sql delete_sql(const ReadPlan& ret, const WriteOptions& opts);

// `args` JSON object of the named arguments; `result` plans select/filters/order on row results.
// `whole_body`: `args` is the function's one JSON argument, passed by position.
Sql rpc_sql(const Function& f, const std::vector<std::string>& arg_names, const std::string& args,
            const ReadPlan* result, Shape shape, bool count_total, bool whole_body = false);
// The planner's estimate of the rows a function giving rows keeps under the filters of `result`.
Sql rpc_estimate_sql(const Function& f, const std::vector<std::string>& arg_names, const std::string& args,
                     const ReadPlan& result, bool whole_body = false);

} // namespace kelvora::rest
