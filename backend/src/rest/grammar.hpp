#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// PostgREST's query-string grammar, parsed into plain values. No schema knowledge here:
// names are checked later, against the schema cache.
namespace kelvora::rest {

// One step of a JSON path: ->key, ->>key, ->0 (an array index).
struct JsonStep {
    std::string key;
    bool text = false; // ->> rather than ->
    bool index = false;
};
using JsonPath = std::vector<JsonStep>;

struct SelectItem {
    // Aggregate: `count()` (no column) or `column.sum()`, `column::int.avg()::text`.
    enum class Kind { Star, Column, Embed, Aggregate } kind = Kind::Column;
    std::string name;  // column, or relation/FK-column for an embed
    std::string alias; // empty: the name
    std::string cast;  // empty: none
    std::string hint;  // embed only: after '!'
    bool inner = false;
    bool spread = false; // `...rel(cols)`: the embed's columns go into the parent object
    std::vector<SelectItem> children;
    JsonPath json; // column only

    // Aggregate only: count, sum, avg, max or min, and the cast of its result (`cast` is its input's).
    std::string aggregate, aggregate_cast;
};
using SelectList = std::vector<SelectItem>;

// Sl..Adj compare ranges; Fts..Wfts search text.
enum class Op {
    Eq,
    Neq,
    Gt,
    Gte,
    Lt,
    Lte,
    Like,
    Ilike,
    Match,
    Imatch,
    Is,
    In,
    IsDistinct,
    Cs,
    Cd,
    Ov,
    Sl,
    Sr,
    Nxl,
    Nxr,
    Adj,
    Fts,
    Plfts,
    Phfts,
    Wfts
};

// eq(any).{a,b}: the value is an array, compared with ANY or ALL of it.
enum class Quantifier { None, Any, All };

struct Filter {
    std::string column;
    Op op = Op::Eq;
    bool negated = false;
    std::string value;             // for all but In
    std::vector<std::string> list; // In
    Quantifier quantifier = Quantifier::None;
    std::string language; // full text: fts(english)
    JsonPath json;
};

struct LogicTree;
using LogicItem = std::variant<Filter, LogicTree>;
struct LogicTree {
    bool is_and = true;
    bool negated = false;
    std::vector<LogicItem> items;
};

struct OrderTerm {
    std::string relation; // order=cliente(nome): a to-one embed's column
    std::string column;
    JsonPath json;
    bool desc = false;
    std::optional<bool> nulls_first;
};

// Path of an embed ("itens" or "itens.pecas"); empty for the top-level resource.
using EmbedPath = std::vector<std::string>;

struct Query {
    SelectList select; // default: *
    bool select_given = false;
    std::vector<std::pair<EmbedPath, Filter>> filters;
    std::vector<std::pair<EmbedPath, LogicTree>> logic;
    std::vector<std::pair<EmbedPath, std::vector<OrderTerm>>> order;
    std::vector<std::pair<EmbedPath, long>> limit, offset;
    std::optional<std::vector<std::string>> columns;
    std::optional<std::vector<std::string>> on_conflict;
    bool strip_nulls = false; // Accept ...;nulls=stripped: to-many spreads leave nulls out of their arrays
    bool aggregates = false;  // allowed in select (KELVORA_DB_AGGREGATES); set by the handler
};

struct ParseError {
    std::string message;
    std::string details;
};

// Every parser returns a value or a ParseError (PGRST100 upstream).
template <class T> using Parsed = std::variant<T, ParseError>;

Parsed<SelectList> parse_select(std::string_view text);
Parsed<Filter> parse_filter(std::string column, std::string_view value);
Parsed<LogicTree> parse_logic(bool is_and, bool negated, std::string_view value);
Parsed<std::vector<OrderTerm>> parse_order(std::string_view text);
Parsed<std::vector<std::string>> parse_columns(std::string_view text);

// The whole query string (already split and percent-decoded).
Parsed<Query> parse_query(const std::vector<std::pair<std::string, std::string>>& params);

std::string_view op_name(Op op);

} // namespace kelvora::rest
