// A provisioning line for the station's tests: simulated units plugged into
// and pulled out of a virtual-port folder, and a front end that hands each
// verdict to the test as it comes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "history/store.h"
#include "sim/simulator.h"
#include "station/front_end.h"
#include "station/station.h"

namespace tarvo::station {

struct SimUnit {
  std::string imei;
  std::vector<std::pair<sim::CommandCode, sim::Fault>> faults{};
};

// The units plugged in now, by port; what each held when pulled out, by IMEI.
class SimLine {
 public:
  explicit SimLine(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::string Plug(const SimUnit& unit) {
    sim::SimulatorOptions options;
    options.behaviour.connectDelay = std::chrono::milliseconds(0);
    options.registerPort = true;
    options.portsFolder = folder_;
    const std::string imei = unit.imei;
    options.adjustState = [imei](sim::DeviceState& s) {
      *s.Value("imei") = sim::Bytes(imei.begin(), imei.end());
    };
    for (const auto& [code, fault] : unit.faults) options.faults.Add(code, fault);
    std::string error;
    auto simulator = sim::Simulator::Start(std::move(options), error);
    EXPECT_TRUE(simulator) << error;
    if (!simulator) return {};
    const std::string port = simulator->portPath();
    units_[port] = {imei, std::move(simulator)};
    return port;
  }

  void Unplug(const std::string& port) {
    auto it = units_.find(port);
    ASSERT_NE(it, units_.end()) << "no unit on " << port;
    it->second.simulator->Stop();
    held_[it->second.imei] = it->second.simulator->State();
    units_.erase(it);
  }

  // A text setting as the unit held it when pulled out.
  std::string Held(const std::string& imei, std::string_view key) const {
    const auto it = held_.find(imei);
    if (it == held_.end()) return "(not pulled out)";
    const sim::Bytes* value = it->second.Value(key);
    return value ? std::string(value->begin(), value->end()) : "(none)";
  }

 private:
  struct Plugged {
    std::string imei;
    std::unique_ptr<sim::Simulator> simulator;
  };
  std::filesystem::path folder_;
  std::map<std::string, Plugged> units_;
  std::map<std::string, sim::DeviceState> held_;
};

class VerdictQueue : public StationFrontEnd {
 public:
  void UnitEnded(const UnitReport& report) override {
    std::lock_guard lock(mutex_);
    reports_.push_back(report);
    changed_.notify_all();
  }
  std::optional<bool> Ask(const std::string&, const std::string&, HardwareTest test) override {
    std::lock_guard lock(mutex_);
    asked_.push_back(test);
    return answer_;
  }
  void Problem(std::string_view line) override { ADD_FAILURE() << "station problem: " << line; }

  // The next verdict; a failure when none comes within a minute.
  UnitReport Next() {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::minutes(1), [&] { return !reports_.empty(); })) {
      ADD_FAILURE() << "no verdict came";
      return {};
    }
    UnitReport report = std::move(reports_.front());
    reports_.pop_front();
    return report;
  }
  void Answer(std::optional<bool> answer) { answer_ = answer; }
  std::vector<HardwareTest> asked() {
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<UnitReport> reports_;
  std::vector<HardwareTest> asked_;
  std::optional<bool> answer_ = true;
};

// The station run on a thread of its own, joined at the end.
class RunningStation {
 public:
  RunningStation(StationOptions options, StationFrontEnd& frontEnd) {
    auto prepared = Station::Prepare(std::move(options), frontEnd);
    EXPECT_TRUE(prepared) << (prepared ? "" : prepared.error());
    if (!prepared) return;
    station_ = std::move(*prepared);
    thread_ = std::thread([this] { counted_ = station_->Run(); });
  }
  ~RunningStation() { Join(); }
  bool ok() const { return station_ != nullptr; }
  Station& station() { return *station_; }
  StationCounters Join() {
    if (thread_.joinable()) thread_.join();
    return counted_;
  }

 private:
  std::unique_ptr<Station> station_;
  std::thread thread_;
  StationCounters counted_;
};

}  // namespace tarvo::station
