// What a person can put into an edit (typing limits, digits, upper case) and
// the live input filters, which also trim what an operation places.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "ui/window_fixture.h"

namespace tarvo::ui {
namespace {

enum class How { kTyped, kPasted, kPlaced };

struct EntryCase {
  protocol::ControlId id;
  How how;
  std::string text;
  std::string expected;
};

void PrintTo(const EntryCase& c, std::ostream* out) {
  static const char* const kHow[] = {"typed", "pasted", "placed"};
  *out << kHow[static_cast<int>(c.how)] << " \"" << c.text << "\" into " << c.id;
}

class TypingTest : public WindowTest, public ::testing::WithParamInterface<EntryCase> {
 protected:
  void Enter(protocol::ControlId id, How how, const std::string& text) {
    auto& edit = Get<QLineEdit>(id);
    const QString q = QString::fromStdString(text);
    switch (how) {
      case How::kTyped:
        edit.setFocus();
        for (QChar c : q) {
          // Letters beyond ASCII have no key code of their own here; the
          // edit takes the text a key carries.
          if (c.unicode() < 0x80) {
            QTest::keyClick(&edit, static_cast<char>(c.unicode()));
          } else {
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
          }
        }
        break;
      case How::kPasted:
        QApplication::clipboard()->setText(q);
        edit.setFocus();
        edit.paste();
        break;
      case How::kPlaced:
        window.form().SetText(id, text);
        break;
    }
  }
};

TEST_P(TypingTest, LeavesTheTextTheRulesAllow) {
  const EntryCase& c = GetParam();
  Enter(c.id, c.how, c.text);
  EXPECT_EQ(Get<QLineEdit>(c.id).text().toStdString(), c.expected);
  EXPECT_EQ(window.form().Text(c.id), c.expected);
}

const std::string kHex31 = "0123456789ABCDEF0123456789ABCDE";

INSTANTIATE_TEST_SUITE_P(
    Filters, TypingTest,
    ::testing::Values(
        // Volumes and microphone: at most 5, one deletion per change.
        EntryCase{1012, How::kTyped, "6", ""}, EntryCase{1012, How::kTyped, "12", "1"},
        EntryCase{1012, How::kPasted, "999", ""}, EntryCase{1012, How::kPlaced, "999", ""},
        EntryCase{1019, How::kPlaced, "57", "5"},
        // Button numbers: the last character a digit or "+"; the middle is not judged.
        EntryCase{1004, How::kPasted, "12ab", "12"}, EntryCase{1004, How::kPasted, "a1", "a1"},
        EntryCase{1004, How::kTyped, "+7 9", "+79"},
        // Hex digits for EUIs, keys, MACs and the namespace.
        EntryCase{1221, How::kTyped, kHex31 + "G", kHex31},
        EntryCase{1212, How::kTyped, "ab12", "AB12"},
        EntryCase{1501, How::kPlaced, "A1B2C3D4E5FZ", "A1B2C3D4E5F"},
        EntryCase{1548, How::kTyped, "9", ""}, EntryCase{1548, How::kTyped, "8", "8"},
        EntryCase{1129, How::kTyped, "65536", "6553"}, EntryCase{1603, How::kPlaced, "7201", "720"},
        EntryCase{1609, How::kTyped, "601", "60"}, EntryCase{1715, How::kTyped, "2", ""},
        EntryCase{1542, How::kPasted, "61", "6"}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

INSTANTIATE_TEST_SUITE_P(
    Rules, TypingTest,
    ::testing::Values(
        // The typing limit binds typing and pasting only.
        EntryCase{1112, How::kTyped, std::string(55, 'a'), std::string(50, 'a')},
        EntryCase{1004, How::kPasted, std::string(30, '1'), std::string(25, '1')},
        EntryCase{1112, How::kPlaced, std::string(120, 'a'), std::string(120, 'a')},
        // Digits only, as typed or pasted; an operation places what it reads.
        EntryCase{1013, How::kTyped, "a3", "3"}, EntryCase{1107, How::kPasted, "1x2", "12"},
        EntryCase{1101, How::kPlaced, "ID-77", "ID-77"},
        // Upper case for what is typed.
        EntryCase{1544, How::kTyped, "abcdef", "ABCDEF"},
        EntryCase{1537, How::kPlaced, "a1b2", "a1b2"},
        // Read-only edits take nothing from the keyboard.
        EntryCase{1023, How::kTyped, "12", ""},
        // Edits without rules take anything, Cyrillic included.
        EntryCase{1304, How::kTyped, "Сеть 5", "Сеть 5"}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

TEST_F(WindowTest, PlacedTextOverTheLimitCanBeShortenedButNotLengthened) {
  auto& edit = Get<QLineEdit>(1121);  // MQTT user name, limit 19
  window.form().SetText(1121, std::string(25, 'u'));
  edit.setFocus();
  edit.end(false);
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.text().toStdString(), std::string(25, 'u'));
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text().toStdString(), std::string(24, 'u'));
  edit.setText(QString(18, 'u'));
  edit.end(false);
  QTest::keyClicks(&edit, "xyz");
  EXPECT_EQ(edit.text().toStdString(), std::string(18, 'u') + "x");
}

TEST_F(WindowTest, TypingIntoTheMiddleKeepsTheCaretAndTheRules) {
  auto& edit = Get<QLineEdit>(1212);  // DEV_EUI: upper case, hex filter on the last character
  QTest::keyClicks(&edit, "abef");
  edit.setCursorPosition(2);
  QTest::keyClicks(&edit, "cd");
  EXPECT_EQ(edit.text(), "ABCDEF");
  EXPECT_EQ(edit.cursorPosition(), 4);
}

}  // namespace
}  // namespace tarvo::ui
