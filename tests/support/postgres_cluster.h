// A PostgreSQL server for the history's tests: by default a throw-away
// cluster of the test's own (initdb in a temporary folder, run as an ordinary
// user, listening only on a socket in that folder, stopped and removed at the
// end); or, when TARVO_TEST_POSTGRES names one (postgresql://user@host/db, a
// database in which the user may create databases), that server.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

class PostgresCluster {
 public:
  // Null, and why in `why`, when neither can be had.
  static std::unique_ptr<PostgresCluster> Start(std::string& why);
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // A fresh, empty database's connection string; empty, and why, on failure.
  std::string NewDatabase(std::string& why);

  // Only a cluster of our own can be stopped and started again.
  bool owned() const { return !folder_.empty(); }
  bool Stop();
  bool Resume();

 private:
  PostgresCluster() = default;
  bool RunPgCtl(const std::vector<std::string>& action);

  std::string folder_;    // ours: the cluster's folder and socket
  std::string bin_;       // ours: the server's programs
  std::string external_;  // theirs: the maintenance database's string
  std::vector<std::string> databases_;
  bool running_ = false;
};

}  // namespace tarvo::test
