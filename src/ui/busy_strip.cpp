#include "ui/busy_strip.h"

#include <QHBoxLayout>

namespace tarvo::ui {

BusyStrip::BusyStrip(QWidget* parent)
    : QWidget(parent),
      slot_(new QStackedWidget),
      progress_(new QLabel),
      bar_(new QProgressBar),
      cancel_(new QPushButton) {
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  slot_->addWidget(progress_);
  slot_->addWidget(bar_);
  line->addWidget(slot_, 1);
  line->addWidget(cancel_);
  bar_->setTextVisible(true);
  cancel_->setAutoDefault(false);
  cancel_->setCursor(Qt::ArrowCursor);
  for (QWidget* part : {static_cast<QWidget*>(slot_), static_cast<QWidget*>(cancel_)}) {
    QSizePolicy policy = part->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    part->setSizePolicy(policy);
  }
  connect(cancel_, &QPushButton::clicked, this, &BusyStrip::cancelRequested);
  RetranslateUi();
  Idle();
}

void BusyStrip::RetranslateUi() {
  cancel_->setText(tr("Отмена"));
}

void BusyStrip::ShowProgress(const QString& text) {
  if (passRunning()) {
    if (text.trimmed().isEmpty()) return;
    passText_ = text.trimmed();
    ShowPassText();
    return;
  }
  progress_->setText(text.trimmed());
  slot_->setCurrentWidget(progress_);
  slot_->show();
  cancel_->setEnabled(true);
  cancel_->show();
}

void BusyStrip::StartPass(int total) {
  passTotal_ = total;
  passText_.clear();
  bar_->setRange(0, total);
  bar_->setValue(0);
  ShowPassText();
  slot_->setCurrentWidget(bar_);
  slot_->show();
  cancel_->setEnabled(true);
  cancel_->show();
}

void BusyStrip::StepPass(int n) {
  if (!passRunning()) return;
  passText_.clear();
  // A bar whose text changes repaints itself on the spot from setValue(); an
  // update instead joins the next paint of the window, once however many
  // steps went by since the last.
  bar_->setUpdatesEnabled(false);
  bar_->setValue(n);
  bar_->setUpdatesEnabled(true);
  ShowPassText();
}

void BusyStrip::ShowPassText() {
  QString text = QStringLiteral("%1 / %2").arg(bar_->value()).arg(passTotal_);
  if (!passText_.isEmpty()) text += QStringLiteral("   ") + passText_;
  // The bar reads "%" as the start of a placeholder.
  bar_->setFormat(text.replace(QLatin1Char('%'), QStringLiteral("%%")));
}

void BusyStrip::Idle() {
  passTotal_ = 0;
  passText_.clear();
  progress_->clear();
  bar_->reset();
  slot_->hide();
  cancel_->hide();
}

}  // namespace tarvo::ui
