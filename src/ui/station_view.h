// "Файл → Режим станции...": the station run from the window. The base
// profile, the units file and the tests are chosen here; "Старт" runs the
// same engine as tarvoconfig-cli station on a thread of its own, a row per
// port turns green ("ГОТОВО") or red ("ОШИБКА") with each verdict, the
// counters say done, failed and units per hour, and with "Спрашивать
// оператора" each test asks its question here, answered "Да" or "Нет".
// "Стоп" takes nothing new and lets the units at work finish their step.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <array>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "station/station.h"

namespace tarvo::ui {

class StationView : public QDialog {
  Q_OBJECT

 public:
  // `defaults`: the store, spool, ports and timings a run uses; the paths,
  // tests and --ask come from the view's own fields.
  explicit StationView(station::StationOptions defaults, QWidget* parent = nullptr);
  ~StationView() override;

  // For tests and the menu: the fields and buttons.
  QLineEdit& profileEdit() { return *profile_; }
  QLineEdit& unitsEdit() { return *units_; }
  QCheckBox& testBox(station::HardwareTest test) { return *tests_[static_cast<int>(test)]; }
  QCheckBox& askBox() { return *ask_; }
  QPushButton& startButton() { return *start_; }
  QPushButton& stopButton() { return *stop_; }
  QPushButton& yesButton() { return *yes_; }
  QPushButton& noButton() { return *no_; }
  QLabel& question() { return *question_; }
  QLabel& counters() { return *counters_; }
  QLabel& problem() { return *problem_; }
  QTableWidget& rows() { return *rows_; }

  void Start();
  void Stop();

 signals:
  void unitEnded(const QString& port);
  void questionAsked();
  void runEnded();

 private:
  class FrontEnd;
  // An answer given once: by the operator, or none when the run stops.
  struct PendingAnswer {
    std::mutex mutex;
    bool given = false;
    std::promise<std::optional<bool>> promise;
    void Give(std::optional<bool> seen) {
      std::lock_guard lock(mutex);
      if (given) return;
      given = true;
      promise.set_value(seen);
    }
  };
  struct Question {
    QString port;
    QString imei;
    station::HardwareTest test;
    std::shared_ptr<PendingAnswer> answer;
  };

  void closeEvent(QCloseEvent* event) override;
  int RowOf(const QString& port);
  void ShowTaken(const QString& port);
  void ShowVerdict(const station::UnitReport& report);
  void Enqueue(Question question);
  void ShowQuestion();
  void Answer(std::optional<bool> seen);
  void ShowCounters();
  void Ended();
  void Browse(QLineEdit& edit, const QString& filter);

  station::StationOptions defaults_;
  QLineEdit* profile_;
  QLineEdit* units_;
  std::array<QCheckBox*, 4> tests_{};
  QCheckBox* ask_;
  QPushButton* start_;
  QPushButton* stop_;
  QTableWidget* rows_;
  QLabel* counters_;
  QLabel* problem_;
  QLabel* question_;
  QPushButton* yes_;
  QPushButton* no_;
  QTimer tick_;  // the units per hour move while the run goes on

  std::unique_ptr<FrontEnd> frontEnd_;
  std::unique_ptr<station::Station> station_;
  std::thread runner_;
  std::deque<Question> questions_;
  station::StationCounters shown_;
};

}  // namespace tarvo::ui
