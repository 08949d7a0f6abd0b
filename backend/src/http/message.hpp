#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvora::http {

// One decoded request, as every handler sees it: no socket, no library types.
struct Request {
    std::string method;                                     // upper case
    std::string path;                                       // percent-decoded
    std::string raw_path;                                   // as sent, before decoding
    std::vector<std::pair<std::string, std::string>> query; // decoded, in order, keys may repeat
    std::map<std::string, std::string> headers;             // lower-case names
    std::string body;
    std::string peer; // remote address, for rate limits

    const std::string* header(const std::string& lower_name) const {
        auto it = headers.find(lower_name);
        return it == headers.end() ? nullptr : &it->second;
    }
    std::optional<std::string> param(const std::string& key) const {
        for (auto& [k, v] : query)
            if (k == key) return v;
        return std::nullopt;
    }
};

struct Response {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    Response& set(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    static Response json(int status, std::string body) {
        Response r;
        r.status = status;
        r.body = std::move(body);
        r.set("Content-Type", "application/json; charset=utf-8");
        return r;
    }
    static Response empty(int status) {
        Response r;
        r.status = status;
        return r;
    }
};

} // namespace kelvora::http
