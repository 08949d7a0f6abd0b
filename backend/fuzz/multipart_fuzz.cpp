// libFuzzer target: upload bodies through the multipart parser and object names through the check.
#include "http/multipart.hpp"
#include "storage/object_name.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto parts = kelvora::http::parse_multipart("multipart/form-data; boundary=XyZ", input);
    if (parts)
        for (auto& p : *parts)
            if (p.data.data() < input.data() || p.data.data() + p.data.size() > input.data() + input.size())
                __builtin_trap();
    if (kelvora::storage::valid_object_name(input)) {
        if (input.find("/../") != std::string_view::npos || input.rfind("../", 0) == 0 ||
            input.find('\0') != std::string_view::npos)
            __builtin_trap();
    }
    return 0;
}
