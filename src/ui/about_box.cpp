/*
 * Builds the modal about box from a fixed caption table and the queried version texts, and ends it
 * when the watched port vanishes. labels_ keeps slot 0 for the program's line and slot i+1 for
 * module i, the mapping Label reverses by id. A device-change signal runs CheckPort, which may end
 * exec() with 0.
 */
#include "ui/about_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/device_change_notifier.h"
#include "ui/page_builder.h"
#include "ui/translated.h"

#ifndef TARVO_VERSION
#error "TARVO_VERSION must name the program's version"
#endif

namespace tarvo::ui {
namespace {

// Only ids 0, kProgram and kOk are read through Caption here; the version rows show the queried
// texts instead.
constexpr std::array<AboutBoxCaption, 9> kCaptions{{
    {0, QT_TRANSLATE_NOOP("AboutBox", "О программе tarvoConfig")},
    {about_box::kProgram, "tarvoConfig " TARVO_VERSION},
    {10001, "FW:"},
    {10002, "GSM:"},
    {10003, "LBLE:"},
    {10004, "GNSS:"},
    {10005, "WiFi:"},
    {10006, "XNB:"},
    {about_box::kOk, QT_TRANSLATE_NOOP("AboutBox", "ОК")},
}};

QString Qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A linear search; an id missing from the table yields an empty QString.
QString Caption(int id) {
  for (const auto& caption : kCaptions) {
    if (caption.id == id) return Translated(text_context::kAboutBox, caption.text);
  }
  return {};
}

// A device's text is shown as it came, never read as markup; one line each.
QLabel* MakeLabel(int id, const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  DescribeControl(*label, id);
  return label;
}

}  // namespace

std::span<const AboutBoxCaption> AboutBoxCaptions() {
  return kCaptions;
}

AboutBox::AboutBox(const protocol::VersionLabels& labels, PortWatch watch, QWidget* parent)
    : QDialog(parent), watch_(std::move(watch)) {
  setWindowTitle(Caption(0));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);

  auto* column = new QVBoxLayout(this);
  labels_[0] = MakeLabel(about_box::kProgram, Caption(about_box::kProgram));
  column->addWidget(labels_[0]);
  // Row i takes the id of kVersionModules[i], so Label can find it again by that id.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    labels_[i + 1] = MakeLabel(protocol::kVersionModules[i].label, Qs(labels[i]));
    labels_[i + 1]->setContentsMargins(8, 0, 0, 0);  // indented under the program's line
    column->addWidget(labels_[i + 1]);
  }
  ok_ = new QPushButton(Caption(about_box::kOk));
  DescribeControl(*ok_, about_box::kOk);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  column->addLayout(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);

  // done(1) matches what reject gives for Esc and the close box, so every close by the person
  // returns 1.
  connect(ok_, &QPushButton::clicked, this, [this] { done(1); });
  if (watch_.changes) {
    connect(watch_.changes, &DeviceChangeNotifier::devicesChanged, this, &AboutBox::CheckPort);
  }
}

int AboutBox::Run(const protocol::VersionLabels& labels, QWidget* parent, PortWatch watch) {
  AboutBox box(labels, std::move(watch), parent);
  return box.exec();
}

// Returns nullptr for any id that is neither kProgram nor a module's label id, the OK button's
// included.
QLabel* AboutBox::Label(int id) const {
  if (id == about_box::kProgram) return labels_[0];
  for (std::size_t i = 0; i < protocol::kVersionModules.size(); ++i) {
    if (protocol::kVersionModules[i].label == id) return labels_[i + 1];
  }
  return nullptr;
}

void AboutBox::CheckPort() {
  if (watch_.portName.empty() || !watch_.isPortPresent) return;
  // With no name or no presence check the box stays open; otherwise a missing port ends exec()
  // with 0.
  if (!watch_.isPortPresent(watch_.portName)) done(0);
}

}  // namespace tarvo::ui
