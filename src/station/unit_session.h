// One unit's connection as the station's steps use it: operations on
// in-memory forms, the time spent in writes and in reads, and a failed
// exchange told apart from a unit pulled out.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

#include "link/device_link.h"
#include "link/log_sink.h"
#include "profile/profile_write.h"
#include "station/station_options.h"

namespace tarvo::station {

class UnitSession : public profile::WriteSession, public link::LogSink {
 public:
  UnitSession(link::SerialChannel& channel, const StationOptions& options,
              const std::atomic<bool>& stopping)
      : channel_(channel),
        link_(channel, options.linkTiming),
        replyTimeoutMs_(options.replyTimeoutMs),
        stopping_(stopping) {}

  protocol::Outcome Run(const protocol::OperationCall& call, protocol::MemoryForm& form,
                        protocol::AuxDeviceCache& auxDevices) override;
  // Stopped by the station, or the unit is gone.
  bool Stopped() const override { return stopping_.load() || unplugged_; }
  // The write's own words ("did not take: ..."): kept for nobody; the
  // verdict says what counts.
  void Say(std::string_view) override {}
  void AppendLog(std::string_view) override {}

  link::DeviceLink& link() { return link_; }
  // After a failure: true when the port has gone (the unit was pulled out).
  bool CheckUnplugged();
  bool unplugged() const { return unplugged_; }
  bool stopping() const { return stopping_.load(); }
  const std::string& lastOperation() const { return lastOperation_; }
  void SetLastOperation(std::string name) { lastOperation_ = std::move(name); }

  // Seconds spent in writes (Set operations) and in reads since the last call.
  double TakeWriteSeconds() { return std::exchange(writeSeconds_, 0.0); }
  double TakeReadSeconds() { return std::exchange(readSeconds_, 0.0); }

 private:
  link::SerialChannel& channel_;
  link::DeviceLink link_;
  std::uint32_t (*replyTimeoutMs_)(protocol::CommandCode);
  const std::atomic<bool>& stopping_;
  bool unplugged_ = false;
  std::string lastOperation_;
  double writeSeconds_ = 0;
  double readSeconds_ = 0;
};

}  // namespace tarvo::station
