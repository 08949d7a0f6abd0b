#include "http/multipart.hpp"

#include <cctype>

namespace kelvora::http {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A parameter of a header value: `name="value"` or `name=value`.
std::optional<std::string> header_param(std::string_view value, std::string_view name) {
    size_t pos = 0;
    while ((pos = value.find(';', pos)) != std::string_view::npos) {
        ++pos;
        while (pos < value.size() && value[pos] == ' ')
            ++pos;
        auto eq = value.find('=', pos);
        if (eq == std::string_view::npos) return std::nullopt;
        if (lower(value.substr(pos, eq - pos)) != name) continue;
        size_t v = eq + 1;
        if (v < value.size() && value[v] == '"') {
            std::string out;
            for (++v; v < value.size() && value[v] != '"'; ++v) {
                if (value[v] == '\\' && v + 1 < value.size()) ++v;
                out.push_back(value[v]);
            }
            return out;
        }
        auto end = value.find(';', v);
        std::string out(value.substr(v, end == std::string_view::npos ? std::string_view::npos : end - v));
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return out;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<Part>> parse_multipart(std::string_view content_type, std::string_view body) {
    if (lower(content_type.substr(0, 19)) != "multipart/form-data") return std::nullopt;
    auto boundary = header_param(content_type, "boundary");
    if (!boundary || boundary->empty() || boundary->size() > 200) return std::nullopt;
    const std::string delim = "--" + *boundary;
    std::vector<Part> parts;
    size_t pos = body.find(delim);
    if (pos == std::string_view::npos) return std::nullopt;
    pos += delim.size();
    while (true) {
        if (body.substr(pos, 2) == "--") return parts; // closing delimiter
        if (body.substr(pos, 2) != "\r\n") return std::nullopt;
        pos += 2;
        auto head_end = body.find("\r\n\r\n", pos);
        if (head_end == std::string_view::npos) return std::nullopt;
        Part part;
        std::string_view head = body.substr(pos, head_end - pos);
        size_t line_start = 0;
        bool has_disposition = false;
        while (line_start <= head.size()) {
            auto nl = head.find("\r\n", line_start);
            std::string_view line = head.substr(
                line_start, nl == std::string_view::npos ? std::string_view::npos : nl - line_start);
            auto colon = line.find(':');
            if (colon != std::string_view::npos) {
                std::string key = lower(line.substr(0, colon));
                std::string_view value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ')
                    value.remove_prefix(1);
                if (key == "content-disposition") {
                    has_disposition = true;
                    part.name = header_param(value, "name").value_or("");
                    part.filename = header_param(value, "filename");
                } else if (key == "content-type") {
                    part.content_type = std::string(value);
                }
            }
            if (nl == std::string_view::npos) break;
            line_start = nl + 2;
        }
        if (!has_disposition) return std::nullopt;
        size_t data_start = head_end + 4;
        auto next = body.find("\r\n" + delim, data_start);
        if (next == std::string_view::npos) return std::nullopt;
        part.data = body.substr(data_start, next - data_start);
        parts.push_back(std::move(part));
        pos = next + 2 + delim.size();
    }
}

} // namespace kelvora::http
