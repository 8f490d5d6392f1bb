// The page table against the other tables it names: the control table, the
// operation registry, and the page contents the window must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "protocol/control_inventory.h"
#include "protocol/operation_registry.h"
#include "ui/window_layout.h"

namespace tarvo::ui {
namespace {

// Both ends of each range are included, and the ids keep the order given. So {1200, 1214} yields
// 15 ids, and a range whose first id is above its last yields none. Because order is kept, the
// result serves both as a sorted set and as an exact listing.
std::vector<ControlId> Expand(std::initializer_list<IdRange> ranges) {
  std::vector<ControlId> ids;
  for (const IdRange& r : ranges) {
    for (ControlId id = r.first; id <= r.last; ++id) ids.push_back(id);
  }
  return ids;
}

// Members are sorted before comparing, since this test checks only membership; order is left to
// the next test. The LoRa page leaves out 1215 and 1224 to 1230.
TEST(PageTable, EachPageHoldsExactlyTheControlsOfItsIdRanges) {
  const std::vector<std::vector<ControlId>> expected{
      Expand({{600, 602}}),   Expand({{1002, 1030}}),
      Expand({{1100, 1139}}), Expand({{1200, 1214}, {1216, 1223}, {1231, 1234}}),
      Expand({{1300, 1310}}), Expand({{1400, 1405}}),
      Expand({{1500, 1550}}), Expand({{1600, 1624}}),
      Expand({{1700, 1716}}), Expand({{1900, 1902}}),
      Expand({{2000, 2032}}),
  };
  const std::vector<std::string_view> captions{
      "Общее", "Голос",           "Данные",         "LoRa", "WiFi",  "XNB",
      "BLE",   "Датчики(внутр.)", "Датчики(внеш.)", "GNSS", "Сервис"};
  // Checked first, so that indexing captions and expected below stays in range.
  ASSERT_EQ(Pages().size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Pages()[k].caption, captions[k]);
    std::vector<ControlId> members = PageMembers(Pages()[k]);
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, expected[k]);
  }
}

TEST(PageTable, PagesListTheirControlsInTheirOwnOrder) {
  struct Case {
    std::size_t page;
    std::vector<ControlId> listing;
  };
  // Indexes into Pages(). Page 8, for example, lists 1701 to 1716 and then 1700 last. Page 2 is
  // the one case in plain ascending order.
  const Case cases[] = {
      {1, Expand({{1002, 1002},
                  {1004, 1004},
                  {1006, 1007},
                  {1003, 1003},
                  {1005, 1005},
                  {1008, 1009},
                  {1010, 1010},
                  {1012, 1012},
                  {1014, 1015},
                  {1011, 1011},
                  {1013, 1013},
                  {1016, 1030}})},
      {7,
       Expand(
           {{1600, 1616}, {1618, 1618}, {1617, 1617}, {1619, 1622}, {1624, 1624}, {1623, 1623}})},
      {8, Expand({{1701, 1716}, {1700, 1700}})},
      {10, Expand({{2000, 2013}, {2029, 2032}, {2014, 2028}})},
      {2, Expand({{1100, 1139}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(PageMembers(Pages()[c.page]), c.listing);
  }
}

TEST(PageTable, EveryValueControlStandsOnExactlyOnePage) {
  // Multisets, so a control placed twice, or not at all, shows as a difference. Only each field's
  // input id is counted.
  std::multiset<ControlId> placed;
  for (const Page& page : Pages()) {
    for (const Section& section : page.sections) {
      for (const Row& row : section.rows) {
        for (const Field& field : row.fields) placed.insert(field.input);
      }
    }
  }
  std::multiset<ControlId> defined;
  for (const auto& control : protocol::ControlInventory()) defined.insert(control.id);
  EXPECT_EQ(placed, defined);
}

TEST(ButtonBindings, EveryPageButtonRunsARegisteredOperationOrNothing) {
  const std::vector<Button> buttons = PageButtons();
  // Each button must be found again by its id with the same operation and index, and no two may
  // share an id.
  EXPECT_EQ(buttons.size(), 99u);
  std::set<ControlId> unbound;
  std::set<ControlId> ids;
  for (const Button& button : buttons) {
    SCOPED_TRACE(button.id);
    const Button* found = FindPageButton(button.id);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->operation, button.operation);
    EXPECT_EQ(found->index, button.index);
    EXPECT_TRUE(ids.insert(button.id).second) << "two buttons share an id";
    // An empty operation marks a button that runs nothing.
    if (button.operation.empty()) {
      unbound.insert(button.id);
      continue;
    }
    const auto* entry = protocol::FindOperation(button.operation);
    ASSERT_NE(entry, nullptr) << button.operation;
    EXPECT_GE(button.index, 0);
    // An indexCount of 0 still allows index 0, because of max(1, 0); an indexCount of 3 allows 0
    // to 2.
    EXPECT_LT(button.index, std::max(1, entry->indexCount));
  }
  // The no-signal vibration setting has no command behind it.
  EXPECT_EQ(unbound, (std::set<ControlId>{1029, 1030}));
}

TEST(ButtonBindings, EveryOperationOfThePagesHasExactlyOneButton) {
  // Counts clicks per (operation, index) pair. Reading a pair no button uses inserts a 0, so a
  // missing button fails as a count of 0 rather than being skipped.
  std::map<std::pair<std::string_view, int>, int> clicks;
  for (const Button& button : PageButtons()) {
    if (!button.operation.empty()) ++clicks[{button.operation, button.index}];
  }
  for (const auto& entry : protocol::Operations()) {
    if (entry.name.starts_with("GetVersion")) continue;  // the about box asks for versions
    // Every index of every operation needs exactly one button, except the GetVersion operations.
    for (int index = 0; index < std::max(1, entry.indexCount); ++index) {
      EXPECT_EQ((clicks[{entry.name, index}]), 1) << entry.name << ":" << index;
    }
  }
}

}  // namespace
}  // namespace tarvo::ui
