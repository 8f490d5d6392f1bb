/*
 * Provides a PostgreSQL server for tests, either an outside one named in TARVO_TEST_POSTGRES or a
 * private cluster under a temporary folder. Start picks the mode. For a private cluster it finds
 * the server programs, makes the folder, hands it to an unprivileged user when running as root,
 * runs initdb there and starts the server through Resume. NewDatabase creates a uniquely named
 * database through a maintenance connection and records it. The destructor undoes whichever mode
 * was chosen: it drops the recorded databases on an outside server, or stops the private cluster
 * and deletes its folder.
 */
#include "support/postgres_cluster.h"

#include <libpq-fe.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/unprivileged.h"

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// TARVO_PG_BIN, else the newest of Debian's server folders, else the PATH.
std::string ServerPrograms() {
  // An empty TARVO_PG_BIN counts as unset.
  if (const char* bin = std::getenv("TARVO_PG_BIN"); bin != nullptr && *bin != '\0') return bin;
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    if (fs::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
  }
  if (!found.empty()) {
    // The version folders sort as numbers, so 16 comes after 9 and the newest ends up last.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
      return std::stoi(a.parent_path().filename().string()) <
             std::stoi(b.parent_path().filename().string());
    });
    return found.back().string();
  }
  // As a fallback, the first PATH folder where initdb is executable is used.
  if (const char* path = std::getenv("PATH"); path != nullptr) {
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
      if (::access((fs::path(folder) / "initdb").c_str(), X_OK) == 0) return folder;
    }
  }
  // An empty result means no server programs were found; Start turns that into its reason.
  return {};
}

std::string LastLines(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  // Only the last 2000 characters are kept, which is enough for a failure message.
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// Runs one statement on the database `url` names.
std::string Execute(const std::string& url, const std::string& sql) {
  // Returns an empty string on success and libpq's message otherwise. Only PGRES_COMMAND_OK, a
  // statement that returns no rows, counts as success, and the connection is finished on both
  // paths.
  PGconn* connection = PQconnectdb(url.c_str());
  std::string error;
  if (PQstatus(connection) != CONNECTION_OK) {
    error = PQerrorMessage(connection);
  } else {
    PGresult* result = PQexec(connection, sql.c_str());
    if (PQresultStatus(result) != PGRES_COMMAND_OK) error = PQresultErrorMessage(result);
    PQclear(result);
  }
  PQfinish(connection);
  return error;
}

// The string with its database name replaced.
std::string WithDatabase(const std::string& url, const std::string& name) {
  const auto scheme = url.find("://");
  const auto slash = url.find('/', scheme + 3);
  const auto query = url.find('?', scheme + 3);
  const auto authorityEnd = std::min(slash, query);
  const std::string rest = query == std::string::npos ? "" : url.substr(query);
  return url.substr(0, authorityEnd) + "/" + name + rest;
}

}  // namespace

std::unique_ptr<PostgresCluster> PostgresCluster::Start(std::string& why) {
  std::unique_ptr<PostgresCluster> cluster(new PostgresCluster);
  // An outside server takes priority and no folder is made, so owned() is false and Stop and
  // Resume do nothing.
  if (const char* url = std::getenv("TARVO_TEST_POSTGRES"); url != nullptr && *url != '\0') {
    cluster->external_ = url;
    return cluster;
  }
  cluster->bin_ = ServerPrograms();
  if (cluster->bin_.empty()) {
    why = "no PostgreSQL server programs (initdb): install postgresql or set TARVO_TEST_POSTGRES";
    return nullptr;
  }
  std::string pattern = (fs::temp_directory_path() / "tarvo-pg-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    why = "mkdtemp failed";
    return nullptr;
  }
  cluster->folder_ = pattern;
  // When running as root, the folder goes to the unprivileged user, because initdb and pg_ctl run
  // as that user and write inside it.
  if (const auto user = UnprivilegedUserIfRoot()) {
    if (::chown(pattern.c_str(), user->uid, user->gid) != 0) {
      why = "cannot give " + pattern + " to the unprivileged user";
      return nullptr;
    }
  }
  const std::string log = cluster->folder_ + "/initdb.log";
  // Trust authentication for user tarvo is what lets NewDatabase connect through the socket with
  // no password. --no-sync and -E UTF8 set up a throw-away cluster with a fixed encoding.
  if (RunProgramUnprivileged({cluster->bin_ + "/initdb", "-D", cluster->folder_ + "/data", "-U",
                              "tarvo", "--auth=trust", "--no-sync", "--no-locale", "-E", "UTF8"},
                             cluster->folder_, log) != 0) {
    why = "initdb failed:\n" + LastLines(log);
    return nullptr;
  }
  if (!cluster->Resume()) {
    why = "the server did not start:\n" + LastLines(cluster->folder_ + "/server.log");
    return nullptr;
  }
  return cluster;
}

PostgresCluster::~PostgresCluster() {
  // On an outside server only the databases recorded here are dropped, and FORCE ends any sessions
  // still connected to them.
  if (!owned()) {
    for (const auto& name : databases_) {
      Execute(external_, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    }
    return;
  }
  Stop();
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

bool PostgresCluster::RunPgCtl(const std::vector<std::string>& action) {
  // -w makes pg_ctl wait until the action has finished, for up to 60 seconds set by -t.
  std::vector<std::string> argv{bin_ + "/pg_ctl", "-D", folder_ + "/data", "-w", "-t", "60"};
  argv.insert(argv.end(), action.begin(), action.end());
  return RunProgramUnprivileged(argv, folder_, folder_ + "/pg_ctl.log") == 0;
}

bool PostgresCluster::Resume() {
  // An outside server is never marked running, so this returns false for it; an owned cluster that
  // is already running returns true without a second start.
  if (!owned() || running_) return running_;
  // No TCP at all: the socket in the cluster's own folder is the only way in.
  running_ = RunPgCtl({"-l", folder_ + "/server.log", "-o",
                       "-k " + folder_ + " -c listen_addresses='' -c fsync=off", "start"});
  return running_;
}

bool PostgresCluster::Stop() {
  if (!owned() || !running_) return false;
  // If pg_ctl fails, the cluster is still counted as running.
  running_ = !RunPgCtl({"-m", "fast", "stop"});
  return !running_;
}

std::string PostgresCluster::NewDatabase(std::string& why) {
  // The counter is shared by every cluster in the process and the pid separates processes, so
  // names do not collide on one outside server.
  static std::atomic<int> counter{0};
  const std::string name =
      "tarvo_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  // An owned cluster is reached through its socket folder as user tarvo, and an outside server
  // through its own string.
  const std::string maintenance =
      owned() ? "postgresql:///postgres?host=" + folder_ + "&user=tarvo" : external_;
  if (auto error = Execute(maintenance, "CREATE DATABASE " + name); !error.empty()) {
    why = error;
    return {};
  }
  // A database is recorded only once it has been created, so the destructor drops only these.
  databases_.push_back(name);
  return WithDatabase(maintenance, name);
}

}  // namespace tarvo::test
