// The profile format on its own: what a form becomes, what a file may hold,
// and that what it checks is what the write operations take.
#include <gtest/gtest.h>

#include "profile/profile_keys.h"
#include "profile/profile_reading.h"
#include "profile/profile_values.h"
#include "profile/write_check.h"
#include "protocol/control_ids.h"
#include "protocol/memory_form.h"

namespace tarvo::profile {
namespace {

using protocol::ControlDefinition;
using protocol::ControlKind;
using protocol::MemoryForm;
namespace ctl = protocol::ctl;

// The largest value the device takes for each control: digits fill texts,
// as every text field (hex, phone number or free) takes them.
Json LargestValue(const ControlDefinition& c) {
  switch (c.kind) {
    case ControlKind::kCheckbox:
      return true;
    case ControlKind::kList:
      // The last row of a list is taken as its largest value.
      return c.rows.back();
    case ControlKind::kEdit:
      break;
  }
  // A numeric edit takes the top of its range.
  if (c.value.number) return c.value.range.max;
  // A control with no setting set behind it gets this fixed 15-digit text, not one sized from
  // maxChars.
  if (c.setting.set.empty()) return "861234567890123";
  // Otherwise maxChars ones, which a hex, phone-number or free text field all accept; for example,
  // maxChars 31 gives thirty-one '1' characters.
  return std::string(c.value.maxChars, '1');
}

// A form holding LargestValue in every control a profile knows.
MemoryForm LargestForm() {
  MemoryForm form;
  for (const auto& c : protocol::ControlInventory()) {
    // Only controls that SettingOf maps to a profile setting are filled; all others keep the
    // form's defaults.
    if (SettingOf(c)) PlaceValue(form, c, LargestValue(c));
  }
  return form;
}

// A profile of one key: "ble.siz_tags[3]" is /ble/siz_tags/3.
std::string WithValue(std::string_view key, const Json& value) {
  std::string pointer = "/";
  // Each '.' or '[' starts a new pointer segment, each ']' is dropped, and every other character
  // is copied as it is.
  for (char ch : key) {
    if (ch == '.' || ch == '[') {
      pointer += '/';
    } else if (ch != ']') {
      pointer += ch;
    }
  }
  Json doc = {{"format", kProfileFormat}, {"version", kProfileVersion}};
  // Assigning through a JSON pointer creates the missing groups on the way. When the last segment
  // is a number, the library makes an array padded with nulls up to that index, so only that one
  // slot holds the value.
  doc[Json::json_pointer(pointer)] = value;
  return doc.dump();
}

TEST(Profile, AFormBecomesAProfileAndBackWithEveryValue) {
  MemoryForm form = LargestForm();
  // Moves the largest form into corner cases: a set EUI, list row 203 (written as "-75 dB" below),
  // an empty text, and -1 for a list with nothing selected, which becomes null.
  form.SetText(ctl::kLoraDevEui, "70B3D57ED0001234");
  form.Select(ctl::kSizRssi, 203);
  form.SetText(ctl::kApn, "");
  form.Select(ctl::kGasAnalyzerType, -1);
  // The predicate accepts every control, so the profile holds every setting the form has.
  const Json profile = MakeProfile(form, [](const ControlDefinition&) { return true; });
  EXPECT_EQ(profile["format"], "tarvoconfig-profile");
  EXPECT_EQ(profile["version"], 1);
  EXPECT_EQ(profile["lora"]["dev_eui"], "70B3D57ED0001234");
  EXPECT_EQ(profile["lora"]["band"], "RU864-870");
  EXPECT_EQ(profile["ble"]["siz_rssi"], "-75 dB");
  EXPECT_EQ(profile["ble"]["siz_tags"].size(), 8u);
  EXPECT_EQ(profile["sensors"]["immobility"]["t_s"], 600);
  EXPECT_EQ(profile["sensors"]["shock"]["threshold"], "15g");
  EXPECT_EQ(profile["data"]["apn"], "");
  EXPECT_EQ(profile["external"]["gas_analyzer"]["type"], nullptr);
  EXPECT_EQ(profile["logs"]["save_in_file"], true);
  EXPECT_FALSE(profile["voice"].contains("no_signal_vibro")) << "no command stands behind it";

  // Round trip: the pretty-printed profile must parse without problems, its entries are placed
  // into an empty form, and that form must give back the same JSON.
  const LoadedProfile loaded = ParseProfile(profile.dump(2));
  // gtest evaluates the streamed message only on failure, so problems[0] is read only when the
  // list is not empty.
  ASSERT_TRUE(loaded.problems.empty())
      << loaded.problems[0].key << ": " << loaded.problems[0].reason;
  MemoryForm again;
  for (const auto& entry : loaded.entries) PlaceValue(again, *entry.control, entry.value);
  EXPECT_EQ(MakeProfile(again, [](const ControlDefinition&) { return true; }), profile);
}

// The control table's limits are what the operations take: the largest value
// is sent as it stands; one past it is refused by the profile, and in the
// window the field's filter would change it or the operation refuse it or
// cut it short.
TEST(Profile, EachLimitIsWhereTheWriteOperationStops) {
  const MemoryForm largest = LargestForm();
  for (const auto& setting : ProfileSettings()) {
    // Information-only settings have nothing to write and are skipped.
    if (setting.information()) continue;
    SCOPED_TRACE(std::string(setting.set->name) + ":" + std::to_string(setting.index));
    // With every value at its largest, no setting may be refused, and every control of the setting
    // must be among those sent.
    const WriteCheck check = CheckWrite(setting, largest);
    EXPECT_EQ(check.refusal, std::nullopt);
    for (const ControlDefinition* c : setting.controls) {
      EXPECT_TRUE(check.sent.contains(c->id)) << c->key << " is sent with everything switched on";
    }
    for (const ControlDefinition* c : setting.controls) {
      SCOPED_TRACE(std::string(c->key));
      std::vector<Json> beyond;
      // Values just outside the table's limits. For a range of 10 to 180 these are 181 and 9. A
      // text gets one character too many, and a fixed length one too few. A list gets the row just
      // before its first allowed row.
      if (c->kind == ControlKind::kEdit && c->value.number) {
        beyond = {c->value.range.max + 1, c->value.range.min - 1};
      } else if (c->kind == ControlKind::kEdit) {
        beyond = {std::string(c->value.maxChars + 1, '1')};
        // A short value is tried only when exactChars is non-zero, that is, when the field has a
        // fixed length.
        if (c->value.exactChars) beyond.push_back(std::string(c->value.exactChars - 1, '1'));
      } else if (c->kind == ControlKind::kList && c->value.firstRow > 1) {
        beyond = {c->rows[static_cast<std::size_t>(c->value.firstRow - 1)]};
      }
      for (const Json& value : beyond) {
        SCOPED_TRACE(value.dump());
        const LoadedProfile loaded = ParseProfile(WithValue(c->key, value));
        // The parser must give exactly one problem, and it must name this key.
        ASSERT_EQ(loaded.problems.size(), 1u);
        EXPECT_EQ(loaded.problems[0].key, c->key);
        MemoryForm form = largest;
        PlaceValue(form, *c, value);
        // Placed straight into the form, the value must either be changed by the field, so the
        // form no longer gives it back, or be refused by the write check.
        EXPECT_TRUE(ProfileValue(form, *c) != value || CheckWrite(setting, form).refusal);
      }
    }
  }
}

TEST(Profile, EachProblemNamesItsKeyAndWhy) {
  struct Case {
    std::string text;
    std::string key;
    std::string reason;
  };
  // A valid format and version, left open so each case adds its own groups and the closing brace.
  const std::string head = R"({"format": "tarvoconfig-profile", "version": 1, )";
  // Each case holds one fault. An escaped character is judged after decoding, as U+00FC shows. A
  // repeated key is reported in the group where it repeats, at any depth, including at the top
  // level.
  const Case cases[] = {
      {"{\"format\": ", "", "not JSON: parse error at line 1, column 12"},
      {"[1]", "", "not a profile: expected a JSON object"},
      {R"({"version": 1})", "format", "expected \"tarvoconfig-profile\""},
      {R"({"format": "tarvoconfig-profile", "version": 2})", "version",
       "this program reads version 1, not 2"},
      {head + R"("lora": {"dev_euii": "70B3D57ED0001234"}})", "lora.dev_euii", "unknown key"},
      {head + R"("radio": {}})", "radio", "unknown key"},
      {head + R"("lora": 5})", "lora", "expected a group of settings"},
      {head + R"("ble": {"siz_tags": "A1B2C3D4E5F6"}})", "ble.siz_tags", "expected a list"},
      {head + R"("ble": {"siz_tags": [null, null, null, null, null, null, null, null, ""]}})",
       "ble.siz_tags[8]", "unknown key"},
      {head + R"("voice": {"no_signal_vibro": true}})", "voice.no_signal_vibro",
       "stands for nothing in the device"},
      {head + R"("lora": {"enabled": "yes"}})", "lora.enabled", "expected true or false"},
      {head + R"("data": {"period_s": "60"}})", "data.period_s", "expected a whole number or null"},
      {head + R"("data": {"period_s": 60.5}})", "data.period_s", "expected a whole number or null"},
      {head + R"("data": {"apn": 7}})", "data.apn", "expected text"},
      {head + R"("data": {"period_s": 181}})", "data.period_s", "181 is out of range: 10 to 180"},
      {head + R"("mqtt": {"port": 18446744073709551615}})", "mqtt.port",
       "18446744073709551615 is out of range: 0 to 65535"},
      {head + R"("mqtt": {"username": "abcdefghijklmnopqrstuvwxyz012345"}})", "mqtt.username",
       "is 32 characters long; the device takes 31 at most"},
      {head + R"("lora": {"dev_eui": "70B3D57ED000123"}})", "lora.dev_eui",
       "must be 16 characters long, not 15"},
      {head + R"("lora": {"dev_eui": "70B3D57ED000123G"}})", "lora.dev_eui",
       "may hold only hexadecimal digits (0-9, A-F)"},
      {head + R"("voice": {"button1_number": "+7 900 123"}})", "voice.button1_number",
       "may hold only digits and \"+\""},
      {head + R"("wifi": {"ssid": "Büro-Netz ✓"}})", "wifi.ssid",
       "holds characters the device cannot store (it takes Latin-1 only)"},
      {head + R"("data": {"apn": "inter\r\nnet"}})", "data.apn", "character U+000D is not allowed"},
      {head + R"("wifi": {"ssid": "B\u00fcro"}})", "wifi.ssid", "character U+00FC is not allowed"},
      {head + R"("mqtt": {"password": "a\u001b[2J"}})", "mqtt.password",
       "character U+001B is not allowed"},
      {head + R"("lora": {"band": "EU868"}})", "lora.band",
       "\"EU868\" is not one of \"EU863-870\", \"RU864-870\""},
      {head + R"("ble": {"siz_rssi": 75}})", "ble.siz_rssi",
       "expected one of \"127 dB\" to \"-128 dB\", or null"},
      {head + R"("ble": {"bracelet": {"type": "---"}}})", "ble.bracelet.type",
       "the device takes \"Morrack Lintra\", not \"---\""},
      {head + R"("data": {"apn": "internet", "period_s": 60, "apn": "other"}})", "data.apn",
       "appears more than once in its group"},
      {head + R"("ble": {"bracelet": {"type": null, "type": null}}})", "ble.bracelet.type",
       "appears more than once in its group"},
      {head + R"("lora": {}, "lora": {}})", "lora", "appears more than once in its group"},
  };
  // Reasons are matched by prefix, so detail added after them does not break the test. A file with
  // any problem gives no entries at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const LoadedProfile loaded = ParseProfile(c.text);
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_EQ(loaded.problems[0].key, c.key);
    EXPECT_TRUE(loaded.problems[0].reason.starts_with(c.reason)) << loaded.problems[0].reason;
    EXPECT_TRUE(loaded.entries.empty());
  }
}

// Files no one would write by hand, each refused with one problem rather
// than a crash, a stack overflow or minutes of work.
TEST(Profile, HostileFilesAreRefusedWithOneProblem) {
  const std::string head = R"({"format": "tarvoconfig-profile", "version": 1, )";
  // wide puts 100000 unknown keys ahead of apn in one group; alike repeats apn 100001 times in one
  // group.
  std::string wide = head + R"("data": {)";
  for (int i = 0; i < 100000; ++i) wide += "\"k" + std::to_string(i) + "\": 0, ";
  wide += R"("apn": ""}})";
  std::string alike = head + R"("data": {)";
  for (int i = 0; i < 100000; ++i) alike += R"("apn": "", )";
  alike += R"("apn": ""}})";
  struct Case {
    std::string text;
    std::string key;
    std::string reason;
  };
  // 1e309 is beyond double's range. Both 5000 nested brackets and 100000 unclosed ones stop at the
  // depth limit of 32. The million-character texts are reported by their length.
  const Case cases[] = {
      {head + R"("zz": 1e309})", "", "not JSON: number overflow parsing '1e309'"},
      {head + R"("zz": )" + std::string(5000, '[') + std::string(5000, ']') + "}", "",
       "not a profile: nested more than 32 levels deep"},
      {std::string(100000, '['), "", "not a profile: nested more than 32 levels deep"},
      {wide, "data", "holds more than"},
      {head + R"("data": {"apn": ")" + std::string(1000000, 'a') + "\"}}", "data.apn",
       "is 1000000 characters long; the device takes"},
      {head + R"("lora": {"dev_eui": ")" + std::string(1000000, 'G') + "\"}}", "lora.dev_eui",
       "must be 16 characters long, not 1000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    const LoadedProfile loaded = ParseProfile(c.text);
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_EQ(loaded.problems[0].key, c.key);
    EXPECT_TRUE(loaded.problems[0].reason.starts_with(c.reason)) << loaded.problems[0].reason;
    EXPECT_TRUE(loaded.entries.empty());
  }
  // The same key over and over: each repeat named, none of them costly.
  const LoadedProfile repeated = ParseProfile(alike);
  // 100001 occurrences of apn make 100000 repeats, each one its own problem.
  EXPECT_EQ(repeated.problems.size(), 100000u);
  EXPECT_EQ(repeated.problems.back().key, "data.apn");
}

TEST(Profile, ValuesAreTakenAsTheWindowWouldShowThem) {
  // The device's form of each value: lower-case hex comes out upper case, a null value stays null,
  // an information-only text is kept as given, and a null slot in a list gives no entry.
  const LoadedProfile loaded = ParseProfile(R"({
    "format": "tarvoconfig-profile", "version": 1,
    "lora": {"dev_eui": "70b3d57ed0001234", "band": null},
    "ble": {"siz_tags": [null, "a1b2c3d4e5f6"]},
    "voice": {"imei": "any text: information only"},
    "data": {"period_s": null, "apn": ""}
  })");
  ASSERT_TRUE(loaded.problems.empty());
  std::map<std::string, Json> values;
  for (const auto& entry : loaded.entries) values[std::string(entry.control->key)] = entry.value;
  // std::map compares by key, so this checks which entries came out and not their order; the next
  // check covers the order.
  EXPECT_EQ(values, (std::map<std::string, Json>{
                        {"voice.imei", "any text: information only"},
                        {"data.period_s", nullptr},
                        {"data.apn", ""},
                        {"lora.dev_eui", "70B3D57ED0001234"},
                        {"lora.band", nullptr},
                        {"ble.siz_tags[1]", "A1B2C3D4E5F6"},
                    }));
  // voice.imei comes first although lora and ble precede it in the file.
  EXPECT_EQ(loaded.entries.front().control->id, ctl::kImei) << "in the table's order";
}

}  // namespace
}  // namespace tarvo::profile
