#include "ui/log_pane.h"

#include <QFontMetrics>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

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
  setMinimumHeight(lines + 2 * frameWidth() + static_cast<int>(document()->documentMargin() * 2));
}

void LogPane::Append(std::string_view text) {
  QString piece = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  end.insertText(piece);
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  emit appended();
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
