// The translations are complete: lupdate, run over the sources as
// scripts/update-translations runs it, finds every text of the window
// already in each .ts, and each has its translation, with the same
// placeholders and an access key where the source has one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <vector>

namespace {

// Splits a '|'-joined build list and drops empty parts, so "a||b|" gives "a" and "b".
QStringList Split(const char* joined) {
  return QString::fromUtf8(joined).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The files the globs (relative to the source folder, "folder/*.ext") name.
QStringList TranslatedSources() {
  QStringList files;
  const QDir root(QStringLiteral(TARVO_SOURCE_DIR));
  for (const QString& glob : Split(TARVO_TRANSLATED_GLOBS)) {
    const qsizetype slash = glob.lastIndexOf(QLatin1Char('/'));
    const QDir folder(root.filePath(glob.left(slash)));
    for (const QString& name : folder.entryList({glob.mid(slash + 1)}, QDir::Files, QDir::Name)) {
      files << folder.filePath(name);
    }
  }
  return files;
}

// One translation entry, with the context taken from the enclosing context's name element.
struct Message {
  QString context;
  QString source;
  QString translation;
  QString type;  // "unfinished", "vanished", "obsolete" or empty
};

// Streams the .ts file. A context's name sets the context for the messages after it, each message
// start resets the entry, and the entry is stored when its translation is met, so the source must
// come before the translation. An unreadable file records a failure and gives an empty list.
std::vector<Message> ReadMessages(const QString& path) {
  std::vector<Message> messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return messages;
  }
  QXmlStreamReader xml(&file);
  QString context;
  Message message;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    if (name == u"name") {
      context = xml.readElementText();
    } else if (name == u"message") {
      message = {context, {}, {}, {}};
    } else if (name == u"source") {
      message.source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (name == u"translation") {
      // The type attribute is taken before readElementText, which moves the reader past the start
      // element.
      message.type = xml.attributes().value(QStringLiteral("type")).toString();
      message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      messages.push_back(message);
    }
  }
  EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
  return messages;
}

QStringList Placeholders(const QString& text) {
  QStringList found;
  // Matches %1 and %L1 style markers. Sorting makes the order of the markers irrelevant, so "%2 of
  // %1" and "%1: %2" both give %1, %2.
  auto matches = QRegularExpression(QStringLiteral("%L?\\d+")).globalMatch(text);
  while (matches.hasNext()) found << matches.next().captured();
  found.sort();
  return found;
}

bool HasAccessKey(const QString& text) {
  // An escaped "&&" is a literal ampersand, so it is removed first: "Save && Quit" has no access
  // key, and "&Save" has one.
  return QString(text).remove(QStringLiteral("&&")).contains(QLatin1Char('&'));
}

TEST(TranslationTest, EveryTextHasItsEnglish) {
  const QStringList sources = TranslatedSources();
  // Guards against globs that match almost nothing, which would make the check below vacuous.
  ASSERT_GT(sources.size(), 10);
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  for (const QString& committed : Split(TARVO_TS_FILES)) {
    SCOPED_TRACE(committed.toStdString());
    // lupdate runs on a copy in a temporary folder, so the committed file stays as it is and can
    // be compared afterwards.
    const QString copy = work.filePath(QFileInfo(committed).fileName());
    ASSERT_TRUE(QFile::copy(committed, copy));

    QProcess lupdate;
    // Merged output means a failing exit shows lupdate's messages and errors together.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(TARVO_LUPDATE),
                  Split(TARVO_LUPDATE_OPTIONS) + sources + QStringList{"-ts", copy});
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();

    const std::vector<Message> messages = ReadMessages(copy);
    EXPECT_GT(messages.size(), 50u);
    for (const Message& m : messages) {
      const std::string where = m.context.toStdString() + ": \"" + m.source.toStdString() + "\"";
      // An entry passes only when it has no type, which excludes unfinished, vanished and
      // obsolete, and when it has non-empty text.
      EXPECT_TRUE(m.type.isEmpty() && !m.translation.isEmpty())
          << where << " has no English (" << m.type.toStdString()
          << "): run scripts/update-translations and translate it";
      EXPECT_EQ(Placeholders(m.translation), Placeholders(m.source)) << where;
      EXPECT_EQ(HasAccessKey(m.translation), HasAccessKey(m.source)) << where;
    }
    // Texts gone from the sources are gone from the file too.
    QFile before(committed), after(copy);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
    EXPECT_TRUE(before.readAll() == after.readAll())
        << "not as lupdate writes it from the sources: run scripts/update-translations";
  }
}

}  // namespace
