// wildcmp: IsWildcmp matches a text against a pattern with % specifiers and
// extracts fields from it into host-owned slots.  Text is bytes; Shift-JIS lead
// bytes pair with the byte after them and the full-width space counts as blank.
#include "plugin_abi.h"

#include <math.h>
#include <stdint.h>

PLUGIN_EXPORT int32_t PLUGIN_CALL IsWildcmp(void **args);

namespace {

enum { NO_MATCH = 0, MATCH = 1, BAD_SPECIFIER = 2 };

bool is_lead_byte(unsigned char c) {
    return (c >= 0x80 && c <= 0x9F) || c >= 0xE0;
}

// Spaces, tabs and the full-width space (0x81 0x40) of the value.
const unsigned char *skip_blanks(const unsigned char *v) {
    for (;;) {
        if (*v == ' ' || *v == '\t')
            v += 1;
        else if (v[0] == 0x81 && v[1] == 0x40)
            v += 2;
        else
            return v;
    }
}

unsigned char fold(unsigned char c, bool ignore_case) {
    return (ignore_case && c >= 'a' && c <= 'z') ? (unsigned char)(c - 'a' + 'A') : c;
}

// Compares one literal character of the pattern with the value; on a match moves
// both cursors past it.  A lead byte takes its trail byte along, compared exactly.
bool match_literal(const unsigned char *&v, const unsigned char *&p, bool ignore_case) {
    if (*v == 0 || fold(*v, ignore_case) != fold(*p, ignore_case))
        return false;
    if (is_lead_byte(*v)) {
        if (v[1] != p[1])
            return false;
        // A lead byte that ends its string has no trail byte: step over the lead
        // byte only, so neither cursor passes its terminating NUL.
        int step = v[1] ? 2 : 1;
        v += step;
        p += step;
        return true;
    }
    v += 1;
    p += 1;
    return true;
}

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Low 32 bits of a double already truncated toward zero.
int32_t low32(double t) {
    if (!isfinite(t))
        return 0;
    if (fabs(t) < 9.2e18)
        return (int32_t)(uint32_t)(uint64_t)(int64_t)t;
    double m = fmod(t, 4294967296.0);  // exact; keeps the sign of t
    if (m < 0)
        m += 4294967296.0;
    return (int32_t)(uint32_t)m;
}

// %d: optional '-', then decimal digits with 32-bit wrap-around.
bool read_int(const unsigned char *&v, int32_t *out) {
    if (!is_digit(*v) && *v != '-')
        return false;
    bool negative = false;
    if (*v == '-') {
        negative = true;
        ++v;
    }
    uint32_t n = 0;
    while (is_digit(*v))
        n = n * 10u + (uint32_t)(*v++ - '0');
    *out = (int32_t)(negative ? 0u - n : n);
    return true;
}

// %f: optional '-', digits and at most one '.'; stores the value x 100000,
// truncated toward zero.  The first fraction digit is weighted by the
// single-precision 0.1, each later one by the previous weight x 0.1 in double.
bool read_fixed(const unsigned char *&v, int32_t *out) {
    if (!is_digit(*v) && *v != '-' && *v != '.')
        return false;
    bool negative = false;
    if (*v == '-') {
        negative = true;
        ++v;
    }
    double acc = 0.0;
    double weight = (double)0.1f;
    bool in_fraction = false;
    for (;; ++v) {
        if (is_digit(*v)) {
            if (in_fraction) {
                acc += (*v - '0') * weight;
                weight *= 0.1;
            } else {
                acc = acc * 10.0 + (*v - '0');
            }
        } else if (*v == '.') {
            if (in_fraction)
                return false;
            in_fraction = true;
        } else {
            break;
        }
    }
    if (negative)
        acc = -acc;
    *out = low32(trunc(acc * 100000.0));
    return true;
}

}  // namespace

// args[0] value, args[1] pattern, args[2...] one output per %c %d %f %s.
// Returns 1 on a match, 0 on none, 2 on an unknown specifier.
int32_t PLUGIN_CALL IsWildcmp(void **args) {
    const unsigned char *v = (const unsigned char *)args[0];
    const unsigned char *p = (const unsigned char *)args[1];
    void **out = args + 2;
    bool ignore_case = true;

    for (;;) {
        v = skip_blanks(v);
        if (*p == 0)
            return *v == 0 ? MATCH : NO_MATCH;
        if (*p != '%') {
            if (!match_literal(v, p, ignore_case))
                return NO_MATCH;
            continue;
        }

        const unsigned char conv = p[1];
        if (conv == 0)
            return BAD_SPECIFIER;
        const unsigned char delim = p[2];  // raw byte after the specifier (NUL at the end)

        switch (conv) {
        case '%': {
            // The second '%' is the literal; match it in place.
            const unsigned char *lit = p + 1;
            if (!match_literal(v, lit, ignore_case))
                return NO_MATCH;
            p = lit;
            continue;
        }
        case 'A':
            ignore_case = false;
            break;
        case 'a':
            ignore_case = true;
            break;
        case '*':
            while (*v != delim) {
                if (*v == 0)
                    return NO_MATCH;
                ++v;
            }
            break;
        case 'c': {
            int32_t *slot = (int32_t *)*out++;
            if (*v == 0)
                return NO_MATCH;
            *slot = (int32_t)(signed char)*v++;
            break;
        }
        case 'd': {
            int32_t *slot = (int32_t *)*out++;
            if (!read_int(v, slot))
                return NO_MATCH;
            break;
        }
        case 'f': {
            int32_t *slot = (int32_t *)*out++;
            if (!read_fixed(v, slot))
                return NO_MATCH;
            break;
        }
        case 's': {
            unsigned char *buf = (unsigned char *)*out++;
            while (*v != delim) {
                if (*v == 0)
                    return NO_MATCH;  // bytes copied so far stay, without a NUL
                *buf++ = *v++;
            }
            *buf = 0;
            break;
        }
        default:
            return BAD_SPECIFIER;
        }
        p += 2;
    }
}

namespace {
const PluginRecord function_table[] = {
    {"IsWildcmp", IsWildcmp},
    {nullptr, nullptr},
};
}

PLUGIN_EXPORT const PluginRecord *PLUGIN_CALL InquireFunction(void) {
    return function_table;
}
