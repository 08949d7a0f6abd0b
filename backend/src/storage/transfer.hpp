#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// What uploads and downloads take from and give to HTTP: no database, no files.
namespace kelvora::storage {

// The Cache-Control an upload may set: "max-age=<seconds>" (what supabase-js sends) or "no-cache".
// Anything else, and any value stored before this check, is served as "no-cache".
std::string cache_control_of(std::string_view asked);

// Types a browser would run or render as a document: served only as downloads, never inline.
bool active_content(std::string_view mime);

struct Upload {
    std::string_view data; // points into the body
    std::string mime;      // without control characters
    std::string cache_control;
};
enum class UploadError { Malformed, NoFile };

// An upload's bytes, type and cache setting: from a multipart form (supabase-js) or the raw body with
// its own headers. `content_type` and `cache_control` are the request's headers (nullptr: absent).
std::variant<Upload, UploadError> read_upload(const std::string* content_type,
                                              const std::string* cache_control, std::string_view body);

struct ByteRange {
    enum class Kind { Whole, Part, Unsatisfiable } kind = Kind::Whole;
    size_t from = 0, to = 0; // inclusive, for Part
};

// What a download of `size` bytes answers to its Range header (nullptr: absent): one range of
// "bytes=a-b", "bytes=a-" or the suffix "bytes=-n"; anything else is the whole object.
ByteRange byte_range(const std::string* range, size_t size);

} // namespace kelvora::storage
