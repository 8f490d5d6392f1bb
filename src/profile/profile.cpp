/*
 * Groups the device's controls into the settings a profile holds, writes a form's values out as a
 * JSON profile, and reads a profile back into checked entries. ProfileSettings builds, once, a
 * table of settings keyed by the get operation, set operation and index their controls share.
 * MakeProfile walks each control's dotted key to place its value in nested objects and lists.
 * ParseProfile parses while watching for duplicate keys, checks format and version, then
 * ProfileReader matches each leaf key to a control and checks its value against the control's
 * kind, range, length and filter. CheckWrite runs a setting's set operation on a scratch copy of
 * the form over a port that was never opened, to learn whether the device would take the values.
 */
#include "profile/profile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "protocol/bulk_sequences.h"
#include "protocol/control_ids.h"
#include "protocol/device_text.h"
#include "protocol/input_filter.h"
#include "protocol/memory_form.h"

namespace tarvo::profile {
namespace {

using protocol::ControlDefinition;
using protocol::ControlKind;

// A key's place in the file: the names of the objects on the way, the last
// name, and the position in a list for a key such as "ble.siz_tags[3]".
struct KeyPath {
  std::vector<std::string> objects;
  std::string name;
  std::optional<std::size_t> position;
};

// Example: "ble.siz_tags[3]" gives objects {"ble"}, name "siz_tags" and position 3; "a.b.c" gives
// objects {"a", "b"}, name "c" and no position. from_chars stops at the ']' and leaves n at 0 when
// no digit follows the bracket.
KeyPath SplitKey(std::string_view key) {
  KeyPath path;
  for (std::size_t dot; (dot = key.find('.')) != std::string_view::npos;) {
    path.objects.emplace_back(key.substr(0, dot));
    key.remove_prefix(dot + 1);
  }
  const auto bracket = key.find('[');
  path.name = std::string(key.substr(0, bracket));
  if (bracket != std::string_view::npos) {
    std::size_t n = 0;
    std::from_chars(key.data() + bracket + 1, key.data() + key.size(), n);
    path.position = n;
  }
  return path;
}

// One setting per get, set and index that some control declares: pairs from the write-all sequence
// first, then the gets of the read-all sequence that have no paired set. Each setting collects
// every inventory control naming the same three, and a triple that matches no control is dropped.
std::vector<ProfileSetting> BuildSettings() {
  std::vector<ProfileSetting> settings;
  const auto add = [&settings](const protocol::OperationEntry* get,
                               const protocol::OperationEntry* set, int index) {
    ProfileSetting setting{get, set, index, {}};
    for (const auto& control : protocol::ControlInventory()) {
      const auto& ops = control.setting;
      // A read-only setting has no set entry, so it matches controls whose declared set name is
      // empty.
      if (ops.get == get->name && ops.set == (set ? set->name : "") && ops.index == index) {
        setting.controls.push_back(&control);
      }
    }
    if (!setting.controls.empty()) settings.push_back(std::move(setting));
  };
  for (const auto& call : protocol::WriteAllSequence()) {
    add(protocol::PairedGet(*call.entry), call.entry, call.index);
  }
  for (const auto& call : protocol::ReadAllSequence()) {
    if (protocol::PairedSets(*call.entry).empty()) add(call.entry, nullptr, call.index);
  }
  return settings;
}

bool IsNumberEdit(const ControlDefinition& control) {
  return control.kind == ControlKind::kEdit && control.value.number;
}

std::string Quoted(std::string_view text) {
  return Json(std::string(text)).dump();
}

// The texts a list takes as values, for a message.
std::string ListChoices(const ControlDefinition& list) {
  // Rows before firstRow are not offered. Example: ten rows with firstRow 1 leave nine choices,
  // more than six, so the text is one of the first quoted row "to" the last; a single choice is
  // shown quoted with no "one of".
  const auto first = static_cast<std::size_t>(list.value.firstRow);
  const std::size_t count = list.rows.size() - first;
  if (count > 6) {
    return "one of " + Quoted(list.rows[first]) + " to " + Quoted(list.rows.back());
  }
  std::string text = count == 1 ? "" : "one of ";
  for (std::size_t r = first; r < list.rows.size(); ++r) {
    if (r > first) text += ", ";
    text += Quoted(list.rows[r]);
  }
  return text;
}

// Text as typing it into the edit would leave it: letters in upper case
// where the edit turns them so, and each character offered to its input
// filter in turn.
std::string Typed(const ControlDefinition& edit, std::string_view text) {
  // A UTF-8 lead byte is grouped with the continuation bytes after it (top bits 10), so each
  // character reaches the filter whole. The filter runs over the whole text typed so far after
  // each character; CheckText refuses any text that comes out changed.
  std::string typed;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    typed.append(text.substr(i, end - i));
    typed = protocol::ApplyInputFilter(edit.filter, typed);
    i = end;
  }
  return typed;
}

// Only ASCII letters change; bytes of multi-byte UTF-8 characters are all 0x80 or above and stay
// as they are.
std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string FilterWords(const protocol::InputFilter& filter) {
  switch (filter.rule) {
    case protocol::FilterRule::kHexDigits:
      return "may hold only hexadecimal digits (0-9, A-F)";
    case protocol::FilterRule::kPhoneChars:
      return "may hold only digits and \"+\"";
    default:
      return "holds characters the field does not take";
  }
}

// The value as the device would take it, or why it would not.
struct Checked {
  std::optional<Json> value;
  std::string reason;
};

// An empty value marks a refusal; the reason is read only then.
Checked Refuse(std::string reason) {
  return {std::nullopt, std::move(reason)};
}

// null stands for an empty edit, as ProfileValue writes it and PlaceValue clears the edit for it.
// Example: 18446744073709551615 parses as unsigned above INT64_MAX, so it counts as huge and is
// refused without being converted.
Checked CheckNumber(const ControlDefinition& edit, const Json& value) {
  if (value.is_null()) return {value, {}};
  if (!value.is_number_integer()) return Refuse("expected a whole number or null");
  const protocol::Range range = edit.value.range;
  // A number beyond what int64 holds is beyond every range.
  const bool huge = value.is_number_unsigned() &&
                    value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX);
  const bool inRange = !huge && range.Holds(value.get<std::int64_t>());
  if (!inRange) {
    return Refuse(value.dump() + " is out of range: " + std::to_string(range.min) + " to " +
                  std::to_string(range.max));
  }
  return {value, {}};
}

