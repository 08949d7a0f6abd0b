#pragma once
#include "rest/grammar.hpp"
#include "rest/schema_cache.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Planning: the parsed query checked against the schema cache. Every name in a plan is known to exist.
namespace kelvora::rest {

struct OutItem {
    // Spread: the embed's own output keys, each in place here (as arrays when it is to-many).
    enum class Kind { Star, Column, Embed, Spread, Aggregate } kind = Kind::Column;
    std::string column; // Column, Aggregate (empty for count())
    std::string key;    // output key (alias, column or aggregate name)
    std::string cast;   // of an aggregate, its input
    std::string aggregate, aggregate_cast;
    JsonPath json;
    size_t embed = 0;                   // Embed, Spread: index into ReadPlan::embeds
    const Function* computed = nullptr; // Column: a function of the row, `select=id,fn`
};

struct ReadPlan {
    const Table* table = nullptr;
    std::string name; // how the select named it (table or FK column), for embed paths
    std::string key;  // output key in the parent row
    std::vector<OutItem> out;
    std::vector<ReadPlan> embeds;
    // For an embed: how it joins its parent. to_one: one row (an object), where the FK sits on the
    // parent row or is unique on the embedded table.
    const ForeignKey* fk = nullptr;
    // Many-to-many: `fk` is the junction's key to the parent, `junction_fk` its key to this table.
    const ForeignKey* junction_fk = nullptr;
    const Table* junction = nullptr;
    // Rows a function of the parent row returns (`select=id,x:fn(*)`), in place of a foreign key.
    const Function* via = nullptr;
    bool fk_on_parent = false;
    bool to_one = false;
    bool inner = false;
    bool spread = false;
    bool strip_nulls = false; // the root's: see Query
    // Functions of the row that filters and order name as columns (`p_idade=gt.3`, `order=p_idade`).
    std::map<std::string, const Function*> computed;
    std::vector<Filter> filters;
    std::vector<LogicTree> logic;
    std::vector<OrderTerm> order;
    std::optional<long> limit, offset;
};

// Throws api::ApiException (PGRST205, PGRST200/201, PGRST108, 42703).
const Table& find_table(const SchemaCache& cache, const std::string& schema, const std::string& name);
ReadPlan plan_read(const SchemaCache& cache, const Table& table, const Query& query);

// The embed of `plan` a query names (by its key, its name or its table), or null.
const ReadPlan* find_embed(const ReadPlan& plan, const std::string& name);

// Result columns of a function as a pseudo-table, for filters/order/select on RPC results.
Table function_result_table(const Function& f);

// Chooses the overload whose parameters fit the given argument names; throws PGRST202.
const Function& find_function(const SchemaCache& cache, const std::string& schema, const std::string& name,
                              const std::vector<std::string>& arg_names);

} // namespace kelvora::rest
