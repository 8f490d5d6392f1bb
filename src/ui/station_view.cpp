/*
 * Runs a station from a dialog. Start merges the defaults with the dialog's fields, prepares a
 * Station over a FrontEnd, and runs it on runner_. When Run returns, Ended is queued back to the
 * view's thread. FrontEnd receives the engine's calls on the units' threads and posts them to the
 * view's thread. Ask blocks its unit on a promise until Answer, Enqueue or Close gives it a value.
 * Stop halts the run and releases every waiting question. Ended joins the thread and resets the
 * buttons. The counters refresh every second and after each verdict.
 */
#include "ui/station_view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QVBoxLayout>

namespace tarvo::ui {

using station::HardwareTest;
using station::UnitReport;
using station::Verdict;

namespace {

// The window's question for each test, in the order of HardwareTest.
constexpr std::array<const char*, 4> kQuestions{
    QT_TRANSLATE_NOOP("StationView", "Горит зелёный светодиод?"),
    QT_TRANSLATE_NOOP("StationView", "Горит красный светодиод?"),
    QT_TRANSLATE_NOOP("StationView", "Слышен звук?"),
    QT_TRANSLATE_NOOP("StationView", "Вибрирует устройство?"),
};
// Each index is cast to HardwareTest in Start, so the order must match kQuestions and the enum.
constexpr std::array<const char*, 4> kTestNames{
    QT_TRANSLATE_NOOP("StationView", "Зелёный светодиод"),
    QT_TRANSLATE_NOOP("StationView", "Красный светодиод"),
    QT_TRANSLATE_NOOP("StationView", "Звук"),
    QT_TRANSLATE_NOOP("StationView", "Вибрация"),
};

// These indices match the header labels set in the constructor.
constexpr int kPortColumn = 0;
constexpr int kImeiColumn = 1;
constexpr int kVerdictColumn = 2;

// Translates in the context named by the QT_TRANSLATE_NOOP marks, so the marked texts find their
// translations.
QString Tr(const char* text) {
  return QCoreApplication::translate("StationView", text);
}

}  // namespace

// The engine's calls, made on the units' threads, handed to the view on its
// own thread. A view already gone takes nothing; a question then has no
// answer, as after "Стоп".
class StationView::FrontEnd : public station::StationFrontEnd {
 public:
  // The QPointer turns null once the view is destroyed.
  explicit FrontEnd(StationView& view) : view_(&view) {}

  void UnitTaken(const std::string& port) override {
    const QString name = QString::fromStdString(port);
    Post([name](StationView& view) { view.ShowTaken(name); });
  }
  void UnitEnded(const UnitReport& report) override {
    Post([report](StationView& view) { view.ShowVerdict(report); });
  }
  std::optional<bool> Ask(const std::string& port, const std::string& imei,
                          HardwareTest test) override {
    // The answer is shared by this thread's future and the Question, so a value can come from the
    // view or from Close.
    auto answer = std::make_shared<PendingAnswer>();
    auto future = answer->promise.get_future();
    {
      std::lock_guard lock(mutex_);
      // The check and the push share Close's lock. A question is either refused here or is in
      // pending_ before Close releases it, so none slips between them.
      if (closed_) return std::nullopt;
      pending_.push_back(answer);
    }
    Question question{QString::fromStdString(port), QString::fromStdString(imei), test, answer};
    // If the call cannot be queued, the unit gets no answer instead of waiting.
    if (!Post([question](StationView& view) { view.Enqueue(question); })) return std::nullopt;
    // Blocks the unit's thread until a value is given.
    return future.get();
  }
  // After "Стоп": every question waiting and every one asked later has no
  // answer, so no unit waits on a view that will not ask.
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    // Give ignores a second value, so an answer the operator already gave stands.
    for (auto& answer : pending_) answer->Give(std::nullopt);
    pending_.clear();
  }
  void Problem(std::string_view line) override {
    const QString text = QString::fromStdString(std::string(line));
    // Replaces the label text, so only the latest problem shows.
    Post([text](StationView& view) { view.problem_->setText(text); });
  }