// The upper-casing comes first, so the stored value is the upper-case form. A read-only control or
// empty text is taken with no device rules applied; otherwise Latin-1, the input filter, the exact
// length and the maximum length are checked in that order and the first to fail gives the reason.
// Lengths count characters, not bytes.
Checked CheckText(const ControlDefinition& edit, const Json& value) {
  if (!value.is_string()) return Refuse("expected text");
  std::string text = value.get<std::string>();
  if (edit.style & protocol::style::kUpper) text = UpperCase(std::move(text));
  if (edit.setting.set.empty() || text.empty()) return {Json(text), {}};
  if (!protocol::ToDeviceText(text)) {
    return Refuse("holds characters the device cannot store (it takes Latin-1 only)");
  }
  if (Typed(edit, text) != text) return Refuse(FilterWords(edit.filter));
  const std::size_t chars = protocol::CharCount(text);
  const auto& rule = edit.value;
  if (rule.exactChars != 0 && chars != rule.exactChars) {
    return Refuse("must be " + std::to_string(rule.exactChars) + " characters long, not " +
                  std::to_string(chars));
  }
  if (chars > rule.maxChars) {
    return Refuse("is " + std::to_string(chars) + " characters long; the device takes " +
                  std::to_string(rule.maxChars) + " at most");
  }
  return {Json(text), {}};
}

