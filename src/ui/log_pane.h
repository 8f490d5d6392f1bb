// The read-only log under the pages: white text on black, every progress and
// outcome text appended at the end, each carrying its own line end.
#pragma once

#include <QPlainTextEdit>
#include <string_view>

namespace tarvo::ui {

class LogPane : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit LogPane(QWidget* parent = nullptr);

  // Appends at the end whatever the caret or selection; CR LF ends a line.
  void Append(std::string_view text);
  // The text of the last line, after its last line end: the progress text of
  // an operation still waiting for its outcome.
  QString LastLine() const;
  // The whole log with CR LF line ends, as appended.
  std::string Text() const;

 signals:
  void appended();

 private:
  void ScrollToEnd();

  bool scrollPending_ = false;
};

}  // namespace tarvo::ui
