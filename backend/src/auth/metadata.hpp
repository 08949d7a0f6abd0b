#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>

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

// What goes into a token: a row stored before the cap existed may be larger; the token then carries
// none, and the user object of the answer still has all of it.
inline nlohmann::json metadata_for_token(const nlohmann::json& user_metadata) {
    return metadata_fits(user_metadata) ? user_metadata : nlohmann::json::object();
}

} // namespace kelvora::auth
