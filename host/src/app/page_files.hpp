#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvora::app {

// One file of the page's build, Brotli-compressed at build time (see tools/embed_page.cpp).
struct PageFile {
    const char* path; // relative to the page's root, '/' separated: "assets/index-1a2b.js"
    const unsigned char* compressed;
    std::size_t compressed_size;
    std::size_t size;
};

// The table compiled into the program (generated source).
std::span<const PageFile> page_files();

const PageFile* find_page_file(std::string_view path);

// The page's favicon ("favicon.png", or the build's hashed "assets/favicon-….png"), which is also the
// window's icon; null when the page has none.
const PageFile* find_favicon();

// Nothing when the stored bytes are damaged (size mismatch or bad stream).
std::optional<std::string> decompress(const PageFile& file);

// Content type by file extension; text types carry charset=utf-8.
std::string_view content_type_for(std::string_view path);

struct PageResource {
    std::string body;
    std::string_view content_type;
};

// A request path ("/", "/index.html", "/assets/x.js") to a decompressed file; nothing for a 404.
std::optional<PageResource> page_resource(std::string_view request_path);

} // namespace kelvora::app
