// The control table against the tables that use it: every control a setting
// row or the log-flag word touches exists with the kind the operation
// expects, filters sit on edits, and every key names one control.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "protocol/control_ids.h"
#include "protocol/control_inventory.h"
#include "protocol/log_flags.h"
#include "protocol/memory_form.h"
#include "protocol/operation_registry.h"
#include "protocol/setting_row.h"

namespace tarvo::protocol {
namespace {

// Keys must be lower-case dotted paths with at least one dot segment and an optional one-digit
// index, so "ble.siz_tags[7]" passes and a bare "lora" does not. Both lookups must return the
// entry being iterated, so a second entry with the same id or key fails here.
TEST(ControlTable, EachControlIsDefinedOnceAndConsistently) {
  const std::regex keyPattern("[a-z_]+(\\.[a-z0-9_]+)+(\\[[0-9]\\])?");
  std::set<std::string_view> keys;
  // Starting at 0 makes the ascending check also require every id to be positive.
  ControlId previous = 0;
  for (const auto& c : ControlInventory()) {
    SCOPED_TRACE(c.id);
    EXPECT_GT(c.id, previous) << "ids ascend, each once";
    previous = c.id;
    EXPECT_TRUE(std::regex_match(std::string(c.key), keyPattern)) << c.key;
    EXPECT_TRUE(keys.insert(c.key).second) << "key twice: " << c.key;
    EXPECT_EQ(FindControlByKey(c.key), &c);
    EXPECT_EQ(FindControl(c.id), &c);

    const bool edit = c.kind == ControlKind::kEdit;
    const bool list = c.kind == ControlKind::kList;
    // Filters, typing limits and styles belong only to edits; captions go with checkboxes and rows
    // with lists, each rule in both directions.
    EXPECT_TRUE(edit || !c.filter.active()) << "a filter belongs on an edit";
    EXPECT_TRUE(edit || (c.typingLimit == 0 && c.style == 0));
    EXPECT_EQ(c.kind == ControlKind::kCheckbox, !c.caption.empty());
    EXPECT_EQ(list, !c.rows.empty());
    if (list) {
      EXPECT_EQ(c.rows[0], " ") << "row 0 means no value";
      // A list's initial selection is -1 for none or a valid row index, so with 3 rows it lies in
      // -1..2; every other kind must carry -1.
      EXPECT_GE(c.initialSelection, -1);
      EXPECT_LT(c.initialSelection, static_cast<int>(c.rows.size()));
    } else {
      EXPECT_EQ(c.initialSelection, -1);
    }
  }
  EXPECT_EQ(FindControl(1), nullptr);
  EXPECT_EQ(FindControlByKey("lora"), nullptr);
}

TEST(ControlTable, SettingRowsTouchControlsOfTheirShape) {
  for (const SettingRow& row : SettingTable()) {
    for (const Target& target : row.targets) {
      SCOPED_TRACE(std::string(target.words));
      const ControlDefinition* control = FindControl(target.control);
      ASSERT_NE(control, nullptr);
      // A flag row writes a checkbox and every other shape an edit.
      EXPECT_EQ(control->kind,
                row.shape == Shape::kFlag ? ControlKind::kCheckbox : ControlKind::kEdit);
      // A number's edit stops typing exactly where the Set refuses it.
      if (row.shape == Shape::kNumber && control->filter.active()) {
        // A number edit with a filter must cap typing at the row's range maximum and use no other
        // rule.
        EXPECT_EQ(control->filter.rule, FilterRule::kAtMost);
        EXPECT_EQ(control->filter.max, row.range.max);
      }
    }
  }
}

TEST(ControlTable, TheLogWordCoversExactlyTheLogBoxes) {
  std::set<ControlId> boxes;
  for (const auto& flag : LogFlagBits()) {
    // Checked both ways: each flag bit's box is a "logs." checkbox, and the loop below requires
    // each "logs." control to have a bit.
    const ControlDefinition* box = FindControl(flag.box);
    ASSERT_NE(box, nullptr) << flag.box;
    EXPECT_EQ(box->kind, ControlKind::kCheckbox) << flag.box;
    EXPECT_TRUE(box->key.starts_with("logs.")) << box->key;
    boxes.insert(flag.box);
  }
  for (const auto& c : ControlInventory()) {
    if (c.key.starts_with("logs.")) {
      EXPECT_TRUE(boxes.contains(c.id)) << c.key << " has no bit";
    }
  }
}

// Each control names the operations that read and write it; the names are
// the registry's, a write reads back through its own read, and a setting row
// targets exactly the controls that name it.
TEST(ControlTable, ControlsNameTheOperationsOfTheirSetting) {
  for (const auto& c : ControlInventory()) {
    SCOPED_TRACE(c.key);
    if (c.setting.get.empty()) {
      EXPECT_EQ(c.id, ctl::kNoSignalVibro) << "only this box has no command";
      continue;
    }
    const OperationEntry* get = FindOperation(c.setting.get);
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->kind, OperationKind::kRead);
    // A control has no Set exactly when its style has the read-only bit.
    EXPECT_EQ(c.setting.set.empty(), (c.style & style::kReadOnly) != 0);
    // Taking at least 1 means a Get with an indexCount of 0 allows only index 0 on its controls.
    const int indexes = std::max(get->indexCount, 1);
    EXPECT_LT(c.setting.index, indexes);
    if (c.setting.set.empty()) continue;
    const OperationEntry* set = FindOperation(c.setting.set);
    ASSERT_NE(set, nullptr);
    // The Set's paired Get must be the same registry entry as the control's own Get, so a write
    // can be read back.
    EXPECT_EQ(PairedGet(*set), get);
  }
  for (const SettingRow& row : SettingTable()) {
    for (std::size_t i = 0; i < row.targets.size(); ++i) {
      const ControlDefinition* control = FindControl(row.targets[i].control);
      ASSERT_NE(control, nullptr);
      SCOPED_TRACE(control->key);
      // Rows without a Get name skip this check. The Set name and index are always compared, and
      // the index is the target's position when the row is indexed and 0 otherwise.
      if (!row.getName.empty()) {
        EXPECT_EQ(control->setting.get, row.getName);
      }
      EXPECT_EQ(control->setting.set, row.setName);
      EXPECT_EQ(control->setting.index, row.indexed ? static_cast<int>(i) : 0);
    }
  }
}

TEST(ControlTable, TheMemoryFormReportsControlsItDoesNotHave) {
  MemoryForm form;
  // The three misuses are an unknown id, a checkbox call on an edit and a list call on a checkbox.
  // Each is recorded with its id and leaves the form's earlier text, and the expected messages fix
  // kApn at 1112 and kMasterFlag at 600.
  form.SetText(ctl::kApn, "net");
  form.SetText(4242, "lost");
  form.SetChecked(ctl::kApn, true);
  EXPECT_EQ(form.Selection(ctl::kMasterFlag), -1);
  EXPECT_EQ(form.Text(ctl::kApn), "net") << "a wrong call changes nothing";
  EXPECT_EQ(form.misuses(),
            (std::vector<std::string>{"SetText 4242: no such control", "SetChecked 1112: an edit",
                                      "Selection 600: a checkbox"}));
}

}  // namespace
}  // namespace tarvo::protocol
