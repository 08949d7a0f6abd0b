#pragma once
#include "api/error.hpp"

#include <string>
#include <string_view>
#include <variant>

// What a REST answer may be, from the Accept header, as PostgREST chooses it.
namespace kelvora::rest {

struct Media {
    bool object = false;      // application/vnd.pgrst.object+json: exactly one row, as an object
    bool csv = false;         // text/csv
    bool strip_nulls = false; // ;nulls=stripped on the pgrst array/object types
};

// The first acceptable type of the list (q-values are not weighed); 406 PGRST107 when none is.
std::variant<Media, api::ApiError> choose_media(std::string_view accept);

// A JSON array of flat objects as CSV: a header of the first row's keys, then a line a row; nulls are
// empty fields; text with commas, quotes or line breaks is quoted; nested values are their JSON text.
std::string csv_of(const std::string& json_rows);

// The JSON text without object members whose value is null (at every level).
std::string without_nulls(const std::string& json_text);

} // namespace kelvora::rest