 private:
  template <typename Call>
  bool Post(Call call) {
    // Queues the call to the view's thread. Qt discards a queued call whose context object is
    // gone.
    return QMetaObject::invokeMethod(
        view_, [view = view_, call] { call(*view); }, Qt::QueuedConnection);
  }

  QPointer<StationView> view_;
  std::mutex mutex_;
  bool closed_ = false;
  std::vector<std::shared_ptr<PendingAnswer>> pending_;
};

StationView::StationView(station::StationOptions defaults, QWidget* parent)
    : QDialog(parent), defaults_(std::move(defaults)) {
  setWindowTitle(tr("Режим станции"));
  auto* layout = new QVBoxLayout(this);
  auto* files = new QGridLayout;
  profile_ = new QLineEdit(this);
  units_ = new QLineEdit(this);
  auto* profileBrowse = new QPushButton(tr("Обзор..."), this);
  auto* unitsBrowse = new QPushButton(tr("Обзор..."), this);
  files->addWidget(new QLabel(tr("Базовая конфигурация:"), this), 0, 0);
  files->addWidget(profile_, 0, 1);
  files->addWidget(profileBrowse, 0, 2);
  files->addWidget(new QLabel(tr("Значения устройств (CSV):"), this), 1, 0);
  files->addWidget(units_, 1, 1);
  files->addWidget(unitsBrowse, 1, 2);
  layout->addLayout(files);
  connect(profileBrowse, &QPushButton::clicked, this,
          [this] { Browse(*profile_, tr("Конфигурация (*.json)")); });
  connect(unitsBrowse, &QPushButton::clicked, this,
          [this] { Browse(*units_, tr("Значения устройств (*.csv)")); });

  auto* tests = new QHBoxLayout;
  // Creates one box for each test, in HardwareTest order.
  for (std::size_t i = 0; i < tests_.size(); ++i) {
    tests_[i] = new QCheckBox(Tr(kTestNames[i]), this);
    tests->addWidget(tests_[i]);
  }
  ask_ = new QCheckBox(tr("Спрашивать оператора"), this);
  tests->addWidget(ask_);
  layout->addLayout(tests);

  rows_ = new QTableWidget(0, 3, this);
  rows_->setHorizontalHeaderLabels({tr("Порт"), tr("IMEI"), tr("Итог")});
  rows_->horizontalHeader()->setStretchLastSection(true);
  // The table only shows results, so its cells cannot be edited.
  rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QFont big = rows_->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  rows_->setFont(big);
  layout->addWidget(rows_, 1);

  auto* asking = new QHBoxLayout;
  question_ = new QLabel(this);
  yes_ = new QPushButton(tr("Да"), this);
  no_ = new QPushButton(tr("Нет"), this);
  asking->addWidget(question_, 1);
  asking->addWidget(yes_);
  asking->addWidget(no_);
  layout->addLayout(asking);
  connect(yes_, &QPushButton::clicked, this, [this] { Answer(true); });
  connect(no_, &QPushButton::clicked, this, [this] { Answer(false); });

  counters_ = new QLabel(this);
  problem_ = new QLabel(this);
  problem_->setWordWrap(true);
  layout->addWidget(counters_);
  layout->addWidget(problem_);
  auto* buttons = new QHBoxLayout;
  start_ = new QPushButton(tr("Старт"), this);
  stop_ = new QPushButton(tr("Стоп"), this);
  buttons->addStretch(1);
  buttons->addWidget(start_);
  buttons->addWidget(stop_);
  layout->addLayout(buttons);
  connect(start_, &QPushButton::clicked, this, &StationView::Start);
  connect(stop_, &QPushButton::clicked, this, &StationView::Stop);
  // Refreshes the rate once a second, even when no unit ends.
  tick_.setInterval(1000);
  connect(&tick_, &QTimer::timeout, this, &StationView::ShowCounters);

  // Sets the idle state: no question, Yes and No disabled, Stop disabled until Start, and counters
  // from the zeroed shown_.
  ShowQuestion();
  stop_->setEnabled(false);
  ShowCounters();
  resize(720, 480);
}

