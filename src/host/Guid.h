#pragma once

// Interface identifiers. A TGUID is written as
// "{308DC058-773F-4EB7-A04E-6772C8A35D60}" and can be parsed at compile time,
// so every interface's identifier is a constant built from its text.

#include "platform/Export.h"

#include <QString>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace ovintra::host {

struct OV_EXPORT TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::array<std::uint8_t, 8> D4{};

    // Parses the braced text form (the braces may be left off; hex digits in
    // either case). Throws std::invalid_argument on anything else, which makes a
    // malformed constant a compile error.
    static constexpr TGUID Parse(std::string_view text);
    // The same for run-time text; empty on malformed text.
    static std::optional<TGUID> FromString(const QString& text);

    // Upper-case braced form.
    QString ToString() const;
    constexpr bool IsNull() const { return *this == TGUID{}; }

    friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
    friend constexpr std::strong_ordering operator<=>(const TGUID&, const TGUID&) = default;
};

namespace guid_detail {

constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("GUID: not a hexadecimal digit");
}

constexpr std::uint64_t HexField(std::string_view text, std::size_t pos, std::size_t digits) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) value = value * 16 + static_cast<std::uint64_t>(HexValue(text[pos + i]));
    return value;
}

}  // namespace guid_detail

constexpr TGUID TGUID::Parse(std::string_view text) {
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}') throw std::invalid_argument("GUID: unbalanced braces");
        text = text.substr(1, 36);
    }
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        throw std::invalid_argument("GUID: expected 8-4-4-4-12 hexadecimal digits");
    using guid_detail::HexField;
    TGUID g;
    g.D1 = static_cast<std::uint32_t>(HexField(text, 0, 8));
    g.D2 = static_cast<std::uint16_t>(HexField(text, 9, 4));
    g.D3 = static_cast<std::uint16_t>(HexField(text, 14, 4));
    g.D4[0] = static_cast<std::uint8_t>(HexField(text, 19, 2));
    g.D4[1] = static_cast<std::uint8_t>(HexField(text, 21, 2));
    for (std::size_t i = 0; i < 6; ++i) g.D4[2 + i] = static_cast<std::uint8_t>(HexField(text, 24 + 2 * i, 2));
    return g;
}

}  // namespace ovintra::host
