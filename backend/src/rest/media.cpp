/*
 * Picks the response format from an Accept header and rewrites finished JSON text into CSV or
 * null-free JSON. The choice comes back as a set of flags, and the two converters work on text
 * alone, so no state is shared between them. Both parse with exceptions turned off, so malformed
 * JSON takes a fallback path instead of throwing.
 */
#include "rest/media.hpp"

#include <cctype>
#include <nlohmann/json.hpp>

namespace kelvora::rest {

using nlohmann::json;

namespace {

std::string trimmed_lower(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strings are taken raw and other values as JSON text, so the object {"a":1} contains quotes and
// comes out as "{""a"":1}".
std::string field(const json& v) {
    if (v.is_null()) return "";
    std::string text =
        v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void strip(json& j) {
    if (j.is_object()) {
        // Erasing invalidates the iterator, so the loop continues from the one erase returns and
        // advances by itself only when the member stays.
        for (auto it = j.begin(); it != j.end();)
            if (it->is_null())
                it = j.erase(it);
            else
                strip(*it++);
    } else if (j.is_array()) {
        // Null elements stay in arrays, which keeps the positions of the others; only objects
        // inside them lose members.
        for (auto& v : j)
            strip(v);
    }
}

} // namespace

std::variant<Media, api::ApiError> choose_media(std::string_view accept) {
    if (trimmed_lower(accept).empty()) return Media{};
    size_t start = 0;
    // The last range sets start to size + 1, which ends the loop: "text/csv" has 8 characters, so
    // start becomes 9.
    while (start <= accept.size()) {
        auto comma = accept.find(',', start);
        std::string_view range =
            accept.substr(start, comma == std::string_view::npos ? comma : comma - start);
        start = comma == std::string_view::npos ? accept.size() + 1 : comma + 1;
        auto semi = range.find(';');
        std::string type = trimmed_lower(range.substr(0, semi));
        bool stripped = false;
        // Without a semicolon p is npos and the loop is skipped; parameters other than
        // nulls=stripped are ignored.
        for (size_t p = semi; p != std::string_view::npos;) {
            auto next = range.find(';', p + 1);
            if (trimmed_lower(range.substr(p + 1, next == std::string_view::npos ? next : next - p - 1)) ==
                "nulls=stripped")
                stripped = true;
            p = next;
        }
        if (type == "application/json" || type == "application/*" || type == "*/*") return Media{};
        if (type == "application/vnd.pgrst.array+json" || type == "application/vnd.pgrst.array")
            return Media{false, false, stripped};
        if (type == "application/vnd.pgrst.object+json" || type == "application/vnd.pgrst.object")
            return Media{true, false, stripped};
        if (type == "text/csv") return Media{false, true, false};
    }
    return api::ApiError{406, "PGRST107", "None of these media types are available: " + std::string(accept)};
}

std::string csv_of(const std::string& json_rows) {
    auto rows = json::parse(json_rows, nullptr, false);
    if (!rows.is_array()) rows = json::array({rows});
    std::string out;
    // Unparseable input, wrapped as a single element above, also ends here with empty text and no
    // header.
    if (rows.empty() || !rows[0].is_object()) return out;
    std::vector<std::string> keys;
    for (auto& [k, v] : rows[0].items())
        keys.push_back(k);
    for (size_t i = 0; i < keys.size(); ++i)
        out += (i ? "," : "") + field(keys[i]);
    for (auto& row : rows) {
        out += "\n";
        // The first row's keys fix the columns: a key missing later gives an empty field, and an
        // extra one is dropped.
        for (size_t i = 0; i < keys.size(); ++i)
            out += (i ? "," : "") + field(row.is_object() && row.contains(keys[i]) ? row[keys[i]] : json());
    }
    return out;
}

std::string without_nulls(const std::string& json_text) {
    auto j = json::parse(json_text, nullptr, false);
    if (j.is_discarded()) return json_text;
    strip(j);
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace kelvora::rest
