// The form written out by id and by key: the same values under two names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/form_json.h"
#include "protocol/control_ids.h"
#include "protocol/control_inventory.h"
#include "protocol/memory_form.h"

namespace tarvo::cli {
namespace {

namespace ctl = protocol::ctl;

// Sets three controls, writes the form once by id and once by key, and parses both as JSON. A
// text, checkbox and selection come out as string, boolean and number, an unset control still
// appears as 0, and every inventory control's entry under its id equals its entry under its key.
TEST(FormJson, KeysAndIdsNameTheSameValues) {
  protocol::MemoryForm form;
  form.SetText(ctl::kLoraDevEui, "70B3D57ED0001234");
  form.SetChecked(ctl::kLogXnb, true);
  form.Select(ctl::kLoraBand, 2);
  const auto byId = nlohmann::json::parse(FormToJson(form));
  const auto byKey = nlohmann::json::parse(FormToJson(form, FormNames::kKeys));

  EXPECT_EQ(byId["1212"], "70B3D57ED0001234");
  EXPECT_EQ(byKey["lora.dev_eui"], "70B3D57ED0001234");
  EXPECT_EQ(byKey["logs.xnb"], true);
  EXPECT_EQ(byKey["lora.band"], 2);
  EXPECT_EQ(byKey["ble.siz_rssi"], 0);
  ASSERT_EQ(byId.size(), byKey.size());
  for (const auto& control : protocol::ControlInventory()) {
    EXPECT_EQ(byId[std::to_string(control.id)], byKey[std::string(control.key)]) << control.key;
  }
}

}  // namespace
}  // namespace tarvo::cli
