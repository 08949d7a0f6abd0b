#pragma once
#include "api/error.hpp"
#include "rest/grammar.hpp"
#include "rest/plan.hpp"
#include "rest/prefer.hpp"
#include "rest/sql.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// Planning of writes and RPC: the request body and query checked against the schema cache, into a
// value the SQL builder takes, or the error to answer. No database, no HTTP.
namespace kelvora::rest {

template <class T> using Planned = std::variant<T, api::ApiError>;
using Params = std::vector<std::pair<std::string, std::string>>;

struct InsertPlan {
    ReadPlan returning;
    InsertBatch batch;
};

struct UpdatePlan {
    ReadPlan returning;
    std::vector<std::string> columns;  // from the payload; with `defaults` empty: nothing to write
    std::vector<std::string> defaults; // set to their DEFAULT
    std::string payload;               // JSON object
};

struct RpcPlan {
    const Function* function = nullptr;
    std::vector<std::string> arg_names;
    std::string args;                          // JSON object
    std::shared_ptr<const Table> result_table; // the function's result columns (result points here)
    std::optional<ReadPlan> result;            // select/filters/order on row results
    bool read_only = false;                    // GET, or a STABLE/IMMUTABLE function
    bool whole_body = false;                   // `args` is the one JSON argument, passed as it came
};

// `body` is the request body as sent (already bounded in depth). Objects and arrays of objects;
// with Prefer missing=default, a key a row lacks takes the column default (`columns` given, the
// same holds for an update).
Planned<InsertPlan> plan_insert(const SchemaCache& cache, const Table& table, const Query& query,
                                const Preferences& pref, const std::string& body);
Planned<UpdatePlan> plan_update(const SchemaCache& cache, const Table& table, const Query& query,
                                const std::string& body, bool missing_default = false);
// GET: query keys naming a parameter are arguments, the rest filter the result. POST: the body
// holds the arguments, or is itself the one argument of a function taking a single unnamed JSON
// parameter, or of one taking a single JSON parameter when `single_object` (Prefer
// params=single-object). `aggregates`: allowed in the result's select.
Planned<RpcPlan> plan_rpc(const SchemaCache& cache, const std::string& schema, const std::string& name,
                          bool get, const Params& query, const std::string& body, bool single_object = false,
                          bool aggregates = false);

} // namespace kelvora::rest
