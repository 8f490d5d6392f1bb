/*
 * Shows one unit's stored events in a dialog. The constructor builds two tables, a note and three
 * buttons and wires them together. Load reads the unit's record read-only, reverses it so the
 * newest event comes first, and fills the event table, tagging each row's first cell with its
 * index in record_. Selecting a row runs ShowSelected, which finds the event through that index,
 * lists its changes, and enables the open button only when some change can be placed.
 * OpenAsConfiguration writes the event's values into the window's form, and ExportTo turns the
 * record back to oldest first before writing the service record. Load has to run first, since
 * record_ starts empty.
 */
#include "ui/history_dialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string_view>

#include "history/service_record.h"
#include "sys/atomic_file.h"
#include "ui/event_configuration.h"

namespace tarvo::ui {
namespace {

// Pairs a recorded event kind with its caption; the caption stays untranslated text until KindText
// passes it through HistoryDialog::tr.
struct KindCaption {
  std::string_view kind;
  const char* caption;
};

// The captions are marked with QT_TRANSLATE_NOOP under the dialog's context, so HistoryDialog::tr
// finds their translations at run time.
constexpr std::array kKindCaptions{
    KindCaption{history::kind::kConnect,
                QT_TRANSLATE_NOOP("tarvo::ui::HistoryDialog", "Подключение")},
    KindCaption{history::kind::kGet, QT_TRANSLATE_NOOP("tarvo::ui::HistoryDialog", "Чтение")},
    KindCaption{history::kind::kSet, QT_TRANSLATE_NOOP("tarvo::ui::HistoryDialog", "Запись")},
    KindCaption{history::kind::kReadAll,
                QT_TRANSLATE_NOOP("tarvo::ui::HistoryDialog", "Считать настройки")},
    KindCaption{history::kind::kWriteAll,
                QT_TRANSLATE_NOOP("tarvo::ui::HistoryDialog", "Загрузить настройки")},
    KindCaption{history::kind::kWriteChanged,
                QT_TRANSLATE_NOOP("tarvo::ui::HistoryDialog", "Записать изменённые")},
    KindCaption{history::kind::kWriteSelected,
                QT_TRANSLATE_NOOP("tarvo::ui::HistoryDialog", "Записать выбранные")},
    KindCaption{history::kind::kProfileRead,
                QT_TRANSLATE_NOOP("tarvo::ui::HistoryDialog", "Чтение профиля")},
    KindCaption{history::kind::kProfileWrite,
                QT_TRANSLATE_NOOP("tarvo::ui::HistoryDialog", "Запись профиля")},
    KindCaption{history::kind::kStationUnit,
                QT_TRANSLATE_NOOP("tarvo::ui::HistoryDialog", "Станция")},
};

QString Qs(const std::string& text) {
  return QString::fromStdString(text);
}

QString KindText(const std::string& kind) {
  for (const auto& row : kKindCaptions) {
    if (row.kind == kind) return HistoryDialog::tr(row.caption);
  }
  // A kind with no caption is shown as its stored text, untranslated, rather than left blank.
  return Qs(kind);
}

// The event's UTC time in the person's own.
QString LocalTime(const std::string& at) {
  // The stored time is parsed as ISO 8601 with milliseconds.
  const QDateTime time = QDateTime::fromString(Qs(at), Qt::ISODateWithMs);
  // A text that does not parse is shown exactly as stored, not as an empty or invalid time.
  if (!time.isValid()) return Qs(at);
  return time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// One line for the list: the only outcome line, a summary line that the
// event begins with, or how many of its operations succeeded.
QString OutcomeSummary(const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  // For example, {"get imei: success.", "set apn: failed."} has two lines and its first contains
  // ": ", so it is counted and gives "успешно 1 из 2"; a single line, or a first line without ":
  // ", is shown as it is.
  if (lines.size() == 1 || lines.front().find(": ") == std::string::npos) return Qs(lines.front());
  // Only lines ending exactly in ": success." count as succeeded.
  const auto succeeded = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.ends_with(": success.");
  });
  return HistoryDialog::tr("успешно %1 из %2").arg(succeeded).arg(lines.size());
}

QTableWidget* NewTable(const QStringList& headers) {
  // The table starts with no rows; the callers set the row count before filling it.
  auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
  table->setHorizontalHeaderLabels(headers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells are read-only and one row at a time can be selected, which is what Selected relies on.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

void SetRow(QTableWidget& table, int row, const QStringList& cells) {
  for (int column = 0; column < cells.size(); ++column) {
    table.setItem(row, column, new QTableWidgetItem(cells[column]));
  }
}

}  // namespace

// form_ binds to the caller's form, so that form must outlive the dialog.
HistoryDialog::HistoryDialog(Setup setup, QWidget* parent)
    : QDialog(parent),
      imei_(std::move(setup.imei)),
      target_(std::move(setup.target)),
      form_(setup.form) {
  setWindowTitle(tr("История устройства — IMEI %1").arg(Qs(imei_)));
  place_ = new QLabel(tr("История: %1").arg(Qs(target_.Described())));
  place_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  events_ = NewTable({tr("Время"), tr("Событие"), tr("Оператор"), tr("Станция"), tr("Итог")});
  changes_ = NewTable({tr("Настройка"), tr("Было"), tr("Стало")});
  changes_->setSelectionMode(QAbstractItemView::NoSelection);
  changes_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  changes_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  note_ = new QLabel;
  note_->setWordWrap(true);
  open_ = new QPushButton(tr("Открыть как конфигурацию"));
  export_ = new QPushButton(tr("Экспорт..."));
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(new QPushButton(tr("Закрыть")), QDialogButtonBox::RejectRole);
  buttons->addButton(open_, QDialogButtonBox::ActionRole);
  buttons->addButton(export_, QDialogButtonBox::ActionRole);
  // Both buttons start disabled. Open waits for a selected event with placeable values, and export
  // waits for a loaded, non-empty record.
  open_->setEnabled(false);
  export_->setEnabled(false);

  auto* column = new QVBoxLayout(this);
  column->addWidget(place_);
  column->addWidget(events_, 3);
  column->addWidget(new QLabel(tr("Настройки события: было → стало")));
  column->addWidget(changes_, 2);
  column->addWidget(note_);
  column->addWidget(buttons);
  resize(760, 560);

  // Selection changes drive ShowSelected, so the selectRow call in Load also fills the changes
  // table.
  connect(events_, &QTableWidget::itemSelectionChanged, this, &HistoryDialog::ShowSelected);
  connect(open_, &QPushButton::clicked, this, &HistoryDialog::OpenAsConfiguration);
  connect(export_, &QPushButton::clicked, this, &HistoryDialog::AskExportFile);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool HistoryDialog::Load() {
  // The previous load is cleared first, so a failed reload leaves an empty table and export
  // disabled instead of stale events.
  record_.clear();
  events_->setRowCount(0);
  export_->setEnabled(false);
  // Before the first event is delivered there is no file: no events yet.
  if (target_.engine == history::Engine::kSqlite &&
      !std::filesystem::exists(std::filesystem::path(target_.location))) {
    note_->setText(tr("В истории нет событий этого устройства."));
    // A missing file means no events yet, not a failure, so this counts as a successful load.
    return true;
  }
  // The store is opened read-only and lives only until Load returns.
  auto store = history::Store::Open(target_, {.readOnly = true});
  if (!store.ok()) {
    note_->setText(tr("История недоступна: %1").arg(Qs(store.error)));
    return false;
  }
  auto record = store.value->UnitRecord(imei_);
  if (!record.ok()) {
    note_->setText(tr("История недоступна: %1").arg(Qs(record.error)));
    return false;
  }
  // Reversing the store's record makes record_ newest first; ExportTo reverses it again.
  record_.assign(record.value.rbegin(), record.value.rend());
  events_->setRowCount(static_cast<int>(record_.size()));
  for (std::size_t i = 0; i < record_.size(); ++i) {
    const history::Event& event = record_[i].event;
    SetRow(*events_, static_cast<int>(i),
           {LocalTime(event.at), KindText(event.kind), Qs(event.operatorName), Qs(event.station),
            OutcomeSummary(event.outcome)});
    // Each row keeps its index into record_ in column 0's UserRole, and Selected reads it back.
    events_->item(static_cast<int>(i), 0)->setData(Qt::UserRole, static_cast<qulonglong>(i));
  }
  events_->resizeColumnsToContents();
  export_->setEnabled(!record_.empty());
  note_->setText(record_.empty() ? tr("В истории нет событий этого устройства.") : QString());
  // Selecting row 0 fires itemSelectionChanged, so the newest event's changes appear at once.
  if (!record_.empty()) events_->selectRow(0);
  return true;
}

const history::Event* HistoryDialog::Selected() const {
  const QTableWidgetItem* item = events_->item(events_->currentRow(), 0);
  if (item == nullptr) return nullptr;
  const auto at = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
  // An index out of range of record_ gives nullptr instead of reading past the vector.
  return at < record_.size() ? &record_[at].event : nullptr;
}

void HistoryDialog::ShowSelected() {
  const history::Event* event = Selected();
  changes_->setRowCount(0);
  // An event whose changes are all fingerprints or non-settings leaves the open button disabled.
  open_->setEnabled(event != nullptr && HasPlaceableValues(*event));
  if (event == nullptr) return;
  changes_->setRowCount(static_cast<int>(event->changes.size()));
  for (std::size_t i = 0; i < event->changes.size(); ++i) {
    const auto& change = event->changes[i];
    SetRow(*changes_, static_cast<int>(i),
           {Qs(change.key), Qs(history::ShownValue(change.before)),
            Qs(history::ShownValue(change.after))});
  }
}

void HistoryDialog::OpenAsConfiguration() {
  const history::Event* event = Selected();
  if (event == nullptr) return;
  // This changes the window's form directly; no operation is queued and nothing reaches the
  // device.
  const PlacedEvent placed = PlaceEventValues(form_, *event);
  QString text = tr("Значения события внесены в окно: %1. На устройство ничего не отправлено.")
                     .arg(placed.placed);
  if (!placed.fingerprints.empty()) {
    // A std::set names each fingerprinted key once, in sorted order, even if the event recorded it
    // more than once.
    const std::set<std::string> keys(placed.fingerprints.begin(), placed.fingerprints.end());
    QStringList names;
    for (const auto& key : keys) names << Qs(key);
    text += QLatin1Char('\n') +
            tr("Пароли и ключи хранятся в истории только как отпечатки и не могут быть "
               "восстановлены; их поля оставлены как были: %1.")
                .arg(names.join(QStringLiteral(", ")));
  }
  note_->setText(text);
}

bool HistoryDialog::ExportTo(const QString& path) {
  if (record_.empty()) return false;
  // The service record is built from a copy of record_ reversed to oldest first; record_ itself
  // stays newest first.
  const std::vector<history::StoredEvent> oldestFirst(record_.rbegin(), record_.rend());
  const auto written = sys::WriteFileAtomically(std::filesystem::path(path.toStdString()),
                                                history::ServiceRecordHtml(imei_, oldestFirst));
  // On failure, the error's text goes into the note and the target path is not reported as saved.
  if (!written) {
    note_->setText(tr("Не удалось записать файл: %1").arg(Qs(written.error())));
    return false;
  }
  note_->setText(tr("Сервисная запись сохранена в %1.").arg(path));
  return true;
}

void HistoryDialog::AskExportFile() {
  const QString path = QFileDialog::getSaveFileName(this, tr("Экспорт истории устройства"),
                                                    QStringLiteral("imei-%1.html").arg(Qs(imei_)),
                                                    tr("Страницы HTML (*.html)"));
  // A cancelled file dialog returns an empty path and nothing is written; ExportTo's result is not
  // needed here because it puts its own outcome in the note.
  if (!path.isEmpty()) ExportTo(path);
}

}  // namespace tarvo::ui
