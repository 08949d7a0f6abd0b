#include "app/folder_page.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace kelvora::app {

std::optional<PageResource> folder_resource(const std::string& folder, std::string_view request_path) {
    if (request_path.empty() || request_path == "/") request_path = "/index.html";
    if (request_path.front() != '/') return std::nullopt;
    const auto name = request_path.substr(1);
    const bool plain =
        !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        });
    if (!plain) return std::nullopt;
    std::ifstream in(folder + "/" + std::string(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return PageResource{std::move(body), content_type_for(name)};
}

} // namespace kelvora::app
