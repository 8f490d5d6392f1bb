// The progress bar: on a terminal it stays under the log lines; elsewhere
// the log passes through byte for byte.
#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarvo::cli {
namespace {

void TwoOperations(ProgressBar& bar) {
  bar.Begin("GetApn");
  bar.Log("Getting APN...   ");
  bar.Log("success.\r\n");
  bar.End();
  bar.Begin("GetImei");
  bar.Log("Getting IMEI...   ");
  bar.Log("ack error.\r\n");
  bar.End();
  bar.Clear();
}

TEST(ProgressBar, ElsewhereTheLogPassesThroughUntouched) {
  std::ostringstream out;
  ProgressBar bar(out, false, 2);
  TwoOperations(bar);
  EXPECT_EQ(out.str(), "Getting APN...   success.\r\nGetting IMEI...   ack error.\r\n");
}

TEST(ProgressBar, OnATerminalItStaysUnderTheLogLines) {
  std::ostringstream out;
  ProgressBar bar(out, true, 2);
  TwoOperations(bar);
  const std::string erase = "\r\x1b[K";
  const std::string none = "\r[" + std::string(30, '.') + "] 0/2";
  const std::string half = "\r[" + std::string(15, '#') + std::string(15, '.') + "] 1/2";
  const std::string full = "\r[" + std::string(30, '#') + "] 2/2";
  // Each line of the log is written whole between two drawings of the bar;
  // the bar is never drawn in the middle of a line.
  EXPECT_EQ(out.str(), none + "  GetApn\x1b[K" + erase + "Getting APN...   success.\r\n" + none +
                           "  GetApn\x1b[K" + half + "  GetApn\x1b[K" + half + "  GetImei\x1b[K" +
                           erase + "Getting IMEI...   ack error.\r\n" + half + "  GetImei\x1b[K" +
                           full + "  GetImei\x1b[K" + erase);
}

}  // namespace
}  // namespace tarvo::cli
