#include "rest/prefer.hpp"

namespace kelvora::rest {

Preferences parse_prefer(const std::string& header) {
    Preferences p;
    size_t start = 0;
    while (start < header.size()) {
        auto comma = header.find(',', start);
        std::string item =
            header.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? header.size() : comma + 1;
        while (!item.empty() && item.front() == ' ')
            item.erase(0, 1);
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
        bool known = true;
        if (item == "return=minimal")
            p.ret = Preferences::Return::Minimal;
        else if (item == "return=representation")
            p.ret = Preferences::Return::Representation;
        else if (item == "return=headers-only")
            p.ret = Preferences::Return::HeadersOnly;
        else if (item == "count=exact" || item == "count=planned" || item == "count=estimated")
            p.count_exact = true;
        else if (item == "missing=default")
            p.missing_default = true;
        else if (item == "resolution=merge-duplicates")
            p.resolution = Preferences::Resolution::Merge;
        else if (item == "resolution=ignore-duplicates")
            p.resolution = Preferences::Resolution::Ignore;
        else
            known = false;
        if (known) p.applied += (p.applied.empty() ? "" : ", ") + item;
    }
    return p;
}

} // namespace kelvora::rest
