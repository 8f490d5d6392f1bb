/*
 * Runs the simulator as a child process with its standard output and standard error on two pipes.
 * Start reads the first output line as the port path, and a reader thread parses every
 * standard-error line into a time-stamped trace event or keeps it as an "other" line. Events and
 * other lines sit in Shared under one mutex, so the query methods can copy them while the thread
 * is still appending. Stop sends SIGTERM, reaps the child and then joins the reader, whose pipe
 * reaches its end once the child has exited; the destructor does the same for an object never
 * stopped.
 */
#include "sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

// The parent's environment, handed to the child unchanged.
extern char** environ;

namespace tarvo::soak {
namespace {

// A line at a time from a descriptor; false at its end.
bool ReadLine(int fd, std::string& pending, std::string& line) {
  // Bytes past the returned line stay in `pending` for the next call, so a caller must keep
  // passing the same string; a last fragment without a newline is never returned.
  for (;;) {
    if (const auto end = pending.find('\n'); end != std::string::npos) {
      line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return true;
    }
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // End of file and read errors both end the lines.
    if (n <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
}

// "AA BB CC": three characters a byte.
std::size_t HexBytes(std::string_view hex) {
  // E.g. "AA BB CC" is 8 characters, (8 + 1) / 3 = 3 bytes; an empty string gives 0.
  return (hex.size() + 1) / 3;
}

}  // namespace

std::unique_ptr<SimProcess> SimProcess::Start(const std::string& program,
                                              const std::vector<std::string>& args,
                                              std::string& error) {
  int out[2], err[2];
  // Both pipes are close-on-exec; the dup2 actions give the child plain copies on descriptors 1
  // and 2, so only those reach it.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    error = "cannot make pipes";
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  all.push_back("--trace");
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::unique_ptr<SimProcess> sim(new SimProcess());
  const int spawned =
      ::posix_spawn(&sim->pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  // Closing the parent's write ends next lets each read end reach end of file when the child
  // exits.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  sim->out_ = sys::UniqueFd(out[0]);
  sys::UniqueFd errRead(err[0]);
  if (spawned != 0) {
    sim->pid_ = -1;
    error = "cannot start " + program;
    return nullptr;
  }
  // The thread holds a pointer into this object, which is why Stop and the destructor join it
  // before the object goes.
  sim->reader_ = std::thread([fd = std::move(errRead), shared = &sim->shared_]() mutable {
    ReadTrace(fd.get(), *shared);
  });
  std::string pending;
  // Blocks until the child's first output line, the port path; if it never comes, destroying `sim`
  // on return terminates and reaps the child.
  if (!ReadLine(sim->out_.get(), pending, sim->portPath_)) {
    error = program + " printed no port";
    return nullptr;
  }
  return sim;
}

void SimProcess::ReadTrace(int fd, Shared& shared) {
  constexpr std::string_view kPrefix = "tarvo-sim: ";
  std::string pending, line;
  while (ReadLine(fd, pending, line)) {
    // The stamp is when this thread parsed the line, a little after the child wrote it.
    const auto at = Clock::now();
    std::string_view text(line);
    TraceEvent event{at};
    bool traced = text.starts_with(kPrefix);
    if (traced) text.remove_prefix(kPrefix.size());
    if (traced && text.starts_with("-> ")) {
      event.request = true;
    } else if (traced && text.starts_with("<- ")) {
      event.sent = HexBytes(text.substr(3));
    } else if (traced && text.starts_with("   fault ")) {
      event.fault = true;
    } else if (!(traced && text.starts_with("   "))) {
      traced = false;
    }
    std::lock_guard lock(shared.mutex);
    if (traced) {
      shared.events.push_back(event);
    } else {
      shared.other.push_back(line);
    }
  }
}

std::vector<TraceEvent> SimProcess::Events(Clock::time_point from, Clock::time_point to) const {
  std::lock_guard lock(shared_.mutex);
  std::vector<TraceEvent> within;
  for (const auto& e : shared_.events) {
    if (e.at >= from && e.at <= to) within.push_back(e);
  }
  return within;
}

std::vector<TraceEvent> SimProcess::AllEvents() const {
  std::lock_guard lock(shared_.mutex);
  return shared_.events;
}

std::vector<std::string> SimProcess::OtherLines() const {
  std::lock_guard lock(shared_.mutex);
  return shared_.other;
}

int SimProcess::Stop() {
  if (pid_ < 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // Reaped before joining: the reader only ends when the child's standard error closes.
  const pid_t waited = ::waitpid(pid_, &status, 0);
  pid_ = -1;
  if (reader_.joinable()) reader_.join();
  // Also -1 when the wait failed; a second Stop returns -1 since pid_ has been reset.
  if (waited < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

SimProcess::~SimProcess() {
  if (pid_ >= 0) Stop();
  if (reader_.joinable()) reader_.join();
}

}  // namespace tarvo::soak
