/*
 * Runs protocol operations for one unit and keeps account of them. Each call records the last
 * operation's name and adds its time to the write or read total, chosen by the operation's kind.
 * After a failed outcome it probes the port to learn whether the unit was pulled out. Once set,
 * the unplugged flag stays set, and Stopped reports it together with the station's stop.
 */
#include "station/unit_session.h"

#include "protocol/operation_context.h"

namespace tarvo::station {

protocol::Outcome UnitSession::Run(const protocol::OperationCall& call, protocol::MemoryForm& form,
                                   protocol::AuxDeviceCache& auxDevices) {
  lastOperation_ = std::string(call.entry->name);
  protocol::OperationContext ctx{
      .link = link_, .form = form, .auxDevices = auxDevices, .replyTimeoutMs = replyTimeoutMs_};
  const auto start = std::chrono::steady_clock::now();
  const protocol::Outcome outcome = call.entry->run(ctx, call.index);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  (call.entry->kind == protocol::OperationKind::kWrite ? writeSeconds_ : readSeconds_) += seconds;
  // kNone is not treated as a failure, so it does not trigger the port probe.
  if (outcome != protocol::Outcome::kSuccess && outcome != protocol::Outcome::kNone) {
    CheckUnplugged();
  }
  return outcome;
}

bool UnitSession::CheckUnplugged() {
  // Once the port has been seen gone, it is not probed again.
  if (unplugged_) return true;
  // A byte left over from a failed exchange is of no use: the next request
  // discards what waits anyway.
  const auto byte = channel_.ReadByte(0);
  // Only a kPortGone error means the unit is gone; a byte, or any other error, leaves the flag
  // false.
  unplugged_ = !byte && byte.error() == link::LinkError::kPortGone;
  return unplugged_;
}

}  // namespace tarvo::station
