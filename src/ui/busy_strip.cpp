#include "ui/busy_strip.h"

#include <QHBoxLayout>

namespace tarvo::ui {

BusyStrip::BusyStrip(QWidget* parent)
    : QWidget(parent), progress_(new QLabel), cancel_(new QPushButton(QStringLiteral("Отмена"))) {
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(progress_, 1);
  line->addWidget(cancel_);
  cancel_->setAutoDefault(false);
  cancel_->setCursor(Qt::ArrowCursor);
  for (QWidget* part : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(cancel_)}) {
    QSizePolicy policy = part->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    part->setSizePolicy(policy);
  }
  connect(cancel_, &QPushButton::clicked, this, &BusyStrip::cancelRequested);
  Idle();
}

void BusyStrip::ShowProgress(const QString& text) {
  progress_->setText(text.trimmed());
  progress_->show();
  cancel_->setEnabled(true);
  cancel_->show();
}

void BusyStrip::Idle() {
  progress_->clear();
  progress_->hide();
  cancel_->hide();
}

}  // namespace tarvo::ui
