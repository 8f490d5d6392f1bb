/*
 * Builds history Events for one connection: every Event made by one ConnectionEvents shares the
 * connectionId_ drawn at construction. Each also gets its own id and the current UTC time,
 * together with the program, port, origin and the identity held at that moment.
 */
#include "history/connection_events.h"

namespace tarvo::history {

ConnectionEvents::ConnectionEvents(std::string program, std::string port, Origin origin)
    : program_(std::move(program)),
      port_(std::move(port)),
      origin_(std::move(origin)),
      connectionId_(NewEventId()) {}

Event ConnectionEvents::Make(std::string_view kind, std::vector<SettingChange> changes,
                             std::vector<std::string> outcome) const {
  Event event;
  event.id = NewEventId();
  event.at = UtcNow();
  event.operatorName = origin_.operatorName;
  event.station = origin_.station;
  event.program = program_;
  event.programVersion = TARVO_VERSION;
  event.port = port_;
  event.connectionId = connectionId_;
  event.identity = identity_;
  event.kind = kind;
  event.changes = std::move(changes);
  event.outcome = std::move(outcome);
  return event;
}

}  // namespace tarvo::history
