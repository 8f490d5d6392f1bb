// Whole bulk passes against the simulated device (a timing harness): the 48
// reads of "Считать настройки" and the 45 writes of "Загрузить настройки",
// each run as the window and the command line run them, unpaced and with the
// simulator pacing the line at 115200 baud both ways. Each pass is set
// against the wire time of every byte it exchanged, both ways, at 115200
// baud (10 bits a byte).
//
//   pass_bench [--runs N]
#include <time.h>
#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "protocol/bulk_sequences.h"
#include "protocol/memory_form.h"
#include "protocol/operation_context.h"
#include "sim/simulator.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarvo::protocol::OperationCall;

constexpr std::uint32_t kBaud = 115200;

struct WireCount {
  std::size_t requests = 0;
  std::size_t up = 0;    // request bytes on the wire
  std::size_t down = 0;  // reply bytes on the wire
};

// "-> AA BB": a request message, whose frame is 3 bytes longer;
// "<- AA BB": reply bytes as they went out.
void Count(std::string_view line, WireCount& count) {
  const std::size_t bytes = (line.size() - 3 + 1) / 3;
  if (line.starts_with("-> ")) {
    ++count.requests;
    count.up += bytes + 3;
  } else if (line.starts_with("<- ")) {
    count.down += bytes;
  }
}

struct Device {
  std::unique_ptr<tarvo::sim::Simulator> sim;
  tarvo::link::SerialChannel channel;
  std::unique_ptr<tarvo::link::DeviceLink> link;
  tarvo::protocol::AuxDeviceCache aux;
};

bool Open(Device& device, std::uint32_t baud, std::function<void(std::string_view)> trace) {
  tarvo::sim::SimulatorOptions options;
  options.baud = baud;
  options.trace = std::move(trace);
  std::string error;
  device.sim = tarvo::sim::Simulator::Start(options, error);
  if (!device.sim || !device.channel.OpenPort(device.sim->portPath())) {
    std::fprintf(stderr, "pass_bench: cannot start the simulated device: %s\n", error.c_str());
    return false;
  }
  device.link = std::make_unique<tarvo::link::DeviceLink>(device.channel);
  return true;
}

// One pass; false when any operation did not succeed.
bool RunPass(Device& device, std::span<const OperationCall> calls,
             tarvo::protocol::MemoryForm& form) {
  tarvo::protocol::OperationContext ctx{*device.link, form, device.aux};
  bool ok = true;
  for (const auto& call : calls) {
    ok &= call.entry->run(ctx, call.index) == tarvo::protocol::Outcome::kSuccess;
  }
  return ok;
}

struct Pass {
  const char* name;
  std::span<const OperationCall> calls;
  bool write;
};

struct Row {
  double median, min, max;
};

// CPU time of the calling thread: the program's own work in a pass (its
// system calls included), apart from the time it waits for the device.
double ThreadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  }
  const Pass passes[] = {{"read-all (48 reads)", tarvo::protocol::ReadAllSequence(), false},
                         {"write-all (45 writes)", tarvo::protocol::WriteAllSequence(), true}};

  // The bytes of each pass, counted once from the simulator's trace (the
  // timed runs have no trace).
  std::vector<WireCount> counts;
  {
    std::mutex mutex;
    WireCount count;
    Device device;
    if (!Open(device, 0, [&](std::string_view line) {
          std::lock_guard lock(mutex);
          Count(line, count);
        })) {
      return 1;
    }
    tarvo::protocol::MemoryForm filled;
    for (const Pass& pass : passes) {
      tarvo::protocol::MemoryForm form = pass.write ? filled : tarvo::protocol::MemoryForm();
      const bool ok = RunPass(device, pass.calls, form);
      if (!pass.write) filled = form;
      if (!ok) std::fprintf(stderr, "pass_bench: %s did not succeed throughout\n", pass.name);
      std::lock_guard lock(mutex);
      counts.push_back(std::exchange(count, {}));
    }
  }

  std::printf(
      "| Pass | Line | Median | Min | Max | Program CPU (median) | Requests | Bytes up + down | "
      "Wire time at 115200 | Median / wire time |\n|---|---|---|---|---|---|---|---|---|---|\n");
  for (std::uint32_t baud : {0u, kBaud}) {
    Device device;
    if (!Open(device, baud, {})) return 1;
    tarvo::protocol::MemoryForm filled;
    if (!RunPass(device, passes[0].calls, filled)) return 1;
    for (std::size_t p = 0; p < std::size(passes); ++p) {
      std::vector<double> ms, cpu;
      for (int run = 0; run < runs; ++run) {
        tarvo::protocol::MemoryForm form = passes[p].write ? filled : tarvo::protocol::MemoryForm();
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        const bool ok = RunPass(device, passes[p].calls, form);
        cpu.push_back(ThreadCpuMs() - cpuStart);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!ok) {
          std::fprintf(stderr, "pass_bench: %s failed\n", passes[p].name);
          return 1;
        }
      }
      std::sort(ms.begin(), ms.end());
      const Row row{ms[ms.size() / 2], ms.front(), ms.back()};
      const WireCount& c = counts[p];
      const double wireMs = static_cast<double>(c.up + c.down) * 10.0 * 1000.0 / kBaud;
      std::printf(
          "| %s | %s | %.1f ms | %.1f ms | %.1f ms | %.2f ms | %zu | %zu + %zu | %.1f ms | %.2f "
          "|\n",
          passes[p].name, baud == 0 ? "unpaced" : "115200 baud", row.median, row.min, row.max,
          Median(cpu), c.requests, c.up, c.down, wireMs, row.median / wireMs);
    }
  }
  std::printf("(%d runs each)\n", runs);
  return 0;
}