// The search starts at row 1, so row 0 is never matched by its text. A row found before firstRow
// is a real row the device does not take, and gets its own message: with firstRow 2, the text of
// row 1 is refused with the list of choices.
Checked CheckListRow(const ControlDefinition& list, const Json& value) {
  if (value.is_null()) return {value, {}};
  if (!value.is_string()) return Refuse("expected " + ListChoices(list) + ", or null");
  const std::string text = value.get<std::string>();
  const auto row = std::find(list.rows.begin() + 1, list.rows.end(), text);
  if (row == list.rows.end()) return Refuse(Quoted(text) + " is not " + ListChoices(list));
  if (row - list.rows.begin() < list.value.firstRow) {
    return Refuse("the device takes " + ListChoices(list) + ", not " + Quoted(text));
  }
  return {value, {}};
}

// The closing refusal is reached only for a kind outside the three cases of the switch.
Checked CheckValue(const ControlDefinition& control, const Json& value) {
  switch (control.kind) {
    case ControlKind::kCheckbox:
      if (!value.is_boolean()) return Refuse("expected true or false");
      return {value, {}};
    case ControlKind::kList:
      return CheckListRow(control, value);
    case ControlKind::kEdit:
      return IsNumberEdit(control) ? CheckNumber(control, value) : CheckText(control, value);
  }
  return Refuse("unknown kind of control");
}

// Moves a control's value between forms by its kind, so CheckWrite's scratch form holds exactly
// the setting's own controls.
void CopyControl(const protocol::Form& from, protocol::Form& to, const ControlDefinition& control) {
  switch (control.kind) {
    case ControlKind::kCheckbox:
      to.SetChecked(control.id, from.IsChecked(control.id));
      return;
    case ControlKind::kList:
      to.Select(control.id, from.Selection(control.id));
      return;
    case ControlKind::kEdit:
      to.SetText(control.id, from.Text(control.id));
      return;
  }
}

// The controls an operation reads, noted as it reads them; its log lines
// go nowhere.
class ReadRecorder : public protocol::Form {
 public:
  // Writes pass through unrecorded; only reads are noted, so the set ends with the controls whose
  // values the operation actually took.
  ReadRecorder(protocol::Form& inner, std::set<protocol::ControlId>& read)
      : inner_(inner), read_(read) {}
  std::string Text(protocol::ControlId id) const override {
    read_.insert(id);
    return inner_.Text(id);
  }
  void SetText(protocol::ControlId id, std::string_view text) override { inner_.SetText(id, text); }
  bool IsChecked(protocol::ControlId id) const override {
    read_.insert(id);
    return inner_.IsChecked(id);
  }
  void SetChecked(protocol::ControlId id, bool checked) override { inner_.SetChecked(id, checked); }
  int Selection(protocol::ControlId id) const override {
    read_.insert(id);
    return inner_.Selection(id);
  }
  bool Select(protocol::ControlId id, int row) override { return inner_.Select(id, row); }
  void AppendLog(std::string_view) override {}

 private:
  protocol::Form& inner_;
  std::set<protocol::ControlId>& read_;
};

// Whether some key of a profile begins with `prefix`.
bool KeysUnder(std::string_view prefix) {
  // Callers append "." or "[" to the prefix, so "ble." asks for a group and "ble[" for a list, and
  // a key such as "ble_x" matches neither. Only controls that belong to a setting count.
  return std::any_of(
      protocol::ControlInventory().begin(), protocol::ControlInventory().end(),
      [prefix](const ControlDefinition& c) { return SettingOf(c) && c.key.starts_with(prefix); });
}

// Walks a parsed profile, sending each matched value to out_.entries and each mismatch to
// out_.problems.
class ProfileReader {
 public:
  explicit ProfileReader(LoadedProfile& out) : out_(out) {}

