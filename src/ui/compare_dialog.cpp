/*
 * Builds and runs the comparison dialog. Fill turns the bulk read's outcomes and a snapshot of the
 * window into one row per profile value, ticking each row that differs and would be sent; ShowRows
 * then hides rows under "Только различия". TickSetting, connected only after Fill, keeps the ticks
 * of one setting together. WriteTicked passes the ticked settings to the main window's write and
 * locks the dialog through SetWriting until its callback fills the result column through
 * ShowResults. Meanwhile reject and closeEvent refuse to close the dialog.
 */
#include "ui/compare_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <deque>
#include <map>

#include "profile/profile_values.h"
#include "profile/read_back.h"
#include "protocol/bulk_sequences.h"
#include "ui/change_view.h"
#include "ui/control_snapshot.h"
#include "ui/input_places.h"
#include "ui/main_window.h"
#include "ui/settings_write.h"

namespace tarvo::ui {
namespace {

// The table's column order; kColumns is their count, used when the table is created.
enum Column { kTick, kSetting, kOnDevice, kInWindow, kResult, kColumns };

// The ids of the dialog's own controls, as page controls carry theirs.
constexpr int kTableId = 32791 * 10 + 1;
constexpr int kOnlyDifferencesId = 32791 * 10 + 2;
constexpr int kWriteId = 32791 * 10 + 3;
constexpr int kCloseId = 32791 * 10 + 4;

// The id is stored as decimal text in the accessible description, beside a readable accessible
// name.
void Describe(QWidget& widget, int id, const QString& name) {
  widget.setAccessibleDescription(QString::number(id));
  widget.setAccessibleName(name);
}

}  // namespace

CompareDialog::CompareDialog(MainWindow& window, const protocol::MemoryForm& device,
                             const std::vector<protocol::Outcome>& reads)
    : QDialog(&window), window_(window) {
  setWindowTitle(tr("Сравнение с устройством"));
  auto* column = new QVBoxLayout(this);
  counts_ = new QLabel;
  onlyDifferences_ = new QCheckBox(tr("Только различия"));
  // Starts checked, so the first view after Fill shows only rows that differ or are left out.
  onlyDifferences_->setChecked(true);
  table_ = new QTableWidget(0, kColumns);
  table_->setHorizontalHeaderLabels(
      {QString(), tr("Настройка"), tr("На устройстве"), tr("В окне"), tr("Результат")});
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setTabKeyNavigation(false);
  QHeaderView& header = *table_->horizontalHeader();
  for (int c : {kTick, kOnDevice, kInWindow})
    header.setSectionResizeMode(c, QHeaderView::ResizeToContents);
  header.setSectionResizeMode(kSetting, QHeaderView::Stretch);
  header.setSectionResizeMode(kResult, QHeaderView::ResizeToContents);
  write_ = new QPushButton(tr("Записать выбранные"));
  close_ = new QPushButton(tr("Закрыть"));
  // Kept from being an auto-default button, so focus on it does not make Enter start a write.
  write_->setAutoDefault(false);
  Describe(*table_, kTableId, tr("Различия"));
  Describe(*onlyDifferences_, kOnlyDifferencesId, onlyDifferences_->text());
  Describe(*write_, kWriteId, write_->text());
  Describe(*close_, kCloseId, close_->text());
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(write_, QDialogButtonBox::ActionRole);
  buttons->addButton(close_, QDialogButtonBox::RejectRole);
  auto* top = new QHBoxLayout;
  top->addWidget(counts_, 1);
  top->addWidget(onlyDifferences_);
  column->addLayout(top);
  column->addWidget(table_, 1);
  column->addWidget(buttons);
  connect(onlyDifferences_, &QCheckBox::toggled, this, &CompareDialog::ShowRows);
  connect(write_, &QPushButton::clicked, this, &CompareDialog::WriteTicked);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  // A space on the focused row ticks it, as it does a check box.
  connect(table_, &QTableWidget::itemActivated, this, [](QTableWidgetItem* item) {
    if (!item || !(item->flags() & Qt::ItemIsUserCheckable)) return;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  Fill(device, reads);
  // Connected after Fill; otherwise each tick set while filling would already run TickSetting.
  connect(table_, &QTableWidget::itemChanged, this, &CompareDialog::TickSetting);
  resize(900, 480);
}

void CompareDialog::Run(MainWindow& window, const protocol::MemoryForm& device,
                        const std::vector<protocol::Outcome>& reads) {
  // The dialog lives on the stack only for the length of exec(), so it is destroyed as soon as it
  // closes.
  CompareDialog dialog(window, device, reads);
  dialog.exec();
}

void CompareDialog::Fill(const protocol::MemoryForm& device,
                         const std::vector<protocol::Outcome>& reads) {
  profile::Outcomes outcomes;
  const auto sequence = protocol::ReadAllSequence();
  // Pairs outcomes with the read-all sequence by position, keyed by entry and index; whichever
  // list is longer is cut to the other's length.
  for (std::size_t i = 0; i < reads.size() && i < sequence.size(); ++i) {
    outcomes[{sequence[i].entry, sequence[i].index}] = reads[i];
  }
  const protocol::MemoryForm shown = ControlSnapshot(window_.controls());
  // The window's values held as a profile holds them, setting by setting,
  // and compared as the command line's diff compares them.
  std::deque<profile::ProfileEntry> entries;
  for (const auto& setting : profile::ProfileSettings()) {
    if (setting.information()) continue;
    profile::HeldSetting h;
    h.setting = &setting;
    for (const auto* c : setting.controls) {
      entries.push_back({c, profile::ProfileValue(shown, *c)});
      h.entries.push_back(&entries.back());
    }
    const bool read = profile::ReadSucceeded(outcomes, *h.setting);
    (void)profile::DiffSetting(h, device, read);
    // Why a write would leave a differing value out, as the diff says it: a
    // setting with no value at all is left as the device has it; otherwise
    // the value waits for its setting to be switched on.
    const QString leftOutNote = read && h.sent.empty() && h.nothingToGive()
                                    ? tr("(нет значения для записи)")
                                    : tr("(не отправляется, пока настройка выключена)");
    for (const auto* e : h.entries) {
      const profile::Json now = profile::ProfileValue(device, *e->control);
      // When the setting's read failed, every value counts as differing and sent, so its row is
      // ticked and shows "(не прочитано)".
      const bool sent = !read || h.sent.contains(e->control->id);
      const bool differs = !read || now != e->value;
      // A row that differs and would be sent is counted; one that differs but would not be sent is
      // marked as left out.
      rows_.push_back({e->control, h.setting, differs && sent, differs && !sent});
      const int r = table_->rowCount();
      table_->insertRow(r);
      auto* tick = new QTableWidgetItem;
      if (differs && sent) {
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Checked);
        // Only checkable rows are counted, so a left-out difference appears in the table but not
        // in the count.
        ++differing_;
      } else {
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      }
      table_->setItem(r, kTick, tick);
      const auto* place = PlaceOf(e->control->id);
      table_->setItem(r, kSetting,
                      new QTableWidgetItem(place ? PlaceText(*place)
                                                 : QString::fromUtf8(e->control->key.data())));
      table_->item(r, kSetting)
          ->setToolTip(QString::fromUtf8(e->control->key.data(),
                                         static_cast<qsizetype>(e->control->key.size())));
      QString onDevice = read ? ShownValue(*e->control, now) : tr("(не прочитано)");
      QString inWindow = ShownValue(*e->control, e->value);
      if (read && differs && !sent) inWindow += QStringLiteral(" ") + leftOutNote;
      table_->setItem(r, kOnDevice, new QTableWidgetItem(onDevice));
      table_->setItem(r, kInWindow, new QTableWidgetItem(inWindow));
      table_->setItem(r, kResult, new QTableWidgetItem);
    }
  }
  // For example, 3 ticked rows out of 20 read "Различий: 3 из 20". With none, the write button
  // stays disabled.
  counts_->setText(tr("Различий: %1 из %2").arg(differing_).arg(rows_.size()));
  write_->setEnabled(differing_ > 0);
  ShowRows();
}

void CompareDialog::ShowRows() {
  const bool only = onlyDifferences_->isChecked();
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const Row& row = rows_[static_cast<std::size_t>(r)];
    // A value left out while its setting is off is a difference a person
    // should see, though it is not counted.
    const bool shown = !only || row.differs || row.leftOut;
    table_->setRowHidden(r, !shown);
  }
}

void CompareDialog::SetTicked(std::string_view key, bool ticked) {
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    // Every row with the key is set, while rows that are not checkable keep their state. Each
    // change then passes through TickSetting, which ticks the rest of that setting as well.
    if (rows_[static_cast<std::size_t>(r)].control->key != key) continue;
    auto* tick = table_->item(r, kTick);
    if (tick->flags() & Qt::ItemIsUserCheckable)
      tick->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
}

void CompareDialog::TickSetting(QTableWidgetItem* item) {
  // Ignores changes in other columns, such as result texts set after a write, and ignores items
  // that are not checkable.
  if (!item || item->column() != kTick || !(item->flags() & Qt::ItemIsUserCheckable)) return;
  const auto* setting = rows_[static_cast<std::size_t>(item->row())].setting;
  const Qt::CheckState state = item->checkState();
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    if (rows_[static_cast<std::size_t>(r)].setting != setting) continue;
    auto* tick = table_->item(r, kTick);
    // Skips rows already in the new state, so the itemChanged raised by each setCheckState ends
    // without another round.
    if ((tick->flags() & Qt::ItemIsUserCheckable) && tick->checkState() != state) {
      tick->setCheckState(state);
    }
  }
}

