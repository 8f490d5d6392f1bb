// The per-unit values of a provisioning run: a CSV file whose header names
// profile keys and whose rows each give one unit's values. A row with an IMEI
// (voice.imei) or a device ID (data.device_id) belongs to that unit; the rows
// without one form a pool, handed out one a unit by the history store.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "profile/profile_keys.h"
#include "sys/result.h"

namespace tarvo::station {

inline constexpr std::string_view kImeiKey = "voice.imei";
inline constexpr std::string_view kDeviceIdKey = "data.device_id";

struct UnitRow {
  std::size_t line = 0;  // in the file, from 1, the header being line 1
  std::string imei;      // empty: none given
  std::string deviceId;  // empty: none given
  // The values to write, by key, in the header's order; an empty cell gives
  // none (the base profile's value stands).
  profile::Json values = profile::Json::object();
};

struct UnitsFile {
  std::vector<std::string> keys;  // the header
  std::vector<UnitRow> own;       // rows that name their unit
  std::vector<UnitRow> pool;      // rows that do not, in file order
};

// Reads the file's text (a spreadsheet's byte order mark is passed over, and
// a header with semicolons and no comma, as spreadsheets write in locales
// whose decimal mark is a comma, separates by semicolons): a header of known, writable profile keys
// (plus the two identity keys), then a row per unit. Fails naming the line and the column of the
// first problem: an unknown key, a cell of the wrong type, a unit given twice, a pool row that
// repeats another (two units would get the same values).
sys::Result<UnitsFile, std::string> ParseUnitsFile(std::string_view text);

// The row that names the unit, by IMEI first, then device ID; nullptr when
// none does.
const UnitRow* RowOf(const UnitsFile& units, std::string_view imei, std::string_view deviceId);

// A pool row as the store keeps it: its values as compact JSON.
std::string PoolText(const UnitRow& row);

// Splits CSV text into rows of cells: `separator` between cells, double
// quotes with "" inside, LF or CRLF line ends. Fails on a quote left open.
sys::Result<std::vector<std::vector<std::string>>, std::string> SplitCsv(std::string_view text,
                                                                         char separator = ',');

}  // namespace tarvo::station
