// The window program's command line: --help, --version and anything it does
// not know are answered on the terminal, and no window opens.
#include <gtest/gtest.h>

#include <QProcess>

namespace {

struct Answer {
  bool finished;
  int status;
  QString out;
  QString err;
};

// A window would wait for its user: a run that does not end soon opened one.
Answer RunApp(const QStringList& arguments) {
  QProcess app;
  app.start(QStringLiteral(TARVO_APP_PROGRAM), arguments);
  const bool finished = app.waitForFinished(20000);
  if (!finished) {
    app.kill();
    app.waitForFinished();
  }
  return {finished, app.exitCode(), QString::fromLocal8Bit(app.readAllStandardOutput()),
          QString::fromLocal8Bit(app.readAllStandardError())};
}

TEST(AppCommandLine, HelpVersionAndUnknownWordsAnswerWithoutAWindow) {
  const struct {
    QStringList arguments;
    int status;
    QString out;  // contained in standard output
    QString err;  // contained in standard error
  } cases[] = {
      {{"--help"}, 0, "Usage: tarvoconfig [options] [FILE]\n", ""},
      {{"-h"}, 0, "--version", ""},
      {{"--version"}, 0, "tarvoconfig " TARVO_VERSION "\n", ""},
      {{"--bogus"}, 2, "", "Unknown option 'bogus'"},
      {{"first.json", "stray"}, 2, "", "unknown argument stray"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Answer a = RunApp(c.arguments);
    ASSERT_TRUE(a.finished) << "a window opened";
    EXPECT_EQ(a.status, c.status) << a.err.toStdString();
    EXPECT_TRUE(a.out.contains(c.out)) << a.out.toStdString();
    EXPECT_TRUE(a.err.contains(c.err)) << a.err.toStdString();
    if (c.status != 0) {
      EXPECT_TRUE(a.out.isEmpty());
    }
  }
}

}  // namespace
