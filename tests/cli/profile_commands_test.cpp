// read, write and diff against the simulated device: a profile carries one
// device's settings into another, a diff shows exactly what differs, a
// refusal is named, and a bad profile sends nothing at all.
#include "cli/profile_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "cli/profile_plan.h"
#include "profile/profile_keys.h"
#include "sim/simulator.h"
#include "sim/state_json.h"

namespace tarvo::cli {
namespace {

using profile::Json;

// The exit status and both streams of one command run, kept together so a test can check the log
// and messages on standard error, the profile or diff on standard output, and the status at once.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// A simulated device that remembers every line of its trace.
class TracedDevice {
 public:
  // Starts from the simulator's default state with `changes` laid over it by ApplyStateJson, so
  // the default empty object gives a device at its defaults; a failed apply or start is recorded
  // as a test failure, but construction goes on, and a failed start leaves sim_ null.
  explicit TracedDevice(const nlohmann::json& changes = nlohmann::json::object()) {
    sim::SimulatorOptions options;
    options.behaviour.connectDelay = std::chrono::milliseconds(0);
    // The lock shows the callback can run while a test thread calls trace(); each line is copied
    // into its own string because a string_view does not own its characters.
    options.trace = [this](std::string_view line) {
      std::lock_guard lock(mutex_);
      trace_.emplace_back(line);
    };
    const auto applied = sim::ApplyStateJson(changes, options.state);
    EXPECT_TRUE(applied) << applied.error();
    std::string error;
    sim_ = sim::Simulator::Start(std::move(options), error);
    EXPECT_NE(sim_, nullptr) << error;
  }
  sim::Simulator& operator*() { return *sim_; }
  sim::Simulator* operator->() { return sim_.get(); }
  // Returns a copy taken under the lock, so the caller can look through it while the simulator
  // goes on tracing.
  std::vector<std::string> trace() {
    std::lock_guard lock(mutex_);
    return trace_;
  }
  // The state comes back in the same JSON form the constructor's `changes` take, so tests compare
  // two devices, or a device against an edited copy, with ==.
  nlohmann::json State() const { return sim::StateToJson(sim_->State()); }

 private:
  std::mutex mutex_;
  std::vector<std::string> trace_;
  // Declared after trace_ and mutex_, so it is destroyed before them, before the members its trace
  // callback writes into.
  std::unique_ptr<sim::Simulator> sim_;
};

using Command = int (*)(std::span<const std::string>, std::ostream&, std::ostream&,
                        const SessionOptions&);

// Passes default SessionOptions; args are taken by value so a braced list of strings becomes the
// vector the command's span views.
Result Cli(Command command, std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = command(args, out, err, {});
  return {status, out.str(), err.str()};
}

// Each test writes its profile to one temporary path that carries the process id, so separate test
// processes do not share a file; TearDown removes it whatever the test did.
class ProfileCommands : public ::testing::Test {
 protected:
  std::string File(const std::string& text) {
    // The ofstream is a temporary, closed at the end of this statement, so the returned path
    // already holds all of `text`; each call replaces what an earlier call wrote.
    std::ofstream(path_) << text;
    return path_;
  }
  void TearDown() override { std::remove(path_.c_str()); }

