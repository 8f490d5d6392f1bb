/*
 * Parses the units CSV. It strips a UTF-8 byte order mark, picks ';' as the separator when the
 * header has semicolons and no commas, splits rows while honouring quotes, checks the header keys
 * against the control inventory, and converts each cell to the JSON type its control takes. Rows
 * with an IMEI or device ID become the units' own rows, which RowOf finds later. Rows with neither
 * identifier form the pool. Duplicate identifiers and repeated pool rows are refused, so no two
 * units get the same values.
 */
#include "station/units_file.h"

#include <charconv>
#include <set>

#include "protocol/control_inventory.h"

namespace tarvo::station {

using profile::Json;
using protocol::ControlDefinition;
using protocol::ControlKind;

// Inside quotes, a doubled quote is one literal quote and line ends stay in the cell, so a,"b""c"
// gives the cells a and b"c. A quote may also open partway through a cell.
sys::Result<std::vector<std::vector<std::string>>, std::string> SplitCsv(std::string_view text,
                                                                         char separator) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  // This tells a blank line, which gives an empty row, apart from a line that is just "" or ",",
  // which gives a row of empty cells.
  bool any = false;  // the row has begun
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        cell += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == separator) {
      row.push_back(std::move(cell));
      cell.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // CRLF counts as one line end, and a lone CR also ends a row.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // For the line "a," the separator pushes "a" and this push adds the trailing empty cell,
      // giving ["a", ""].
      if (any || !cell.empty()) row.push_back(std::move(cell));
      // Blank lines are kept as empty rows, so a row's index still follows the file's line count.
      rows.push_back(std::move(row));
      row.clear();
      cell.clear();
      any = false;
    } else {
      cell += c;
      any = true;
    }
  }
  if (quoted) return sys::Fail(std::string("a quoted cell is not closed"));
  // Keeps a last line that has no trailing newline.
  if (any || !cell.empty()) {
    row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

// A cell as the profile holds the control's value: a whole number for a
// number, true or false for a checkbox, text otherwise.
sys::Result<Json, std::string> CellValue(const ControlDefinition& control,
                                         const std::string& cell) {
  if (control.kind == ControlKind::kCheckbox) {
    // Only these exact lowercase words and digits are accepted; "True" or "yes" fails.
    if (cell == "true" || cell == "1") return Json(true);
    if (cell == "false" || cell == "0") return Json(false);
    return sys::Fail(std::string("want true or false"));
  }
  if (control.kind == ControlKind::kEdit && control.value.number) {
    std::int64_t number = 0;
    // The whole cell must be the number: "12a", " 12", "+12" and values beyond 64 bits all fail.
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), number);
    if (ec != std::errc() || end != cell.data() + cell.size()) {
      return sys::Fail(std::string("want a whole number"));
    }
    return Json(number);
  }
  return Json(cell);
}

const ControlDefinition* HeaderControl(const std::string& key, std::string& why) {
  const ControlDefinition* control = protocol::FindControlByKey(key);
  if (!control || !profile::SettingOf(*control)) {
    why = "unknown key";
    return nullptr;
  }
  // The identity keys are read-only but allowed, because they only pick which row a unit gets and
  // are never written.
  const bool identity = key == kImeiKey || key == kDeviceIdKey;
  if (!identity && profile::SettingOf(*control)->information()) {
    why = "read-only, never written";
    return nullptr;
  }
  return control;
}

}  // namespace

sys::Result<UnitsFile, std::string> ParseUnitsFile(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::string_view header = text.substr(0, text.find('\n'));
  // A header such as "a;b,c" contains a comma, so the file is split on commas.
  const bool semicolons =
      header.find(';') != std::string_view::npos && header.find(',') == std::string_view::npos;
  auto rows = SplitCsv(text, semicolons ? ';' : ',');
  if (!rows) return sys::Fail(rows.error());
  // Empty text gives no rows at all, so there is no header.
  if (rows->empty()) return sys::Fail(std::string("no header"));
  UnitsFile units;
  units.keys = rows->front();
  std::vector<const ControlDefinition*> controls;
  std::set<std::string> seen;
  for (const auto& key : units.keys) {
    std::string why;
    const ControlDefinition* control = HeaderControl(key, why);
    if (!control) return sys::Fail("line 1: " + key + ": " + why);
    if (!seen.insert(key).second) return sys::Fail("line 1: " + key + ": given twice");
    controls.push_back(control);
  }
  std::set<std::string> imeis, deviceIds, poolTexts;
  // r + 1 is the file line only while no quoted cell spans lines.
  for (std::size_t r = 1; r < rows->size(); ++r) {
    const auto& cells = (*rows)[r];
    const std::string where = "line " + std::to_string(r + 1) + ": ";
    // A blank line gives an empty row, which is skipped; it is neither a unit row nor a pool row.
    if (cells.empty()) continue;  // a blank line
    if (cells.size() != units.keys.size()) {
      return sys::Fail(where + std::to_string(cells.size()) + " cells, the header has " +
                       std::to_string(units.keys.size()));
    }
    UnitRow row;
    row.line = r + 1;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const std::string& key = units.keys[c];
      if (key == kImeiKey) {
        row.imei = cells[c];
      } else if (key == kDeviceIdKey) {
        row.deviceId = cells[c];
      } else if (!cells[c].empty()) {
        auto value = CellValue(*controls[c], cells[c]);
        if (!value) return sys::Fail(where + key + ": " + value.error());
        row.values[key] = std::move(*value);
      }
    }
    if (!row.imei.empty() && !imeis.insert(row.imei).second) {
      return sys::Fail(where + "IMEI " + row.imei + " has a row already");
    }
    if (!row.deviceId.empty() && !deviceIds.insert(row.deviceId).second) {
      return sys::Fail(where + "device ID " + row.deviceId + " has a row already");
    }
    if (row.imei.empty() && row.deviceId.empty()) {
      // Pool rows are compared by their compact values text, so two identical rows, or two rows
      // whose cells are all empty, are refused.
      if (!poolTexts.insert(PoolText(row)).second) {
        return sys::Fail(where + "repeats an earlier row: two units would get the same values");
      }
      units.pool.push_back(std::move(row));
    } else {
      units.own.push_back(std::move(row));
    }
  }
  return units;
}

// IMEI matches are searched first across all rows, so an IMEI match wins over another row that
// matches only the device ID.
const UnitRow* RowOf(const UnitsFile& units, std::string_view imei, std::string_view deviceId) {
  if (!imei.empty()) {
    for (const auto& row : units.own) {
      if (row.imei == imei) return &row;
    }
  }
  if (!deviceId.empty()) {
    for (const auto& row : units.own) {
      if (row.deviceId == deviceId) return &row;
    }
  }
  return nullptr;
}

std::string PoolText(const UnitRow& row) {
  // Compact, with replacement for invalid UTF-8; ParseUnitsFile compares pool rows by this text.
  return row.values.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tarvo::station
