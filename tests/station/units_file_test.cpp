// The station's files on their own: the units file read into rows and a
// pool, each mistake named with its line; firmware versions compared; a
// report whose last line was cut short by a kill.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "station/report_file.h"
#include "station/station_options.h"
#include "station/units_file.h"
#include "support/temp_folder.h"

namespace tarvo::station {
namespace {

// The header has six keys, and the text mixes CRLF line ends, a blank line and a quoted cell with
// a doubled quote. A row with an IMEI or a device id belongs to that unit; a row with neither goes
// to the pool.
TEST(UnitsFile, RowsByUnitAndAPoolWithTypedValues) {
  const auto units = ParseUnitsFile(
      "voice.imei,data.device_id,lora.dev_eui,data.period_s,data.server_ack,mqtt.password\r\n"
      "356938035640001,,70B3D57ED0000001,120,false,\"a,b\"\"c\"\r\n"
      ",TV0000002,70B3D57ED0000002,,,\r\n"
      "\n"
      ",,70B3D57ED00000A1,60,true,x\n");
  ASSERT_TRUE(units) << units.error();
  ASSERT_EQ(units->own.size(), 2u);
  ASSERT_EQ(units->pool.size(), 1u);
  // The first row is found by its IMEI even though the device id given does not match it.
  const UnitRow* first = RowOf(*units, "356938035640001", "TV0123456");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->line, 2u);
  // Typed keys come out as a number and a boolean, the IMEI column is not among the values, and
  // the quoted cell becomes a,b"c.
  EXPECT_EQ(first->values.dump(),
            R"({"lora.dev_eui":"70B3D57ED0000001","data.period_s":120,"data.server_ack":false,)"
            R"("mqtt.password":"a,b\"c"})");
  // The row is matched by device id TV0000002 although the IMEI is unknown.
  EXPECT_EQ(RowOf(*units, "356938035649999", "TV0000002"), &units->own[1]);
  // Of that row's cells only lora.dev_eui is filled.
  EXPECT_EQ(units->own[1].values.size(), 1u) << "an empty cell gives no value";
  EXPECT_EQ(RowOf(*units, "356938035649999", "TV9"), nullptr);
  // The pool row comes after the blank line and is kept in the same typed form.
  EXPECT_EQ(PoolText(units->pool[0]),
            R"({"lora.dev_eui":"70B3D57ED00000A1","data.period_s":60,"data.server_ack":true,)"
            R"("mqtt.password":"x"})");
}

// A leading UTF-8 byte order mark is dropped, and the header's semicolon makes it the separator,
// so a quoted semicolon stays inside its cell.
TEST(UnitsFile, ASpreadsheetsByteOrderMarkAndSemicolonsAreRead) {
  const auto units = ParseUnitsFile("\xEF\xBB\xBFvoice.imei;mqtt.password\r\n1;\"a;b\"\r\n");
  ASSERT_TRUE(units) << units.error();
  ASSERT_EQ(units->own.size(), 1u);
  EXPECT_EQ(units->own[0].values.dump(), R"({"mqtt.password":"a;b"})");
}

TEST(UnitsFile, NamesTheLineOfEachMistake) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "no header"},
      {"voice.imei,lora.nonsense\n", "line 1: lora.nonsense: unknown key"},
      {"voice.imsi\n", "line 1: voice.imsi: read-only, never written"},
      {"data.apn,data.apn\n", "line 1: data.apn: given twice"},
      {"voice.imei,data.period_s\n1,x\n", "line 2: data.period_s: want a whole number"},
      {"data.server_ack\nmaybe\n", "line 2: data.server_ack: want true or false"},
      {"voice.imei,data.apn\n1,a\n1,b\n", "line 3: IMEI 1 has a row already"},
      {"data.apn\na\nb\na\n",
       "line 4: repeats an earlier row: two units would get the same values"},
      {"voice.imei,data.apn\n1\n", "line 2: 1 cells, the header has 2"},
      {"data.apn\n\"open\n", "a quoted cell is not closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto units = ParseUnitsFile(c.text);
    ASSERT_FALSE(units);
    EXPECT_EQ(units.error(), c.error);
  }
}

TEST(FirmwareVersion, ComparedPartByPart) {
  struct Case {
    const char* have;
    const char* least;
    bool below;
  };
  // Missing parts count as zero, parts compare as numbers so 10 is above 9, and text around the
  // numbers does not stop a version from parsing.
  const Case cases[] = {{"4.3.7", "4.3.7", false},
                        {"4.3", "4.3.0", false},
                        {"4.10.0", "4.9.9", false},
                        {"SW 4.2.9-rc", "4.3", true},
                        {"3", "3.0.1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.have) + " vs " + c.least);
    const auto have = ParseFirmwareVersion(c.have);
    const auto least = ParseFirmwareVersion(c.least);
    ASSERT_TRUE(have && least);
    EXPECT_EQ(FirmwareBelow(*have, *least), c.below);
  }
  // With nothing valid after the text, the parse fails.
  EXPECT_FALSE(ParseFirmwareVersion("unknown."));
}

TEST(ReportFile, ALineCutShortByAKillIsNeverTakenForAUnit) {
  testing::TempFolder folder;
  const std::string path = (folder.root() / "report.jsonl").string();
  // What a killed run leaves: one whole line, then one cut mid-way.
  std::ofstream(path) << R"({"imei":"1","verdict":"done"})"
                      << "\n"
                      << R"({"imei":"2","verd)";
  // The file is opened while its last line has no newline, yet the line appended next must still
  // be read whole.
  auto report = ReportFile::Open(path);
  ASSERT_TRUE(report);
  ASSERT_TRUE((*report)->Append(R"({"imei":"3","verdict":"failed"})"
                                "\n"));
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto units = ReadReport(text);
  // Two units are read: the cut line is not taken as one, and the appended line is not merged into
  // it.
  ASSERT_EQ(units.size(), 2u) << text;
  EXPECT_EQ(units[0]["imei"], "1");
  EXPECT_EQ(units[1]["imei"], "3");
  // ReadReport takes a line only when it ends with its newline.
  EXPECT_EQ(ReadReport(R"({"imei":"4"})").size(), 0u) << "a last line without its newline";
}

}  // namespace
}  // namespace tarvo::station