  std::string path_ =
      ::testing::TempDir() + "tarvo_profile_" + std::to_string(::getpid()) + ".json";
};

// Values away from the defaults in every kind of setting, the paired token
// switched off (shown nowhere in the window) among them.
const nlohmann::json kChanged = {
    {"masterFlag", true},
    {"logFlags", 0x80C00005},
    {"buttonNumbers", {"+441234567890", "999"}},
    {"volumes", {0, 5}},
    {"apn", "iot.example"},
    {"mqttPort", 8883},
    {"mqttTopics", {"a/b", ""}},
    {"loraBand", 0},
    {"loraDevEui", "0011223344556677"},
    {"sizTags",
     {"A1B2C3D4E5F6", "000000000000", "000000000000", "000000000000", "000000000000",
      "000000000000", "000000000000", "0000000000FF"}},
    {"sizRssi", 100},
    {"bleScanTime", 0},
    {"loraHop", {{"enabled", true}, {"periodSeconds", 90}}},
    {"immobility",
     {{"enabled", true},
      {"horizontalOnly", true},
      {"t1Ms", 7200000},
      {"t2Ms", 0},
      {"t3Ms", 5000},
      {"tMs", 600000}}},
    {"shock", {{"enabled", true}, {"thresholdG", 15}}},
    {"freeFall", {{"enabled", false}, {"heightM", 2}}},
    {"auxDevices",
     {{{"type", 4}, {"mac", "0A0B0C0D0E0F"}, {"value", 60}},
      {{"type", 1}, {"mac", "C1C2C3C4C5C6"}, {"value", 0}}}},
};

TEST_F(ProfileCommands, ReadThenWriteMakesASecondDeviceTheSame) {
  TracedDevice source(kChanged), target;
  // Asserting the two devices differ first is what lets the equality after the write prove the
  // profile carried the settings over.
  ASSERT_NE(source.State(), target.State());
  const Result read = Cli(ReadCommand, {"--port", source->portPath()});
  ASSERT_EQ(read.status, kAllSucceeded) << read.err;
  EXPECT_NE(read.err.find("Getting log flags...   success.\r\n"), std::string::npos);
  const Json profile = Json::parse(read.out);
  // Profile keys and units are not the simulator's: the state's sizRssi 100 is read out as
  // siz_rssi "100 dB".
  EXPECT_EQ(profile["external"]["token"]["on_off"], 0);
  EXPECT_EQ(profile["ble"]["siz_rssi"], "100 dB");

  // The profile text goes to path_, which the diff below reads again.
  const Result write = Cli(WriteCommand, {"--port", target->portPath(), File(read.out)});
  EXPECT_EQ(write.status, kAllSucceeded) << write.err;
  // Every setting is read back after its Set; the full count and the "read back the same" suffix
  // appear only when all of them matched.
  EXPECT_NE(write.err.find("45 of 45 settings written, each read back the same"), std::string::npos)
      << write.err;
  EXPECT_EQ(target.State(), source.State());

  // The same file against the device it was written to gives no lines and kAllSucceeded.
  const Result diff = Cli(DiffCommand, {"--port", target->portPath(), path_});
  EXPECT_EQ(diff.status, kAllSucceeded) << diff.err;
  EXPECT_EQ(diff.out, "");
}

TEST_F(ProfileCommands, DiffShowsExactlyTheChangedSettings) {
  TracedDevice device;
  const Result read = Cli(ReadCommand, {"--port", device->portPath()});
  ASSERT_EQ(read.status, kAllSucceeded) << read.err;
  Json profile = Json::parse(read.out);
  profile["data"]["apn"] = "iot.example";
  profile["lora"]["band"] = "EU863-870";
  profile["sensors"]["immobility"]["t1_s"] = 7200;
  profile["logs"]["gsm_ll"] = true;
  // voice.imei is changed but gives no line below, so information keys take no part in the diff.
  profile["voice"]["imei"] = "another device's";  // information: never compared

  const Result diff = Cli(DiffCommand, {"--port", device->portPath(), File(profile.dump())});
  // A diff that finds differences ends with kSomeFailed, one that finds none with kAllSucceeded.
  EXPECT_EQ(diff.status, kSomeFailed) << diff.err;
  // Each line is key: device value, arrow, profile value, in the order the keys are checked; the
  // escaped bytes are the UTF-8 arrow written literally in a later test. The left side is the
  // default device: t1_s 60 where the profile says 7200, the seconds form of kChanged's t1Ms
  // 7200000.
  EXPECT_EQ(diff.out,
            "data.apn: \"internet\" \xE2\x86\x92 \"iot.example\"\n"
            "lora.band: \"RU864-870\" \xE2\x86\x92 \"EU863-870\"\n"
            "sensors.immobility.t1_s: 60 \xE2\x86\x92 7200\n"
            "logs.gsm_ll: false \xE2\x86\x92 true\n");
}

// A switched-off event's values do not travel with its Set: a write leaves
// them as the target has them and says so, and a diff shows them without
// counting them.
TEST_F(ProfileCommands, ValuesOfASwitchedOffSettingAreNotSentAndSaidSo) {
  // Hopping is off in both from the start, its period the same.
  TracedDevice source(nlohmann::json{{"shock", {{"enabled", false}, {"thresholdG", 15}}}});
  // The target's default shock threshold is 8, as the state check below shows, so the two devices
  // differ only in a value that is not sent.
  TracedDevice target;
  const Result read = Cli(ReadCommand, {"--port", source->portPath()});
  ASSERT_EQ(read.status, kAllSucceeded);
  const Result write = Cli(WriteCommand, {"--port", target->portPath(), File(read.out)});
  EXPECT_EQ(write.status, kAllSucceeded) << write.err;
  // Both switched-off values are listed, the hop period among them although it is equal on both,
  // and the write still ends with kAllSucceeded.
  EXPECT_NE(write.err.find("tarvoconfig-cli: not sent while their setting is switched off, left "
                           "as the device has them: lora.hop_period_s, sensors.shock.threshold\n"),
            std::string::npos)
      << write.err;
  // The threshold stays at the target's 8 although the profile holds 15.
  EXPECT_EQ(target.State()["shock"], (nlohmann::json{{"enabled", false}, {"thresholdG", 8}}));

  const Result diff = Cli(DiffCommand, {"--port", target->portPath(), path_});
  EXPECT_EQ(diff.status, kAllSucceeded);
  // The difference is shown with its note yet not counted, which is why the status above stays
  // kAllSucceeded.
  EXPECT_EQ(diff.out,
            "sensors.shock.threshold: \"8g\" \xE2\x86\x92 \"15g\" (not sent while its setting is "
            "switched off)\n");
}

// The device refuses one setting: a write names it and goes on with the
// rest; a read leaves it out of the profile and names it.
TEST_F(ProfileCommands, ASettingTheDeviceRefusesIsNamed) {
  TracedDevice source(kChanged);
  const Result read = Cli(ReadCommand, {"--port", source->portPath()});
  ASSERT_EQ(read.status, kAllSucceeded);

  TracedDevice target;
  // 0x0302 is the code the APN's Set goes out with, as the "Setting APN...   ack error." line
  // below shows; kForever keeps the refusal for every attempt.
  target->faults().Add(0x0302, {sim::FaultKind::kRefused}, sim::FaultPlan::kForever);
  const Result write = Cli(WriteCommand, {"--port", target->portPath(), File(read.out)});
  EXPECT_EQ(write.status, kSomeFailed);
  EXPECT_NE(write.err.find("Setting APN...   ack error.\r\n"), std::string::npos);
  EXPECT_NE(write.err.find("tarvoconfig-cli: SetApn failed (ack error.), not written: data.apn\n"),
            std::string::npos)
      << write.err;
  // 44 of 45 and no read-back suffix: the refused setting is left out of the written count.
  EXPECT_NE(write.err.find("44 of 45 settings written\n"), std::string::npos) << write.err;
  nlohmann::json expected = source.State();
  // The target kept its default APN; every other setting matches the source.
  expected["apn"] = "internet";
  EXPECT_EQ(target.State(), expected) << "every other setting was written";

  // Clear removes the APN fault so that only the lora.band read fails in the read that follows.
  target->faults().Clear();
  target->faults().Add(0x0509, {sim::FaultKind::kRefused}, sim::FaultPlan::kForever);
  const Result partial = Cli(ReadCommand, {"--port", target->portPath()});
  EXPECT_EQ(partial.status, kSomeFailed);
  EXPECT_NE(partial.err.find("tarvoconfig-cli: not read, so left out of the profile: lora.band\n"),
            std::string::npos)
      << partial.err;
  // A partial read still prints a profile that parses: lora.band is missing while dev_eui, in the
  // same section, is there.
  const Json profile = Json::parse(partial.out);
  EXPECT_FALSE(profile["lora"].contains("band"));
  EXPECT_TRUE(profile["lora"].contains("dev_eui"));
}

// A device that acknowledges a value and keeps the old one: the read-back
// catches it.
TEST_F(ProfileCommands, ASettingThatDidNotTakeIsNamed) {
  TracedDevice source(kChanged);
  const Result read = Cli(ReadCommand, {"--port", source->portPath()});
  ASSERT_EQ(read.status, kAllSucceeded);

  TracedDevice target;
  // kForget acknowledges the Set but keeps the old value, so only the read-back after it can tell.
  target->faults().Add(0x0302, {sim::FaultKind::kForget});
  const Result write = Cli(WriteCommand, {"--port", target->portPath(), File(read.out)});
  EXPECT_EQ(write.status, kSomeFailed);
  // The log line alone says success; the message below is what names the failure.
  EXPECT_NE(write.err.find("Setting APN...   success.\r\n"), std::string::npos) << write.err;
  EXPECT_NE(write.err.find("tarvoconfig-cli: did not take: data.apn: \"internet\" → "
                           "\"iot.example\"\n"),
            std::string::npos)
      << write.err;
  // The setting counts as written, and is flagged apart as one that did not take; the status is
  // kSomeFailed.
  EXPECT_NE(write.err.find("45 of 45 settings written, 1 of them did not take\n"),
            std::string::npos)
      << write.err;
}

// A Set whose answer never came may have been stored all the same: the
// read-back says whether it took, and a failed read-back says only that.
TEST_F(ProfileCommands, ASetWhoseAnswerWasLostIsJudgedByItsReadBack) {
  TracedDevice source(kChanged);
  const Result read = Cli(ReadCommand, {"--port", source->portPath()});
  ASSERT_EQ(read.status, kAllSucceeded);
  const std::string file = File(read.out);

  TracedDevice target;
  // kNoReply drops the answer to the APN's Set, yet the device stores the value, as the state
  // check below shows.
  target->faults().Add(0x0302, {sim::FaultKind::kNoReply});
  // The read-back finds the new APN, so the setting is reported as taken with its answer lost, not
  // as not written, and counted among the 45.
  const Result took = Cli(WriteCommand, {"--port", target->portPath(), file});
  EXPECT_EQ(took.status, kSomeFailed);
  EXPECT_NE(took.err.find("tarvoconfig-cli: SetApn failed (cmd sending error.), took (its "
                          "acknowledgement was lost): data.apn\n"),
            std::string::npos)
      << took.err;
  EXPECT_EQ(took.err.find("not written: data.apn"), std::string::npos) << took.err;
  EXPECT_NE(took.err.find("45 of 45 settings written\n"), std::string::npos) << took.err;
  EXPECT_EQ(target.State(), source.State());

  TracedDevice unread;
  unread->faults().Add(0x0302, {sim::FaultKind::kNoReply});
  // The read-back of the APN, the GetApn answered with 0x0303 in the run-command tests, is refused
  // as well, so whether the Set took cannot be told.
  unread->faults().Add(0x0303, {sim::FaultKind::kRefused}, sim::FaultPlan::kForever);
  const Result unknown = Cli(WriteCommand, {"--port", unread->portPath(), file});
  EXPECT_EQ(unknown.status, kSomeFailed);
  EXPECT_NE(unknown.err.find("tarvoconfig-cli: SetApn failed (cmd sending error.), could not be "
                             "read back: data.apn\n"),
            std::string::npos)
      << unknown.err;
  // Even then the setting is not reported as not written: an unanswered Set may still have been
  // stored.
  EXPECT_EQ(unknown.err.find("not written: data.apn"), std::string::npos) << unknown.err;
}

// A setting the profile holds in part can be judged only with the device's
// values: one that does not fit keeps the whole profile from being written.
TEST_F(ProfileCommands, AProfileThatDoesNotFitTheDeviceWritesNothing) {
  TracedDevice device;
  const nlohmann::json before = device.State();
  // The profile holds t1_s but gives t2_s no value, so the immobility Set would need the device's
  // t2 and would still end in error; the check covers the whole profile before any Set.
  const Result r = Cli(WriteCommand, {"--port", device->portPath(),
                                      File(R"({"format": "tarvoconfig-profile", "version": 1,
                                               "data": {"apn": "other"},
                                               "sensors": {"immobility": {"t1_s": 100,
                                                                          "t2_s": null}}})")});
  EXPECT_EQ(r.status, kSomeFailed);
  EXPECT_NE(r.err.find("tarvoconfig-cli: not written: sensors.immobility.t2_s: no value, and "
                       "SetImmobilitySettings would end with \"error.\"\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("tarvoconfig-cli: nothing was written: the profile does not fit the "
                       "device's settings\n"),
            std::string::npos)
      << r.err;
  // No "Setting APN" line shows the check ran before anything was sent, though data.apn was valid
  // on its own.
  EXPECT_EQ(r.err.find("Setting APN"), std::string::npos) << r.err;
  EXPECT_EQ(device.State(), before);
}

// Each bad profile is rejected by both write and diff with kUsageError and one line naming the
// file and key, before the port is used. 65536 is one past the 65535 bound; a 10-character tag is
// short of the 12 needed.
TEST_F(ProfileCommands, BadProfilesNameTheirKeyAndSendNothing) {
  struct Case {
    std::string settings;  // the profile after its format and version
    std::string says;
  };
  const Case cases[] = {
      {R"("lora": {"dev_euii": "0011223344556677"})", "lora.dev_euii: unknown key"},
      {R"("lora": {"enabled": 1})", "lora.enabled: expected true or false"},
      {R"("mqtt": {"port": 65536})", "mqtt.port: 65536 is out of range: 0 to 65535"},
      {R"("ble": {"siz_tags": ["A1B2C3D4E5"]})",
       "ble.siz_tags[0]: must be 12 characters long, not 10"},
      {R"("lora": {"hop": true, "hop_period_s": null})",
       "lora.hop_period_s: no value, and SetLoraHopData would end with \"error.\""},
  };
  TracedDevice device;
  const nlohmann::json before = device.State();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    const std::string file =
        File(R"({"format": "tarvoconfig-profile", "version": 1, )" + c.settings + "}");
    // Write and diff share the same parse, so each case must give the same message from both.
    for (Command command : {WriteCommand, DiffCommand}) {
      const Result r = Cli(command, {"--port", device->portPath(), file});
      EXPECT_EQ(r.status, kUsageError);
      EXPECT_EQ(r.err, "tarvoconfig-cli: " + file + ": " + c.says + "\n");
      EXPECT_EQ(r.out, "");
    }
  }
  // All ten runs, five cases by two commands, left the device's trace empty: no byte reached it.
  EXPECT_TRUE(device.trace().empty()) << device.trace().front();
  EXPECT_EQ(device.State(), before);
}

TEST_F(ProfileCommands, APartialProfileWritesOnlyItsKeysAndSaysSo) {
  TracedDevice device(nlohmann::json{{"logFlags", 0x5}});
  nlohmann::json expected = device.State();
  // Beside an information key, the APN and one log flag, the gas analyzer's keys carry an empty
  // mac and nulls; all three are skipped as holding no value, and the status stays kAllSucceeded.
  const Result write = Cli(WriteCommand, {"--port", device->portPath(), File(R"({
      "format": "tarvoconfig-profile", "version": 1,
      "voice": {"imei": "000000000000000"},
      "data": {"apn": "iot.example"},
      "logs": {"save_in_file": true},
      "external": {"gas_analyzer": {"mac": "", "type": null, "period_min": null}}
  })")});
  EXPECT_EQ(write.status, kAllSucceeded) << write.err;
  EXPECT_NE(write.err.find("tarvoconfig-cli: information, not written: voice.imei\n"),
            std::string::npos);
  EXPECT_NE(write.err.find("tarvoconfig-cli: no value to write, left as the device has it: "
                           "external.gas_analyzer.mac, external.gas_analyzer.type, "
                           "external.gas_analyzer.period_min\n"),
            std::string::npos);
  EXPECT_NE(write.err.find("tarvoconfig-cli: the profile holds 5 of 83 keys: only those are "
                           "written, the others keep the device's values\n"),
            std::string::npos)
      << write.err;
  // The other log flags are read first, and kept.
  EXPECT_NE(write.err.find("Getting log flags...   success.\r\n"
                           "Setting APN...   success.\r\n"
                           "Setting log flags...   success.\r\n"),
            std::string::npos)
      << write.err;
  expected["apn"] = "iot.example";
  // The flags were read before being set, so the device's 0x5 is kept and save_in_file adds
  // 0x80000000: 0x80000005.
  expected["logFlags"] = 0x80000005;
  EXPECT_EQ(device.State(), expected);
}

TEST_F(ProfileCommands, UsageErrorsAndPortsThatCannotBeOpenedSendNothing) {
  TracedDevice device;
  const std::string port = device->portPath();
  const std::string profile = File(R"({"format": "tarvoconfig-profile", "version": 1})");
  // The quoted run of kMaxProfileBytes characters alone fills the bound, so the whole file is
  // larger than it by the JSON around it.
  const std::string big = path_ + ".big";
  std::ofstream(big) << R"({"format": "tarvoconfig-profile", "version": 1, "zz": ")"
                     << std::string(kMaxProfileBytes, 'a') << "\"}";
  const std::string fifo = path_ + ".fifo";
#ifndef _WIN32
  // The FIFO is made only where mkfifo exists, like the FIFO case below; it is removed with the
  // large file after the loop.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
#endif
  struct Case {
    Command command;
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {ReadCommand, {}, "--port PATH is required (see tarvoconfig-cli read --help)"},
      {ReadCommand, {"--port"}, "--port needs a value"},
      {ReadCommand, {"--port", port, "extra"}, "unknown argument extra"},
      {ReadCommand, {"--port", port, "-o", ::testing::TempDir()}, "cannot write"},
      // The output is checked before the port: a bad one costs no device time.
      {ReadCommand, {"--port", "/nonexistent/port", "-o", ""}, "an empty path names no file"},
      {ReadCommand, {"--port", port, "-o"}, "-o needs a value"},
      {WriteCommand, {"--port", port}, "a profile FILE is required"},
      {WriteCommand, {"--port", port, "--force", profile}, "unknown option --force"},
      {DiffCommand, {"--port", port, profile, profile}, "one profile FILE at a time"},
      {DiffCommand,
       {"--port", port, "/nonexistent/profile.json"},
       "cannot read /nonexistent/profile.json: No such file or directory"},
      {WriteCommand,
       {"--port", "/nonexistent/port", profile},
       "cannot open port /nonexistent/port: there is no such port"},
      // What is not a small regular file is refused before it is read: a
      // folder, a file past the bound, a FIFO (that would block) and an
      // endless device.
      {WriteCommand, {"--port", port, ::testing::TempDir()}, "not a regular file"},
      {DiffCommand, {"--port", port, big}, "larger than 1 MiB"},
#ifndef _WIN32
      {WriteCommand, {"--port", port, fifo}, "not a regular file"},
      {DiffCommand, {"--port", port, "/dev/zero"}, "not a regular file"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Result r = Cli(c.command, c.args);
    EXPECT_EQ(r.status, kUsageError);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // Exactly one newline: each usage error is one line on standard error, whatever the case.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  std::remove(big.c_str());
  std::remove(fifo.c_str());
  // No case sent anything, the refused port and output paths included.
  EXPECT_TRUE(device.trace().empty());

  // --help is not an error: it ends with kAllSucceeded and prints the usage on standard output.
  const Result help = Cli(WriteCommand, {"--help"});
  EXPECT_EQ(help.status, kAllSucceeded);
  EXPECT_TRUE(help.out.starts_with("usage: tarvoconfig-cli write --port PATH FILE\n"));
}

TEST_F(ProfileCommands, ReadWritesItsFileWholeAndAFailedConnectWritesNone) {
  TracedDevice device;
  EXPECT_EQ(Cli(ReadCommand, {"--port", device->portPath(), "-o", path_}).status, kAllSucceeded);
  std::ifstream in(path_);
  EXPECT_EQ(Json::parse(in)["format"], "tarvoconfig-profile");
  // Removing the file here lets the check at the end show that the failed read made none.
  std::remove(path_.c_str());

  // A refusal of 0x0000 every time makes Connect fail, as the "Connect failed" message shows.
  device->faults().Add(0x0000, {sim::FaultKind::kRefused}, sim::FaultPlan::kForever);
  // --output is the long form of -o.
  const Result r = Cli(ReadCommand, {"--port", device->portPath(), "--output", path_});
  EXPECT_EQ(r.status, kSomeFailed);
  EXPECT_NE(r.err.find("tarvoconfig-cli: Connect failed; nothing was read\n"), std::string::npos)
      << r.err;
  // The profile file is written only after a read that got past Connect; a failed Connect leaves
  // no file.
  EXPECT_FALSE(std::ifstream(path_).good());
}

}  // namespace
}  // namespace tarvo::cli
