#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace kelvora::auth {

// User metadata (sign-up `data`, PUT /user `data`) is copied into every access token, which travels
// in a header on each request: 16 KiB of it is plenty for names and preferences.
constexpr size_t kMaxUserMetadataBytes = 16 * 1024;

inline size_t metadata_size(const nlohmann::json& data) {
    return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size();
}

inline bool metadata_fits(const nlohmann::json& data) {
    return metadata_size(data) <= kMaxUserMetadataBytes;
}

// The JWT library's JSON refuses integers above 2^63-1 and NUL characters, so a token could not be
// signed with them. Walked without recursion: rows read back may nest deeper than requests can.
inline bool token_can_carry(const nlohmann::json& data) {
    std::vector<const nlohmann::json*> todo{&data};
    auto has_nul = [](const std::string& s) { return s.find('\0') != std::string::npos; };
    while (!todo.empty()) {
        const nlohmann::json& j = *todo.back();
        todo.pop_back();
        if (j.is_number_unsigned() &&
            j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return false;
        if (j.is_string() && has_nul(j.get_ref<const std::string&>())) return false;
        for (auto it = j.begin(); j.is_structured() && it != j.end(); ++it) {
            if (j.is_object() && has_nul(it.key())) return false;
            todo.push_back(&*it);
        }
    }
    return true;
}

// What goes into a token: a row stored before the cap existed may be larger, or hold what a token
// cannot; the token then carries none, and the user object of the answer still has all of it.
inline nlohmann::json metadata_for_token(const nlohmann::json& user_metadata) {
    return metadata_fits(user_metadata) && token_can_carry(user_metadata) ? user_metadata
                                                                          : nlohmann::json::object();
}

} // namespace kelvora::auth
