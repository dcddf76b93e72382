// SPDX-License-Identifier: MIT
// Decimal numbers on the command line and in key scripts.
#pragma once

#include <charconv>
#include <string_view>

namespace host {

// True when s is decimal digits only (no sign, no space) whose value lies in [low, high]; any
// number of leading zeros.
inline bool parse_decimal(std::string_view s, long low, long high, long& out) {
    unsigned long long v = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || s.front() < '0' || s.front() > '9' || ec != std::errc{} || ptr != end)
        return false;
    if (v < static_cast<unsigned long long>(low) || v > static_cast<unsigned long long>(high))
        return false;
    out = static_cast<long>(v);
    return true;
}

} // namespace host
