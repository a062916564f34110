// libFuzzer target for IsWildcmp with well-formed argument arrays.  The input is
// split at its first NUL into value and pattern; each lives in an allocation of
// its exact size, and every output slot gets room for an integer or a capture of
// the whole value, so any read or write past them is caught by the sanitizers.
#include "plugin_abi.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <vector>

extern "C" int32_t IsWildcmp(void **args);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const uint8_t *split = (const uint8_t *)memchr(data, 0, size);
    const size_t value_len = split ? (size_t)(split - data) : size;
    const uint8_t *pattern_start = split ? split + 1 : data + size;
    const size_t pattern_len =
        strnlen((const char *)pattern_start, (size_t)(data + size - pattern_start));

    std::unique_ptr<char[]> value(new char[value_len + 1]);
    memcpy(value.get(), data, value_len);
    value[value_len] = 0;
    std::unique_ptr<char[]> pattern(new char[pattern_len + 1]);
    memcpy(pattern.get(), pattern_start, pattern_len);
    pattern[pattern_len] = 0;

    // Every output specifier starts with its own '%', so this many slots suffice.
    const size_t outputs = (size_t)std::count(pattern.get(), pattern.get() + pattern_len, '%');
    const size_t slot_size = std::max(sizeof(int32_t), value_len + 1);
    std::vector<std::unique_ptr<char[]>> storage;
    std::vector<void *> args = {value.get(), pattern.get()};
    for (size_t i = 0; i < outputs; ++i) {
        storage.emplace_back(new char[slot_size]);
        args.push_back(storage.back().get());
    }

    const int32_t result = IsWildcmp(args.data());
    if (result != 0 && result != 1 && result != 2)
        abort();
    return 0;
}