void CompareDialog::WriteTicked() {
  if (writing_) return;
  std::vector<int> sent;
  std::vector<const profile::ProfileSetting*> settings;
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    // Rows are taken in table order. Each setting is kept once, in the order of its first ticked
    // row, since a write sends a setting whole.
    if (table_->item(r, kTick)->checkState() != Qt::Checked) continue;
    sent.push_back(r);
    const auto* setting = rows_[static_cast<std::size_t>(r)].setting;
    if (std::find(settings.begin(), settings.end(), setting) == settings.end()) {
      settings.push_back(setting);
    }
  }
  // With nothing ticked there is no write, and the dialog stays as it is.
  if (settings.empty()) return;
  SetWriting(true);
  // The dialog cannot be closed while the write runs; the guard is for a
  // parent that goes all the same.
  const QPointer<CompareDialog> self(this);
  // The callback holds a guarded pointer and a copy of the row indices, so it can run after this
  // call has returned.
  const bool started =
      window_.WriteSettings(settings, ChosenWrite::kSelected,
                            [self, sent](const MainWindow::WriteResults& results,
                                         const std::vector<std::string>& problems) {
                              if (!self) return;
                              self->ShowResults(sent, results, problems);
                              self->SetWriting(false);
                              emit self->writeFinished();
                            });
  // If the window does not start the write, the dialog is unlocked here at once.
  if (!started) SetWriting(false);
}

