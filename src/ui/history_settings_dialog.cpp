/*
 * Shows where the history is kept and lets the person choose between the default SQLite file and a
 * PostgreSQL connection string. StoreFacts opens a target read-only and reports its schema
 * version, event count and how secrets are kept, or the reason it cannot. The dialog keeps the
 * real connection string in connection_ while the field shows it masked. TakeField merges what was
 * typed back into connection_, and both Check and Save call it first so that they work on the
 * unmasked string.
 */
#include "ui/history_settings_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "history/store.h"
#include "ui/history_store_choice.h"

namespace tarvo::ui {
namespace {

QString Qs(const std::string& text) {
  return QString::fromStdString(text);
}

bool IsConnectionString(const std::string& text) {
  return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

}  // namespace

QString StoreFacts(const history::StoreTarget& target) {
  QStringList lines{
      HistorySettingsDialog::tr("Хранилище: %1").arg(Qs(target.Described())),
      HistorySettingsDialog::tr("Движок: %1")
          .arg(target.engine == history::Engine::kSqlite ? QStringLiteral("SQLite")
                                                         : QStringLiteral("PostgreSQL"))};
  // A SQLite file that does not exist yet is reported as not created, and no store is opened for
  // it.
  if (target.engine == history::Engine::kSqlite &&
      !std::filesystem::exists(std::filesystem::path(target.location))) {
    lines << HistorySettingsDialog::tr("Ещё не создано: оно создаётся при записи первого события.");
    return lines.join(QLatin1Char('\n'));
  }
  // Each failure, first the open and then Info, adds one line with its reason and returns early,
  // so the place and engine lines are always shown.
  auto store = history::Store::Open(target, {.readOnly = true});
  if (!store.ok()) {
    lines << HistorySettingsDialog::tr("Недоступно: %1").arg(Qs(store.error));
    return lines.join(QLatin1Char('\n'));
  }
  const auto info = store.value->Info();
  if (!info.ok()) {
    lines << HistorySettingsDialog::tr("Недоступно: %1").arg(Qs(info.error));
    return lines.join(QLatin1Char('\n'));
  }
  // Reaching these lines requires both the open and the Info query to have succeeded.
  lines << HistorySettingsDialog::tr("Версия схемы: %1").arg(info.value.schemaVersion)
        << HistorySettingsDialog::tr("Событий: %1").arg(info.value.events)
        << (info.value.keepSecrets
                ? HistorySettingsDialog::tr("Пароли и ключи: хранятся открыто")
                : HistorySettingsDialog::tr("Пароли и ключи: хранятся как отпечатки"));
  return lines.join(QLatin1Char('\n'));
}

HistorySettingsDialog::HistorySettingsDialog(const history::StoreTarget& current, std::string saved,
                                             QWidget* parent)
    : QDialog(parent), connection_(std::move(saved)) {
  setWindowTitle(tr("Настройки истории"));
  auto* column = new QVBoxLayout(this);

  auto* where = new QGroupBox(tr("Где ведётся история"));
  auto* whereColumn = new QVBoxLayout(where);
  facts_ = new QLabel(StoreFacts(current));
  facts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  whereColumn->addWidget(facts_);
  // The environment variable overrides the saved choice when the window resolves its store, so the
  // person is told the choice waits until the variable is unset.
  if (StoreSetByEnvironment()) {
    auto* environment = new QLabel(
        tr("Задана переменная окружения TARVOCONFIG_DB: пока она задана, история ведётся там, "
           "куда она указывает, а выбор ниже вступит в силу без неё."));
    environment->setWordWrap(true);
    whereColumn->addWidget(environment);
  }
  column->addWidget(where);

  auto* choice = new QGroupBox(tr("Вести историю"));
  auto* choiceColumn = new QVBoxLayout(choice);
  defaultFile_ = new QRadioButton(
      tr("в файле SQLite на этом ПК: %1").arg(Qs(history::DefaultStorePath().string())));
  postgres_ = new QRadioButton(tr("в базе PostgreSQL, общей для нескольких ПК:"));
  // The field shows connection_ with its password masked; the real password stays only in
  // connection_.
  field_ = new QLineEdit(MaskedConnection(connection_));
  field_->setPlaceholderText(QStringLiteral("postgresql://user@host/database"));
  check_ = new QPushButton(tr("Проверить"));
  auto* fieldRow = new QHBoxLayout;
  fieldRow->addWidget(field_, 1);
  fieldRow->addWidget(check_);
  choiceColumn->addWidget(defaultFile_);
  choiceColumn->addWidget(postgres_);
  choiceColumn->addLayout(fieldRow);
  column->addWidget(choice);
  (connection_.empty() ? defaultFile_ : postgres_)->setChecked(true);
  // The field and the check button are usable only while PostgreSQL is chosen, and the toggled
  // handler keeps them in step.
  field_->setEnabled(postgres_->isChecked());
  check_->setEnabled(postgres_->isChecked());

  note_ = new QLabel;
  note_->setWordWrap(true);
  column->addWidget(note_);
  auto* buttons = new QDialogButtonBox;
  ok_ = new QPushButton(tr("ОК"));
  ok_->setDefault(true);
  buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
  buttons->addButton(new QPushButton(tr("Отмена")), QDialogButtonBox::RejectRole);
  column->addWidget(buttons);
  setMinimumWidth(560);

  connect(postgres_, &QRadioButton::toggled, this, [this](bool on) {
    field_->setEnabled(on);
    check_->setEnabled(on);
  });
  // Once entered, the password is masked; the string keeps it.
  connect(field_, &QLineEdit::editingFinished, this, &HistorySettingsDialog::TakeField);
  connect(check_, &QPushButton::clicked, this, &HistorySettingsDialog::Check);
  connect(buttons, &QDialogButtonBox::accepted, this, &HistorySettingsDialog::Save);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void HistorySettingsDialog::TakeField() {
  // EnteredConnection puts the saved password back where the field still shows the mask, then the
  // field is masked again.
  connection_ = EnteredConnection(field_->text(), connection_);
  field_->setText(MaskedConnection(connection_));
}

void HistorySettingsDialog::Check() {
  TakeField();
  // A string with the wrong prefix is reported without any attempt to connect.
  if (!IsConnectionString(connection_)) {
    note_->setText(tr("Строка подключения начинается с postgresql://"));
    return;
  }
  // The facts of the entered target go into the note, while facts_ keeps describing the store in
  // use now.
  note_->setText(StoreFacts(history::TargetOf(connection_)));
}

void HistorySettingsDialog::Save() {
  if (defaultFile_->isChecked()) {
    // Choosing the default file clears connection_, so choice() returns "".
    connection_.clear();
    accept();
    return;
  }
  TakeField();
  if (!IsConnectionString(connection_)) {
    note_->setText(tr("Строка подключения начинается с postgresql://"));
    // The dialog stays open with the reason until the string has a PostgreSQL prefix or the
    // default file is chosen.
    return;
  }
  accept();
}

}  // namespace tarvo::ui