  // format and version at the top level are skipped: CheckFormat has already checked them. A value
  // is descended into only when some known key lies below its path; any other value, even an
  // object or list, goes to Leaf, which then reports what kind of value was expected.
  void Object(const Json& object, const std::string& prefix) {
    for (const auto& [name, value] : object.items()) {
      const std::string path = prefix.empty() ? name : prefix + "." + name;
      if (prefix.empty() && (name == "format" || name == "version")) continue;
      if (value.is_object() && KeysUnder(path + ".")) {
        Object(value, path);
      } else if (value.is_array() && KeysUnder(path + "[")) {
        List(value, path);
      } else {
        Leaf(path, value);
      }
    }
  }

 private:
  void List(const Json& list, const std::string& path) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      // MakeProfile pads a list with null up to each position it fills, so a null item has no
      // control behind it.
      if (list[i].is_null()) continue;  // left out
      Leaf(path + "[" + std::to_string(i) + "]", list[i]);
    }
  }

  // A key that fails to match is told apart as a group, a list, a control with no setting, or no
  // control at all.
  void Leaf(const std::string& key, const Json& value) {
    const ControlDefinition* control = protocol::FindControlByKey(key);
    if (!control || !SettingOf(*control)) {
      if (KeysUnder(key + ".")) return Problem(key, "expected a group of settings");
      if (KeysUnder(key + "[")) return Problem(key, "expected a list");
      return Problem(key, control ? "stands for nothing in the device" : "unknown key");
    }
    Checked checked = CheckValue(*control, value);
    if (!checked.value) return Problem(key, checked.reason);
    out_.entries.push_back({control, std::move(*checked.value)});
  }

  void Problem(const std::string& key, std::string reason) {
    out_.problems.push_back({key, std::move(reason)});
  }

  LoadedProfile& out_;
};

// The version check comes first: a file of another format or version says
// nothing about its keys that could be trusted.
std::optional<ProfileProblem> CheckFormat(const Json& doc) {
  if (!doc.is_object()) return ProfileProblem{"", "not a profile: expected a JSON object"};
  if (!doc.contains("format") || doc["format"] != std::string(kProfileFormat)) {
    return ProfileProblem{"format", "expected " + Quoted(kProfileFormat)};
  }
  // The version is compared as a JSON value, so the string "1" does not match a numeric version 1.
  if (!doc.contains("version") || doc["version"] != kProfileVersion) {
    const std::string given = doc.contains("version") ? doc["version"].dump() : "none";
    return ProfileProblem{"version", "this program reads version " +
                                         std::to_string(kProfileVersion) + ", not " + given};
  }
  return std::nullopt;
}

// The same key twice in one object. A JSON reader keeps one of the two
// without a word, so a profile edited by hand would write a value its author
// may not have meant: the profile is refused instead. Fed the parser's events.
class DuplicateKeys {
 public:
  // Only objects are tracked; an array pushes nothing, so the keys of an object inside an array go
  // to that object's own entry. Returning true keeps every parsed value.
  bool Event(Json::parse_event_t event, const Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        open_.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!open_.empty()) open_.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!open_.empty() && parsed.is_string()) Take(parsed.get<std::string>());
        break;
      default:
        break;
    }
    return true;
  }

  const std::vector<ProfileProblem>& found() const { return found_; }

 private:
  struct Object {
    std::vector<std::string> keys;
    std::string current;  // the key whose value is being read
  };

  // Keys are found by a linear search of the object's list. The path joins the current key of each
  // enclosing object: {"ble": {"a": 1, "a": 2}} reports "ble.a".
  void Take(std::string key) {
    Object& object = open_.back();
    if (std::find(object.keys.begin(), object.keys.end(), key) != object.keys.end()) {
      std::string path;
      for (const Object& outer : open_) {
        if (&outer == &object) break;
        path += outer.current + ".";
      }
      found_.push_back({path + key, "appears more than once in its group"});
    }
    object.keys.push_back(key);
    object.current = std::move(key);
  }

  std::vector<Object> open_;
  std::vector<ProfileProblem> found_;
};

}  // namespace

// Built on the first call; a function-local static is initialised once even with threads, and the
// span stays valid for the program's life.
std::span<const ProfileSetting> ProfileSettings() {
  static const std::vector<ProfileSetting> settings = BuildSettings();
  return settings;
}