StationView::~StationView() {
  // Stop, then join, so the runner thread never outlives the `this` it uses.
  Stop();
  if (runner_.joinable()) runner_.join();
}

// Opens the file dialog at the field's current text. A cancelled dialog returns an empty path,
// which leaves the field unchanged.
void StationView::Browse(QLineEdit& edit, const QString& filter) {
  const QString path = QFileDialog::getOpenFileName(this, QString(), edit.text(), filter);
  if (!path.isEmpty()) edit.setText(path);
}

void StationView::Start() {
  // A second Start during a run is ignored. station_ is reset only in Ended.
  if (station_) return;
  station::StationOptions options = defaults_;
  options.profilePath = profile_->text().toStdString();
  // An empty field means no units file.
  options.unitsPath.reset();
  if (!units_->text().isEmpty()) options.unitsPath = units_->text().toStdString();
  options.tests.clear();
  for (std::size_t i = 0; i < tests_.size(); ++i) {
    // The index-to-enum cast relies on tests_ following HardwareTest's order.
    if (tests_[i]->isChecked()) options.tests.push_back(static_cast<HardwareTest>(i));
  }
  options.ask = ask_->isChecked();
  options.program = "tarvoconfig";
  // Uses a fresh FrontEnd for each run, so one closed by an earlier Stop refuses nothing in this
  // run.
  frontEnd_ = std::make_unique<FrontEnd>(*this);
  auto prepared = station::Station::Prepare(std::move(options), *frontEnd_);
  // A failed Prepare shows its message and leaves the buttons and the table as they were.
  if (!prepared) {
    problem_->setText(QString::fromStdString(prepared.error()));
    return;
  }
  problem_->clear();
  station_ = std::move(*prepared);
  // Each run starts with zeroed counters and an empty table.
  shown_ = {};
  rows_->setRowCount(0);
  start_->setEnabled(false);
  stop_->setEnabled(true);
  tick_.start();
  // The thread gets a raw pointer. The view keeps ownership of the station until Ended resets it
  // after the join.
  runner_ = std::thread([this, station = station_.get()] {
    station->Run();
    QMetaObject::invokeMethod(this, &StationView::Ended, Qt::QueuedConnection);
  });
}

void StationView::Stop() {
  // Does nothing without a run, so closeEvent and the destructor can call it freely.
  if (!station_) return;
  station_->Stop();
  // With Stop disabled, Enqueue refuses any question that arrives later.
  stop_->setEnabled(false);
  // Questions waiting for an answer get none: their units end as stopped.
  frontEnd_->Close();
  // Close has already given each of these questions no answer, so dropping them leaves no unit
  // waiting.
  questions_.clear();
  ShowQuestion();
}

void StationView::Ended() {
  // Run has already returned, so the join does not block for long.
  if (runner_.joinable()) runner_.join();
  tick_.stop();
  ShowCounters();
  // Reset only after the final counters are read into shown_.
  station_.reset();
  start_->setEnabled(true);
  stop_->setEnabled(false);
  emit runEnded();
}

void StationView::closeEvent(QCloseEvent* event) {
  // Closing the dialog stops the run. The destructor waits for it to end.
  Stop();
  QDialog::closeEvent(event);
}

// Finds the row by its port text. A new port gets a row with an item in every column, so later
// item() calls always find one.
int StationView::RowOf(const QString& port) {
  for (int row = 0; row < rows_->rowCount(); ++row) {
    if (rows_->item(row, kPortColumn)->text() == port) return row;
  }
  const int row = rows_->rowCount();
  rows_->insertRow(row);
  for (int column = 0; column < rows_->columnCount(); ++column) {
    rows_->setItem(row, column, new QTableWidgetItem);
  }
  rows_->item(row, kPortColumn)->setText(port);
  return row;
}

