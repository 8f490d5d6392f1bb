#include "sim/state_file.h"

#include <fstream>
#include <sstream>

#include "sim/state_json.h"
#include "sys/atomic_file.h"

namespace tarvo::sim {

namespace fs = std::filesystem;

sys::Result<LoadedState, std::string> LoadStateFile(const fs::path& path) {
  LoadedState loaded{DefaultDeviceState(), false};
  std::error_code ec;
  // Refuse at start what every later save would fail on, rather than
  // refusing each Set.
  if (fs::is_directory(path, ec)) {
    return sys::Fail(path.string() + " is a folder, not a state file");
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) {
    return sys::Fail("the folder of " + path.string() + " does not exist");
  }
  const fs::file_type type = fs::status(path, ec).type();
  if (type == fs::file_type::not_found) return loaded;
  // A FIFO would hold the start until someone writes into it, and a device
  // or a pipe cannot give back what was saved into it.
  if (!ec && type != fs::file_type::regular) {
    return sys::Fail(path.string() + " is not a regular file, so it cannot keep the state");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return sys::Fail("cannot read " + path.string());
  }
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    return sys::Fail(path.string() + " is not valid JSON");
  }
  if (auto applied = ApplyStateJson(doc, loaded.state); !applied) {
    return sys::Fail(path.string() + ": " + applied.error());
  }
  loaded.existed = true;
  return loaded;
}

sys::Result<void, std::string> SaveStateFile(const fs::path& path, const DeviceState& state) {
  // Texts are checked to be ASCII, so nothing needs replacing; replacing
  // rather than throwing keeps a bug from ending the device.
  const std::string text =
      StateToJson(state).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // The file holds WiFi and MQTT passwords: a new one is private.
  return sys::WriteFileAtomically(path, text, {.newFileMode = 0600});
}

}  // namespace tarvo::sim
