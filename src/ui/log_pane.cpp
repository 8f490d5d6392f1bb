/*
 * A text view the program only appends to, with black base and white text set for every colour
 * group, and a minimum height of seven lines. Text arrives with CR LF breaks, is stored with LF,
 * and Text turns it back into CR LF. Scrolling to the end is deferred to the event loop and done
 * once per batch.
 */
#include "ui/log_pane.h"

#include <QFontMetrics>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <utility>

namespace tarvo::ui {

namespace {
constexpr int kVisibleLines = 7;
}

LogPane::LogPane(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QPalette colours = palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colours.setColor(group, QPalette::Base, Qt::black);
    colours.setColor(group, QPalette::Text, Qt::white);
  }
  setPalette(colours);
  const int lines = fontMetrics().lineSpacing() * kVisibleLines;
  // Seven line spacings, plus the frame on both sides and the document margin at top and bottom.
  setMinimumHeight(lines + 2 * frameWidth() + static_cast<int>(document()->documentMargin() * 2));
}

void LogPane::Append(std::string_view text) {
  QString piece = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  end.insertText(piece);
  // Scrolled to the end once for a run of lines, not once a line: each
  // scroll moves the pane's pixels on the spot.
  if (!std::exchange(scrollPending_, true)) {
    // Queued, so it runs after the current run of Append calls returns to the event loop;
    // scrollPending_ stays set until then, so later appends queue nothing more.
    QMetaObject::invokeMethod(this, &LogPane::ScrollToEnd, Qt::QueuedConnection);
  }
  emit appended();
}

void LogPane::ScrollToEnd() {
  scrollPending_ = false;
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QString LogPane::LastLine() const {
  return document()->lastBlock().text();
}

std::string LogPane::Text() const {
  QString text = toPlainText();
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text.toStdString();
}

}  // namespace tarvo::ui
