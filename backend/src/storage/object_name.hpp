#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kelvora::storage {

// An object name as the database stores it: segments joined by '/', no empty, "." or ".." segment,
// no control characters, valid UTF-8, at most 1024 bytes. The bytes on disk are named by the
// object's id, never by this name, so a name can never reach outside the storage folder.
bool valid_object_name(std::string_view name);
bool valid_bucket_id(std::string_view id);

} // namespace kelvora::storage