void CompareDialog::SetWriting(bool writing) {
  writing_ = writing;
  write_->setEnabled(!writing);
  close_->setEnabled(!writing);
  table_->setEnabled(!writing);
  onlyDifferences_->setEnabled(!writing);
}

void CompareDialog::ShowResults(const std::vector<int>& sent,
                                const std::vector<SettingResult>& results,
                                const std::vector<std::string>& problems) {
  std::map<const profile::ProfileSetting*, const SettingResult*> of;
  // Results are looked up by their setting. A sent row whose setting has no result keeps its empty
  // result cell and its tick.
  for (const auto& result : results) of[result.held->setting] = &result;
  // A write refused before anything was sent says why on every row.
  const QString refused = problems.empty()
                              ? QString()
                              : tr("не записано: %1").arg(QString::fromStdString(problems.front()));
  for (int r : sent) {
    if (!refused.isEmpty()) {
      table_->item(r, kResult)->setText(refused);
      continue;
    }
    const auto it = of.find(rows_[static_cast<std::size_t>(r)].setting);
    if (it == of.end()) continue;
    // Every row of one setting gets the same result text.
    table_->item(r, kResult)->setText(ResultText(*it->second));
    // Written once; what is left to write is the person's next choice.
    table_->item(r, kTick)->setCheckState(it->second->took() ? Qt::Unchecked : Qt::Checked);
  }
}

void CompareDialog::reject() {
  // Esc and "Закрыть" both end here, and neither does anything while writing_ is set.
  if (!writing_) QDialog::reject();
}

void CompareDialog::closeEvent(QCloseEvent* event) {
  // The window's close box is ignored in the same way while a write runs.
  if (writing_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace tarvo::ui