void StationView::ShowTaken(const QString& port) {
  const int row = RowOf(port);
  // Clears the IMEI and background, because a port's row is reused by each new unit on it.
  rows_->item(row, kImeiColumn)->setText(QString());
  rows_->item(row, kVerdictColumn)->setText(tr("в работе..."));
  for (int column = 0; column < rows_->columnCount(); ++column) {
    rows_->item(row, column)->setBackground(QBrush());
  }
}

void StationView::ShowVerdict(const UnitReport& report) {
  const QString port = QString::fromStdString(report.port);
  const int row = RowOf(port);
  QString text;
  QColor colour;
  switch (report.verdict) {
    case Verdict::kDone:
      // Shows seconds to one decimal: 12.34 becomes "ГОТОВО (12.3 с)".
      text = tr("ГОТОВО (%1 с)").arg(report.seconds, 0, 'f', 1);
      colour = QColor(0x2e, 0xa0, 0x43);
      break;
    case Verdict::kSkipped:
      // Shows a skipped unit in the same colour as a done one.
      text = tr("уже настроен");
      colour = QColor(0x2e, 0xa0, 0x43);
      break;
    case Verdict::kFailed:
      text = tr("ОШИБКА: %1").arg(QString::fromStdString(report.reason));
      colour = QColor(0xd0, 0x30, 0x30);
      break;
    case Verdict::kStopped:
      text = tr("ОСТАНОВЛЕНО: %1").arg(QString::fromStdString(report.reason));
      colour = QColor(0xd0, 0x30, 0x30);
      break;
  }
  rows_->item(row, kImeiColumn)->setText(QString::fromStdString(report.identity.imei));
  rows_->item(row, kVerdictColumn)->setText(text);
  for (int column = 0; column < rows_->columnCount(); ++column) {
    rows_->item(row, column)->setBackground(colour);
    rows_->item(row, column)->setForeground(Qt::white);
  }
  // Refreshes at once rather than waiting for the next tick.
  ShowCounters();
  emit unitEnded(port);
}

void StationView::Enqueue(Question question) {
  // Refuses questions when there is no run or after Stop, so none waits on a view that will not
  // ask.
  if (!station_ || !stop_->isEnabled()) {
    question.answer->Give(std::nullopt);
    return;
  }
  questions_.push_back(std::move(question));
  // Only the front question is shown. The rest wait in order until Answer removes the front one.
  if (questions_.size() == 1) ShowQuestion();
}

void StationView::ShowQuestion() {
  const bool asking = !questions_.empty();
  yes_->setEnabled(asking);
  no_->setEnabled(asking);
  if (!asking) {
    question_->clear();
    return;
  }
  const Question& q = questions_.front();
  question_->setText(
      tr("%1, IMEI %2: %3").arg(q.port, q.imei, Tr(kQuestions[static_cast<int>(q.test)])));
  emit questionAsked();
}

void StationView::Answer(std::optional<bool> seen) {
  // Does nothing with an empty queue.
  if (questions_.empty()) return;
  questions_.front().answer->Give(seen);
  questions_.pop_front();
  ShowQuestion();
}

void StationView::ShowCounters() {
  // shown_ keeps the last counters after the station is reset, so the label still shows the final
  // figures.
  if (station_) shown_ = station_->counters();
  // Units per hour is rounded to a whole number.
  counters_->setText(tr("Готово: %1   Ошибок: %2   Устройств в час: %3")
                         .arg(shown_.done)
                         .arg(shown_.failed)
                         .arg(shown_.UnitsPerHour(), 0, 'f', 0));
}

}  // namespace tarvo::ui
