#include "protocol/control_inventory.h"

#include <algorithm>
#include <cstdio>

namespace tarvo::protocol {
namespace {

using namespace style;

ControlDefinition Edit(ControlId id, int limit, unsigned editStyle = 0) {
  return {id, ControlKind::kEdit, limit, editStyle, {}, -1};
}
ControlDefinition Box(ControlId id) {
  return {id, ControlKind::kCheckbox, 0, 0, {}, -1};
}
ControlDefinition List(ControlId id, std::vector<std::string> rows, int initial) {
  rows.insert(rows.begin(), " ");
  return {id, ControlKind::kList, 0, 0, std::move(rows), initial};
}

// Rows formed from a printf pattern, for `from` to `to` inclusive, either way.
std::vector<std::string> Numbered(const char* pattern, int from, int to) {
  std::vector<std::string> rows;
  const int step = from <= to ? 1 : -1;
  for (int v = from;; v += step) {
    char text[16];
    std::snprintf(text, sizeof text, pattern, v);
    rows.emplace_back(text);
    if (v == to) break;
  }
  return rows;
}

// Row r (1..256) stands for the threshold 128 - r dB.
std::vector<std::string> RssiRows() {
  auto rows = Numbered("%d dB", 127, 1);
  rows.emplace_back("0 dB");
  auto below = Numbered("-%d dB", 1, 128);
  rows.insert(rows.end(), below.begin(), below.end());
  return rows;
}

std::vector<ControlDefinition> BuildInventory() {
  std::vector<ControlDefinition> c{
      Box(600),
      Edit(1004, 25),
      Edit(1005, 25),
      Edit(1012, 3, kDigits),
      Edit(1013, 3, kDigits),
      Edit(1019, 2, kDigits),
      Edit(1023, 0, kReadOnly),
      Edit(1026, 0, kReadOnly),
      Box(1028),
      Edit(1101, 0, kDigits | kReadOnly),
      Box(1103),
      Edit(1107, 3, kDigits | kUpper),
      Edit(1112, 50, kScroll),
      Edit(1117, 50, kScroll),
      Edit(1121, 19, kScroll),
      Edit(1125, 19, kScroll),
      Edit(1129, 5, kDigits),
      Edit(1133, 30, kScroll),
      Edit(1137, 30, kScroll),
      Box(1200),
      Box(1203),
      Box(1206),
      Edit(1210, 3, kDigits | kUpper),
      Edit(1212, 16, kUpper),
      Edit(1217, 16, kUpper),
      Edit(1221, 32, kUpper),
      List(1232, {"EU863-870", "RU864-870"}, -1),
      Box(1300),
      Edit(1304, 60),
      Edit(1308, 60),
      Box(1400),
      Edit(1404, 0, kReadOnly),
      List(1533, RssiRows(), 0),
      Edit(1537, 12, kUpper),
      List(1538, {"---", "---", "---", "---", "Morrack Lintra"}, -1),
      Edit(1542, 2, kDigits),
      Edit(1544, 20, kUpper),
      Edit(1548, 1, kDigits),
      Box(1601),
      Edit(1603, 4, kUpper),
      Edit(1605, 4, kUpper),
      Edit(1607, 4, kUpper),
      Edit(1609, 4, kUpper),
      Box(1612),
      Box(1614),
      List(1616, Numbered("%dg", 1, 15), 0),
      Box(1620),
      List(1622, Numbered("%dm", 1, 5), 0),
      Edit(1703, 12, kUpper),
      List(1705,
           {"Honeywell (PGM2603 / BW Max XT2)", "Honeywell (BW Solo)", "Vuvir ()",
            "Honeywell (BW Icon)"},
           -1),
      Edit(1707, 2, kDigits),
      Edit(1711, 12, kUpper),
      List(1713, {"Token UWB"}, -1),
      Edit(1715, 1, kDigits),
      Box(1900),
  };
  for (ControlId tag = 1501; tag <= 1529; tag += 4) c.push_back(Edit(tag, 12, kUpper));
  for (ControlId flag = 2006; flag <= 2026; ++flag) c.push_back(Box(flag));
  for (ControlId flag = 2029; flag <= 2032; ++flag) c.push_back(Box(flag));
  std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return c;
}

}  // namespace

std::span<const ControlDefinition> ControlInventory() {
  static const std::vector<ControlDefinition> inventory = BuildInventory();
  return inventory;
}

const ControlDefinition* FindControl(ControlId id) {
  const auto all = ControlInventory();
  const auto it = std::lower_bound(
      all.begin(), all.end(), id, [](const ControlDefinition& c, ControlId v) { return c.id < v; });
  return it != all.end() && it->id == id ? &*it : nullptr;
}

}  // namespace tarvo::protocol