// Matches by address, so `control` must be an element of the control inventory itself, not a copy.
const ProfileSetting* SettingOf(const ControlDefinition& control) {
  for (const auto& setting : ProfileSettings()) {
    if (std::find(setting.controls.begin(), setting.controls.end(), &control) !=
        setting.controls.end()) {
      return &setting;
    }
  }
  return nullptr;
}

// Example: a list at row 0 or outside its rows gives null; a number edit holding "" gives null,
// "42" gives 42, and "4x" stays the text "4x".
Json ProfileValue(const protocol::Form& form, const ControlDefinition& control) {
  switch (control.kind) {
    case ControlKind::kCheckbox:
      return form.IsChecked(control.id);
    case ControlKind::kList: {
      const int row = form.Selection(control.id);
      if (row <= 0 || row >= static_cast<int>(control.rows.size())) return nullptr;
      return control.rows[static_cast<std::size_t>(row)];
    }
    case ControlKind::kEdit:
      break;
  }
  const std::string text = form.Text(control.id);
  if (!IsNumberEdit(control)) return text;
  if (text.empty()) return nullptr;
  std::int64_t number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // What a Get puts there is always a plain number; anything else stays text.
  if (ec != std::errc() || end != text.data() + text.size()) return text;
  return number;
}

// Expects a value that CheckValue accepted. null on a list selects row -1; a number is written
// into the edit as its decimal text.
void PlaceValue(protocol::Form& form, const ControlDefinition& control, const Json& value) {
  switch (control.kind) {
    case ControlKind::kCheckbox:
      form.SetChecked(control.id, value.get<bool>());
      return;
    case ControlKind::kList: {
      int row = -1;
      if (value.is_string()) {
        const auto it = std::find(control.rows.begin() + 1, control.rows.end(), value);
        row = static_cast<int>(it - control.rows.begin());
      }
      form.Select(control.id, row);
      return;
    }
    case ControlKind::kEdit:
      if (value.is_null()) {
        form.SetText(control.id, "");
      } else if (value.is_string()) {
        form.SetText(control.id, value.get<std::string>());
      } else {
        form.SetText(control.id, value.dump());
      }
      return;
  }
}

// Treats null and empty text alike, matching how ProfileValue reports an empty edit or unselected
// list.
bool IsNoValue(const Json& value) {
  return value.is_null() || (value.is_string() && value.get<std::string>().empty());
}

// A slot is filled from the cache only when its list has no row selected and the cached value text
// is "0". The loop stops at the first gas analyzer shown, so at most one fills the single set of
// gas-analyzer controls; the token is tried on its own.
void ShowAuxDevicesNotInUse(protocol::Form& form, const protocol::AuxDeviceCache& cache) {
  namespace ctl = protocol::ctl;
  const auto show = [&form](const protocol::AuxDeviceRecord& record, protocol::ControlId mac,
                            protocol::ControlId list, protocol::ControlId value) {
    if (form.Selection(list) > 0 || record.valueText != "0") return false;
    form.Select(list, static_cast<int>(record.row));
    form.SetText(mac, record.macText);
    form.SetText(value, record.valueText);
    return true;
  };
  for (const auto& record : cache.gasAnalyzers) {
    if (show(record, ctl::kGasAnalyzerMac, ctl::kGasAnalyzerType, ctl::kGasAnalyzerPeriod)) break;
  }
  show(cache.token, ctl::kTokenMac, ctl::kTokenType, ctl::kTokenOnOff);
}

