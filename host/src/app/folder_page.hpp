#pragma once

#include "app/page_files.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kelvora::app {

// Test builds only: a page served from the files directly inside `folder`. Names with anything but
// letters, digits, '.', '-' and '_' (or starting with '.') are 404s, so nothing outside is read.
std::optional<PageResource> folder_resource(const std::string& folder, std::string_view request_path);

} // namespace kelvora::app
