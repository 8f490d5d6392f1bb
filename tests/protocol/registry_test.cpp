// The operation registry against itself and the bulk sequences: names, kinds,
// codes and Get/Set pairs agree, and each sequence runs every read (or every
// write) exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "protocol/bulk_sequences.h"
#include "protocol/operation_registry.h"

namespace tarvo::protocol {
namespace {

using Call = std::pair<std::string_view, int>;

std::vector<Call> Named(std::span<const OperationCall> calls) {
  std::vector<Call> named;
  for (const auto& call : calls) {
    EXPECT_NE(call.entry, nullptr) << "a sequence names an operation the registry lacks";
    if (call.entry) named.emplace_back(call.entry->name, call.index);
  }
  return named;
}

// The about box's query reads no setting of the window.
constexpr std::string_view kAboutBoxRead = "GetVersions";

// Every operation of `kind` on the window's settings with every index it
// takes, each once.
std::multiset<Call> AllCalls(OperationKind kind) {
  std::multiset<Call> calls;
  for (const auto& entry : Operations()) {
    if (entry.kind != kind || entry.name == kAboutBoxRead) continue;
    for (int i = 0; i < std::max(entry.indexCount, 1); ++i) calls.emplace(entry.name, i);
  }
  return calls;
}

TEST(Registry, NamesKindsCodesAndPairsAgree) {
  std::set<std::string_view> names;
  std::map<CommandCode, int> senders;
  std::set<std::string_view> readOnly;
  for (const auto& entry : Operations()) {
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_TRUE(names.insert(entry.name).second) << "registered twice";
    EXPECT_EQ(FindOperation(entry.name), &entry);
    ++senders[entry.code];
    const auto expected = entry.name.starts_with("Get")   ? OperationKind::kRead
                          : entry.name.starts_with("Set") ? OperationKind::kWrite
                                                          : OperationKind::kTest;
    EXPECT_EQ(entry.kind, expected);
    if (entry.kind == OperationKind::kWrite) {
      const OperationEntry* get = PairedGet(entry);
      ASSERT_NE(get, nullptr) << "a write nothing reads back";
      EXPECT_EQ(get->indexCount, entry.indexCount);
      const auto sets = PairedSets(*get);
      EXPECT_NE(std::find(sets.begin(), sets.end(), &entry), sets.end());
    } else {
      EXPECT_EQ(PairedGet(entry), nullptr);
    }
    if (entry.kind == OperationKind::kRead && PairedSets(entry).empty()) {
      readOnly.insert(entry.name);
    }
  }
  EXPECT_EQ(readOnly, (std::set<std::string_view>{"GetImei", "GetImsi", "GetDeviceId", "GetXnbId",
                                                  kAboutBoxRead}));
  // One code, one operation; only the two aux-device writes share theirs.
  for (const auto& [code, count] : senders) {
    EXPECT_EQ(count, code == cmd::kSetAuxDevice ? 2 : 1) << "code " << code;
  }
  EXPECT_EQ(PairedGet(*FindOperation("SetBleScanTime"))->name, "GetBlePeriod");
  EXPECT_EQ(PairedSets(*FindOperation("GetBleAuxData")).size(), 2u);
  for (const char* test : {"ToggleLed", "SwitchOnVoice", "SwitchOnVibro"}) {
    ASSERT_NE(FindOperation(test), nullptr) << test;
    EXPECT_EQ(FindOperation(test)->kind, OperationKind::kTest) << test;
  }
}

TEST(Registry, BulkSequencesRunEveryReadAndEveryWriteOnce) {
  const auto reads = Named(ReadAllSequence());
  const auto writes = Named(WriteAllSequence());
  // The device's own passes: 48 reads, 45 writes. A setting added to the
  // table lands here first; every other test takes the counts from the table.
  EXPECT_EQ(reads.size(), 48u);
  EXPECT_EQ(writes.size(), 45u);
  EXPECT_EQ(std::multiset<Call>(reads.begin(), reads.end()), AllCalls(OperationKind::kRead));
  EXPECT_EQ(std::multiset<Call>(writes.begin(), writes.end()), AllCalls(OperationKind::kWrite));

  // The writes follow the reads: each read's settings are written where they
  // were read, read-only values left out.
  std::vector<Call> followed;
  for (const auto& call : ReadAllSequence()) {
    for (const OperationEntry* set : PairedSets(*call.entry)) {
      followed.emplace_back(set->name, call.index);
    }
  }
  EXPECT_EQ(writes, followed);

  EXPECT_EQ(FindSequence("ReadAllSettings")->data(), ReadAllSequence().data());
  EXPECT_EQ(FindSequence("WriteAllSettings")->data(), WriteAllSequence().data());
  EXPECT_FALSE(FindSequence("GetApn").has_value());
}

}  // namespace
}  // namespace tarvo::protocol
