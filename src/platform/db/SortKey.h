#pragma once

// Byte strings that compare (memcmp, shorter first on a common prefix) in the
// order the dataset sorts: text without case and with the Serbian Latin letters
// after their base letters (c < č < ć < d < đ < e, s < š, z < ž), numbers and
// dates by value, null first. A descending part is the complement of its bytes.
//
// Each part delimits itself (no part's bytes are a prefix of another value's), so
// no whole key is a prefix of another key of the same parts: keys padded with
// zero bytes to a common width still compare as the keys do.

#include <cstdint>
#include <string>
#include <string_view>

namespace ovintra::db::sortkey {

void AppendNull(std::string& key);
void AppendInt(std::string& key, std::int64_t value);
void AppendReal(std::string& key, double value);
// One byte a character for ASCII and the letters of Serbian Latin, so most keys
// decide within their first bytes; three bytes for any other character.
void AppendText(std::string& key, std::string_view utf8);
// Complements the bytes from `from` to the end (a descending part).
void Invert(std::string& key, std::size_t from);

// Collation weight of one character, never 0.
std::uint16_t Weight(char32_t ch);

}  // namespace ovintra::db::sortkey
