/*
 * Fills a form with random but acceptable values for a soak run, drawing everything from one
 * caller-owned generator. RandomizeControls walks the control inventory: each checkbox gets a coin
 * flip and each list gets a random row. It then gives every entry of kEdits a text made by Draw.
 * Draw turns an EditValue into either a decimal number in its range or a string of random length
 * over one alphabet after a fixed prefix. The draws happen in a fixed order, so the same seed and
 * inventory give the same form.
 */
#include "control_values.h"

#include <string>

#include "protocol/control_ids.h"
#include "protocol/control_inventory.h"

namespace tarvo::soak {
namespace {

namespace ctl = protocol::ctl;

// kDigits covers both plain numbers and digit strings; which of the two Draw makes depends on
// maxLength.
enum class Alphabet { kText, kHex, kDigits };

// What an edit takes: a decimal number in a range, or a text of a length
// range over an alphabet, after a fixed prefix.
struct EditValue {
  protocol::ControlId id;
  long min = 0;
  long max = 0;
  Alphabet alphabet = Alphabet::kDigits;  // number when kDigits and no lengths
  std::size_t minLength = 0;
  std::size_t maxLength = 0;
  const char* prefix = "";
};

// Both lengths stay 0, which is what makes Draw pick a number between min and max rather than a
// digit string.
EditValue Number(protocol::ControlId id, long min, long max) {
  return {id, min, max};
}
EditValue Text(protocol::ControlId id, std::size_t minLength, std::size_t maxLength) {
  return {id, 0, 0, Alphabet::kText, minLength, maxLength};
}
// minLength equals maxLength, so every drawn value has exactly that many hex digits, e.g. 16 for
// the EUIs and 12 for the MAC-style fields.
EditValue Hex(protocol::ControlId id, std::size_t length) {
  return {id, 0, 0, Alphabet::kHex, length, length};
}

// The two button numbers have lengths set, so they are drawn as digit strings; the green one
// carries a "+", e.g. "+" then 3 to 14 digits such as "+4412345".
const EditValue kEdits[] = {
    {ctl::kGreenButtonNumber, 0, 0, Alphabet::kDigits, 3, 14, "+"},
    {ctl::kRedButtonNumber, 0, 0, Alphabet::kDigits, 3, 14},
    Number(ctl::kVoiceVolume, 0, 5),
    Number(ctl::kToneVolume, 0, 5),
    Number(ctl::kMicGain, 0, 5),
    Text(ctl::kApn, 0, 40),
    Number(ctl::kDataPeriod, 10, 180),
    Text(ctl::kMqttBroker, 1, 60),
    Text(ctl::kMqttUsername, 1, 30),
    Text(ctl::kMqttPassword, 1, 30),
    Number(ctl::kMqttPort, 0, 65535),
    Text(ctl::kMqttTopicSub, 1, 30),
    Text(ctl::kMqttTopicPub, 1, 30),
    Number(ctl::kLoraHopPeriod, 10, 180),
    Hex(ctl::kLoraDevEui, 16),
    Hex(ctl::kLoraAppEui, 16),
    Hex(ctl::kLoraAppKey, 32),
    Text(ctl::kWifiSsid, 1, 40),
    Text(ctl::kWifiPwd, 1, 40),
    Hex(ctl::kSizTag1, 12),
    Hex(ctl::kSizTag2, 12),
    Hex(ctl::kSizTag3, 12),
    Hex(ctl::kSizTag4, 12),
    Hex(ctl::kSizTag5, 12),
    Hex(ctl::kSizTag6, 12),
    Hex(ctl::kSizTag7, 12),
    Hex(ctl::kSizTag8, 12),
    Hex(ctl::kBraceletMac, 12),
    Number(ctl::kBraceletPeriod, 0, 60),
    Hex(ctl::kBleNamespace, 20),
    Number(ctl::kBleScanTime, 0, 8),
    Number(ctl::kImmobilityT1, 0, 7200),
    Number(ctl::kImmobilityT2, 0, 7200),
    Number(ctl::kImmobilityT3, 0, 7200),
    Number(ctl::kImmobilityT, 0, 600),
    Hex(ctl::kGasAnalyzerMac, 12),
    // A device not in use (0) is not shown when read back: always in use.
    Number(ctl::kGasAnalyzerPeriod, 1, 60),
    Hex(ctl::kTokenMac, 12),
    Number(ctl::kTokenOnOff, 1, 1),
};

// Lists whose rows the device does not all accept: the rows it does.
struct ListValue {
  protocol::ControlId id;
  int firstRow;
  int lastRow;
};
// Only the rows named here are drawn for these lists; for kBraceletType that is row 5 alone.
const ListValue kLists[] = {
    {ctl::kBraceletType, 5, 5},
};

std::string Draw(const EditValue& edit, std::mt19937& random) {
  // A 0 to 5 volume, for example, comes back as one of "0" to "5" with no padding.
  if (edit.alphabet == Alphabet::kDigits && edit.maxLength == 0) {
    return std::to_string(std::uniform_int_distribution<long>(edit.min, edit.max)(random));
  }
  static constexpr std::string_view kText =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-";
  static constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  static constexpr std::string_view kDecimal = "0123456789";
  const std::string_view alphabet = edit.alphabet == Alphabet::kText  ? kText
                                    : edit.alphabet == Alphabet::kHex ? kHexDigits
                                                                      : kDecimal;
  std::string text = edit.prefix;
  const auto length =
      std::uniform_int_distribution<std::size_t>(edit.minLength, edit.maxLength)(random);
  // pick spans the whole alphabet, so for hex every one of 0-9 and A-F is equally likely.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (std::size_t i = 0; i < length; ++i) text += alphabet[pick(random)];
  return text;
}

}  // namespace

void RandomizeControls(protocol::Form& form, std::mt19937& random) {
  for (const auto& control : protocol::ControlInventory()) {
    if (control.kind == protocol::ControlKind::kCheckbox) {
      form.SetChecked(control.id, std::bernoulli_distribution(0.5)(random));
    } else if (control.kind == protocol::ControlKind::kList) {
      // Row 0 is never chosen by default; the draw runs from row 1 to the last row.
      int first = 1;
      int last = static_cast<int>(control.rows.size()) - 1;
      // When a list appears in kLists, its range replaces the default; if it appeared twice, the
      // later entry would win.
      for (const auto& list : kLists) {
        if (list.id == control.id) {
          first = list.firstRow;
          last = list.lastRow;
        }
      }
      form.Select(control.id, std::uniform_int_distribution<int>(first, last)(random));
    }
  }
  // Edits are set after all checkboxes and lists, from the fixed kEdits order, which keeps a
  // seeded run repeatable.
  for (const auto& edit : kEdits) form.SetText(edit.id, Draw(edit, random));
}

}  // namespace tarvo::soak
