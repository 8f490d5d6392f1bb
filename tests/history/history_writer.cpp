// A program that records events as the window or the command line would:
//   history_writer STORE SPOOL WRITER COUNT
// Event i of writer W has IMEI "3500000000000W", five changes and the outcome
// line "writer W event i"; "recorded i" goes to standard output once Record
// has returned. At the end it delivers what waits and exits 0 when nothing is
// left, 1 when something is.
#include <cstdio>
#include <iostream>
#include <string>

#include "history/recorder.h"

using namespace tarvo::history;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: history_writer STORE SPOOL WRITER COUNT\n";
    return 2;
  }
  const std::string writer = argv[3];
  const long count = std::stol(argv[4]);
  Recorder recorder({.target = TargetOf(argv[1]),
                     .spoolPath = argv[2],
                     .retryAfter = std::chrono::milliseconds(100)});
  for (long i = 0; i < count; ++i) {
    Event event;
    event.operatorName = "writer";
    event.station = "test";
    event.program = "history_writer";
    event.programVersion = "1";
    event.port = "/dev/null";
    event.connectionId = "writer-" + writer;
    event.identity.imei = "3500000000000" + writer;
    event.kind = "set";
    for (int c = 0; c < 5; ++c) {
      event.changes.push_back({"setting." + std::to_string(c), "before", std::to_string(i)});
    }
    event.outcome = {"writer " + writer + " event " + std::to_string(i)};
    recorder.Record(std::move(event));
    std::printf("recorded %ld\n", i);
    std::fflush(stdout);
  }
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (recorder.Deliver()) return 0;
  }
  std::cerr << recorder.Status().CommandLineText() << "\n";
  return 1;
}
