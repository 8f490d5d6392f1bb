#include "protocol/input_filter.h"

#include <array>
#include <cstdint>

#include "protocol/decimal.h"

namespace tarvo::protocol {
namespace {

enum class Rule { kPhoneChars, kHexDigits, kAtMost };

struct FilterEntry {
  ControlId id;
  Rule rule;
  std::int64_t max = 0;
};

constexpr std::array kFilters{
    FilterEntry{1004, Rule::kPhoneChars},   FilterEntry{1005, Rule::kPhoneChars},
    FilterEntry{1012, Rule::kAtMost, 5},    FilterEntry{1013, Rule::kAtMost, 5},
    FilterEntry{1019, Rule::kAtMost, 5},    FilterEntry{1107, Rule::kAtMost, 180},
    FilterEntry{1210, Rule::kAtMost, 180},  FilterEntry{1129, Rule::kAtMost, 65535},
    FilterEntry{1212, Rule::kHexDigits},    FilterEntry{1217, Rule::kHexDigits},
    FilterEntry{1221, Rule::kHexDigits},    FilterEntry{1501, Rule::kHexDigits},
    FilterEntry{1505, Rule::kHexDigits},    FilterEntry{1509, Rule::kHexDigits},
    FilterEntry{1513, Rule::kHexDigits},    FilterEntry{1517, Rule::kHexDigits},
    FilterEntry{1521, Rule::kHexDigits},    FilterEntry{1525, Rule::kHexDigits},
    FilterEntry{1529, Rule::kHexDigits},    FilterEntry{1537, Rule::kHexDigits},
    FilterEntry{1703, Rule::kHexDigits},    FilterEntry{1711, Rule::kHexDigits},
    FilterEntry{1544, Rule::kHexDigits},    FilterEntry{1542, Rule::kAtMost, 60},
    FilterEntry{1707, Rule::kAtMost, 60},   FilterEntry{1548, Rule::kAtMost, 8},
    FilterEntry{1603, Rule::kAtMost, 7200}, FilterEntry{1605, Rule::kAtMost, 7200},
    FilterEntry{1607, Rule::kAtMost, 7200}, FilterEntry{1609, Rule::kAtMost, 600},
    FilterEntry{1715, Rule::kAtMost, 1},
};

const FilterEntry* FindFilter(ControlId id) {
  for (const auto& f : kFilters) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Only the last character, or the value as a whole, is judged: a character
// in the middle or a sign is left to the Set operations' own checks.
bool Rejects(const FilterEntry& f, std::string_view text) {
  const char last = text.back();
  switch (f.rule) {
    case Rule::kPhoneChars:
      return !((last >= '0' && last <= '9') || last == '+');
    case Rule::kHexDigits:
      return !IsHex(last);
    case Rule::kAtMost:
      return ParseDecimal(text) > f.max;
  }
  return false;
}

// Drops the last UTF-8 character.
void DropLastChar(std::string& text) {
  std::size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
}

}  // namespace

bool HasInputFilter(ControlId id) {
  return FindFilter(id) != nullptr;
}

std::string ApplyInputFilter(ControlId id, std::string_view text) {
  std::string out(text);
  const FilterEntry* filter = FindFilter(id);
  if (!filter) return out;
  while (!out.empty() && Rejects(*filter, out)) DropLastChar(out);
  return out;
}

}  // namespace tarvo::protocol
