// The write plan as the window gets it: refusals come back as values naming
// their keys, and a plan keeps pointing into its own profile once returned.
#include "profile/write_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace tarvo::profile {
namespace {

LoadedProfile Read(const std::string& settings) {
  LoadedProfile loaded =
      ParseProfile(R"({"format": "tarvoconfig-profile", "version": 1, )" + settings + "}");
  EXPECT_TRUE(loaded.problems.empty());
  return loaded;
}

TEST(WritePlan, ARefusalComesBackNamingItsKeys) {
  const auto plan = PlanProfile(Read(R"("lora": {"hop": true, "hop_period_s": null})"));
  ASSERT_FALSE(plan);
  ASSERT_EQ(plan.error().size(), 1u);
  EXPECT_EQ(plan.error()[0].key, "");
  EXPECT_EQ(plan.error()[0].reason,
            "lora.hop_period_s: no value, and SetLoraHopData would end with \"error.\"");
}

TEST(WritePlan, APlanHoldsItsOwnEntriesAndWhatEachWriteSends) {
  const auto plan = PlanProfile(Read(R"("data": {"apn": "iot.example"}, "lora": {"band": null})"));
  ASSERT_TRUE(plan);
  ASSERT_EQ(plan->profile.entries.size(), 2u);
  ASSERT_EQ(plan->held.size(), 2u);
  for (const auto& h : plan->held) {
    ASSERT_EQ(h.entries.size(), 1u);
    // Into the returned plan's profile, not a copy that is gone.
    EXPECT_GE(h.entries[0], plan->profile.entries.data());
    EXPECT_LT(h.entries[0], plan->profile.entries.data() + plan->profile.entries.size());
  }
  const auto sends = [&plan](std::string_view key) {
    const auto* control = protocol::FindControlByKey(key);
    return std::any_of(plan->held.begin(), plan->held.end(),
                       [control](const HeldSetting& h) { return h.sent.contains(control->id); });
  };
  EXPECT_TRUE(sends("data.apn"));
  // A setting with nothing to give is left alone, not refused.
  EXPECT_FALSE(sends("lora.band"));
  ASSERT_EQ(plan->nothingToGive.size(), 1u);
  EXPECT_EQ(plan->nothingToGive[0]->key, "lora.band");
}

}  // namespace
}  // namespace tarvo::profile
