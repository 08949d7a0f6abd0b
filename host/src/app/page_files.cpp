#include "app/page_files.hpp"

#include <algorithm>
#include <array>
#include <brotli/decode.h>
#include <utility>

namespace kelvora::app {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kContentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".txt", "text/plain; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".webp", "image/webp"},
    {".ico", "image/x-icon"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".wasm", "application/wasm"},
}};

} // namespace

const PageFile* find_page_file(std::string_view path) {
    const auto files = page_files();
    const auto it = std::find_if(files.begin(), files.end(),
                                 [&](const PageFile& f) { return std::string_view(f.path) == path; });
    return it == files.end() ? nullptr : &*it;
}

const PageFile* find_favicon() {
    for (const auto& f : page_files()) {
        const std::string_view path = f.path;
        const auto name = path.substr(path.rfind('/') + 1);
        if (name.starts_with("favicon") && name.ends_with(".png")) return &f;
    }
    return nullptr;
}

std::optional<std::string> decompress(const PageFile& file) {
    std::string out(file.size, '\0');
    std::size_t decoded = file.size;
    const auto result = BrotliDecoderDecompress(file.compressed_size, file.compressed, &decoded,
                                                reinterpret_cast<std::uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != file.size) return std::nullopt;
    return out;
}

std::string_view content_type_for(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        std::string ext(name.substr(dot));
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
        for (const auto& [suffix, type] : kContentTypes)
            if (ext == suffix) return type;
    }
    return "application/octet-stream";
}

std::optional<PageResource> page_resource(std::string_view request_path) {
    if (request_path.empty() || request_path == "/") request_path = "/index.html";
    if (request_path.front() != '/') return std::nullopt;
    const auto* file = find_page_file(request_path.substr(1));
    if (file == nullptr) return std::nullopt;
    auto body = decompress(*file);
    if (!body) return std::nullopt;
    return PageResource{std::move(*body), content_type_for(file->path)};
}

} // namespace kelvora::app