// operator[] turns a null node into an object, so the groups on a key's way are made as they are
// first met. Example: "ble.siz_tags[2]" written first yields the list [null, null, value]; later
// positions fill in the nulls.
Json MakeProfile(const protocol::Form& form,
                 const std::vector<const ControlDefinition*>& controls) {
  Json profile = Json::object();
  profile["format"] = kProfileFormat;
  profile["version"] = kProfileVersion;
  for (const ControlDefinition* control : controls) {
    const KeyPath path = SplitKey(control->key);
    Json* node = &profile;
    for (const auto& name : path.objects) node = &(*node)[name];
    Json value = ProfileValue(form, *control);
    if (!path.position) {
      (*node)[path.name] = std::move(value);
      continue;
    }
    Json& list = (*node)[path.name];
    if (!list.is_array()) list = Json::array();
    while (list.size() <= *path.position) list.push_back(nullptr);
    list[*path.position] = std::move(value);
  }
  return profile;
}

// The stages run in order, JSON syntax, duplicate keys, format and version, then keys, and each
// returns as soon as it finds problems, so later stages report nothing for a file that failed an
// earlier one.
LoadedProfile ParseProfile(std::string_view text) {
  LoadedProfile loaded;
  Json doc;
  DuplicateKeys duplicates;
  try {
    doc = Json::parse(text.begin(), text.end(),
                      [&duplicates](int, Json::parse_event_t event, Json& parsed) {
                        return duplicates.Event(event, parsed);
                      });
  } catch (const Json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 2, ...": the
    // part after the tag is for people.
    std::string what = e.what();
    // Everything after the first "] " is kept; with no tag the whole message is.
    const auto tag = what.find("] ");
    loaded.problems.push_back(
        {"", "not JSON: " + what.substr(tag == std::string::npos ? 0 : tag + 2)});
    return loaded;
  }
  if (!duplicates.found().empty()) {
    loaded.problems = duplicates.found();
    return loaded;
  }
  if (auto problem = CheckFormat(doc)) {
    loaded.problems.push_back(std::move(*problem));
    return loaded;
  }
  // Entries are sorted by control id so their order does not depend on the order of keys in the
  // file.
  ProfileReader(loaded).Object(doc, "");
  std::sort(
      loaded.entries.begin(), loaded.entries.end(),
      [](const ProfileEntry& a, const ProfileEntry& b) { return a.control->id < b.control->id; });
  return loaded;
}

// A setting with no set operation always passes. A closed channel fails the first exchange, so
// kCmdSendingError means the operation took every value and got as far as sending; any other
// outcome means it stopped before that.
WriteCheck CheckWrite(const ProfileSetting& setting, const protocol::Form& form) {
  WriteCheck check;
  if (!setting.set) return check;
  // A copy of the setting's values in a form of its own, and a port that was
  // never opened: the operation checks its values as it always does, and an
  // exchange fails at once, before a byte could go anywhere.
  protocol::MemoryForm scratch;
  for (const ControlDefinition* control : setting.controls) CopyControl(form, scratch, *control);
  ReadRecorder recorder(scratch, check.sent);
  link::SerialChannel closed;
  link::DeviceLink link(closed);
  protocol::AuxDeviceCache cache;
  protocol::OperationContext ctx{link, recorder, cache};
  // A cut reported here stays the refusal when the run ends in the sending error; another outcome
  // replaces it.
  ctx.onReadCut = [&check, &setting](protocol::ControlId id, std::string_view taken) {
    const ControlDefinition* control = protocol::FindControl(id);
    check.refusal = std::string(setting.set->name) + " would send only the first " +
                    std::to_string(protocol::CharCount(taken)) + " characters of " +
                    std::string(control ? control->key : "a field");
  };
  const protocol::Outcome outcome = setting.set->run(ctx, setting.index);
  if (outcome != protocol::Outcome::kCmdSendingError) {
    check.refusal =
        std::string(setting.set->name) + " would end with \"" + OutcomeWords(outcome) + "\"";
  }
  return check;
}

// Trailing line breaks of the outcome's log line are stripped so the words fit inside a message.
std::string OutcomeWords(protocol::Outcome outcome) {
  std::string line(protocol::OutcomeLine(outcome));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// Compact, single-line output; invalid UTF-8 in a string is replaced rather than thrown on.
std::string ShowValue(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tarvo::profile
