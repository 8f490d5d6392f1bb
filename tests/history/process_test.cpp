// Whole programs recording at once into one store of either engine, and one
// killed while it records.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

#include "history/recorder.h"
#include "history/spool.h"
#include "history_fixture.h"

extern char** environ;

namespace tarvo::history {
namespace {

struct Writer {
  pid_t pid = -1;
  int output = -1;  // its standard output
  std::string pending;

  // The next line it writes; empty at its end.
  std::string NextLine() {
    for (;;) {
      if (const auto end = pending.find('\n'); end != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        return line;
      }
      char buffer[4096];
      const ssize_t got = ::read(output, buffer, sizeof buffer);
      if (got <= 0) return {};
      pending.append(buffer, static_cast<std::size_t>(got));
    }
  }
  int Wait() {
    if (output >= 0) ::close(output);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
};

Writer StartWriter(const StoreTarget& target, const std::filesystem::path& spool, int writer,
                   long count) {
  int pipe[2];
  EXPECT_EQ(::pipe(pipe), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  const std::string program = TARVO_HISTORY_WRITER;
  const std::string writerText = std::to_string(writer);
  const std::string countText = std::to_string(count);
  const std::string spoolText = spool.string();
  char* argv[] = {const_cast<char*>(program.c_str()),   const_cast<char*>(target.location.c_str()),
                  const_cast<char*>(spoolText.c_str()), const_cast<char*>(writerText.c_str()),
                  const_cast<char*>(countText.c_str()), nullptr};
  Writer started;
  EXPECT_EQ(posix_spawn(&started.pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  started.output = pipe[0];
  return started;
}

// "writer W event I" -> {W, I}
std::pair<int, long> WriterAndIndex(const Event& event) {
  const std::string& line = event.outcome.at(0);
  const auto space = line.find(' ', 7);
  return {std::stoi(line.substr(7, space - 7)), std::stol(line.substr(line.rfind(' ') + 1))};
}

class ProcessTest : public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    auto target = FreshTarget(GetParam(), folder_);
    if (!target) GTEST_SKIP() << "no store of this engine";
    target_ = *target;
    // Made once before the writers start, as a desk's first run does.
    ASSERT_TRUE(Store::Open(target_, {}).ok());
  }
  HistoryFolder folder_;
  StoreTarget target_;
};

TEST_P(ProcessTest, FourProgramsWritingAtOnceLoseNothingAndKeepTheirOrder) {
  constexpr int kWriters = 4;
  constexpr long kEach = 2500;
  std::vector<Writer> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.push_back(
        StartWriter(target_, folder_.root() / ("spool-" + std::to_string(w)), w, kEach));
  }
  for (auto& writer : writers) {
    while (!writer.NextLine().empty()) {
    }
    const int status = writer.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  auto store = Store::Open(target_, {.readOnly = true});
  ASSERT_TRUE(store.ok()) << store.error;
  auto all = store.value->List({});
  ASSERT_TRUE(all.ok()) << all.error;
  EXPECT_EQ(all.value.size(), static_cast<std::size_t>(kWriters * kEach));
  std::sort(all.value.begin(), all.value.end(),
            [](const StoredEvent& a, const StoredEvent& b) { return a.seq < b.seq; });
  std::map<int, long> next;
  std::set<std::string> ids;
  for (const auto& stored : all.value) {
    ids.insert(stored.event.id);
    const auto [writer, index] = WriterAndIndex(stored.event);
    EXPECT_EQ(index, next[writer]) << "writer " << writer;
    next[writer] = index + 1;
  }
  EXPECT_EQ(ids.size(), all.value.size());
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(next[w], kEach);
}

TEST_P(ProcessTest, KilledWhileRecordingLeavesNoHalfEventAndLosesNoneItReported) {
  const auto spoolPath = folder_.root() / "spool.sqlite";
  Writer writer = StartWriter(target_, spoolPath, 1, 1000000);
  long reported = 0;
  while (reported < 300 && !writer.NextLine().empty()) ++reported;
  ::kill(writer.pid, SIGKILL);
  while (!writer.NextLine().empty()) ++reported;
  const int status = writer.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;

  // Both open cleanly, and every event in either is whole.
  auto store = Store::Open(target_, {});
  ASSERT_TRUE(store.ok()) << store.error;
  auto spool = Spool::Open(spoolPath);
  ASSERT_TRUE(spool.ok()) << spool.error;
  auto stored = store.value->UnitRecord("35000000000001");
  ASSERT_TRUE(stored.ok()) << stored.error;
  auto waiting = spool.value->Oldest(target_.Key(), 10000000);
  ASSERT_TRUE(waiting.ok()) << waiting.error;
  std::set<long> seen;
  for (const auto& event : stored.value) {
    EXPECT_EQ(event.event.changes.size(), 5u);
    seen.insert(WriterAndIndex(event.event).second);
  }
  for (const auto& event : waiting.value) {
    ASSERT_FALSE(event.event.id.empty()) << "a spooled event that does not read back";
    EXPECT_EQ(event.event.changes.size(), 5u);
    seen.insert(WriterAndIndex(event.event).second);
  }
  for (long i = 0; i < reported; ++i) EXPECT_TRUE(seen.count(i)) << "event " << i << " lost";

  // The next run delivers what waited, each event once.
  store.value.reset();
  spool.value.reset();
  Recorder next({.target = target_, .spoolPath = spoolPath, .deliverInBackground = false});
  ASSERT_TRUE(next.Deliver()) << next.Status().problem;
  auto reopened = Store::Open(target_, {.readOnly = true});
  ASSERT_TRUE(reopened.ok());
  const auto all = reopened.value->List({});
  std::set<long> indices;
  for (const auto& event : all.value) indices.insert(WriterAndIndex(event.event).second);
  EXPECT_EQ(indices.size(), all.value.size()) << "an event stored twice";
  EXPECT_GE(all.value.size(), static_cast<std::size_t>(reported));
}

INSTANTIATE_TEST_SUITE_P(BothEngines, ProcessTest,
                         testing::Values(Engine::kSqlite, Engine::kPostgres), EngineName);

}  // namespace
}  // namespace tarvo::history
