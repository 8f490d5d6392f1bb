// Where the history is not built, commands record nothing.
#include "cli/device_recording.h"

namespace tarvo::cli {

// An empty State only completes the type for the unique_ptr; state_ stays null.
struct DeviceRecording::State {};

// Nothing is kept: no store is opened, and the error stream is never written.
DeviceRecording::DeviceRecording(const std::optional<std::string>&, std::string, std::ostream&) {}
DeviceRecording::~DeviceRecording() = default;
void DeviceRecording::Connected(bool) {}
// Each event call ignores its arguments, so callers need no check for whether the history is
// built.
void DeviceRecording::Operation(const protocol::OperationEntry&, int, protocol::Outcome,
                                const protocol::Form&) {}
void DeviceRecording::BeginBulk(std::string_view) {}
void DeviceRecording::EndBulk() {}
void DeviceRecording::Reads(const protocol::Form&, const profile::Outcomes&) {}
void DeviceRecording::ProfileRead(const protocol::Form&, const profile::Outcomes&) {}
void DeviceRecording::ProfileWrite(const std::vector<const profile::ProfileSetting*>&,
                                   const profile::Outcomes&, const protocol::Form&,
                                   const profile::Outcomes&) {}
// Finish does nothing, so the destructor has nothing to guard.
void DeviceRecording::Finish() {}

}  // namespace tarvo::cli
