/*
 * Recomputes every input's tooltip and the marks for values the device lacks on each call. Show
 * snapshots the controls into a memory form and asks the known device values which controls
 * differ. It then walks each input place, giving every input its tooltip, and for each differing
 * control it adds the device's value and makes the label, or the checkbox itself, bold. Pages that
 * hold a marked input get " •" after their freshly translated caption. The return value is
 * SettingsOf over the differing controls.
 */
#include "ui/change_view.h"

#include <QCoreApplication>
#include <QTabBar>
#include <set>

#include "profile/profile_values.h"
#include "ui/control_snapshot.h"
#include "ui/input_places.h"
#include "ui/translated.h"
#include "ui/window_layout.h"

namespace tarvo::ui {
namespace {

// Reads by pointer and length, so a view without a closing nul is read only up to its size.
QString Qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The unit a key's name ends with; lists carry theirs in their rows.
QString UnitOf(std::string_view key) {
  // Only the key's suffix decides: "_s" gives "с" and "_min" gives "мин". Any other key gets no
  // unit, and the range line then ends at its maximum.
  if (key.ends_with("_s")) return QCoreApplication::translate("ChangeView", "с");
  if (key.ends_with("_min")) return QCoreApplication::translate("ChangeView", "мин");
  return {};
}

void SetBold(QWidget& widget, bool bold) {
  // Returns early when the weight already matches, so repeated calls don't set a new font each
  // time.
  if (widget.font().bold() == bold) return;
  QFont font = widget.font();
  font.setBold(bold);
  widget.setFont(font);
}

}  // namespace

QString InputTooltip(const protocol::ControlDefinition& control) {
  QString text = QCoreApplication::translate("ChangeView", "Ключ: %1").arg(Qs(control.key));
  const auto& rule = control.value;
  QString unit = UnitOf(control.key);
  // At most one line is added after the key. A numeric rule shows its range and unit; otherwise an
  // exact length wins over a maximum, and a rule with neither adds nothing.
  if (rule.number) {
    text += QStringLiteral("\n") + QCoreApplication::translate("ChangeView", "Диапазон: %1 … %2")
                                       .arg(rule.range.min)
                                       .arg(rule.range.max);
    if (!unit.isEmpty()) text += QStringLiteral(" ") + unit;
  } else if (rule.exactChars > 0) {
    text +=
        QStringLiteral("\n") +
        QCoreApplication::translate("ChangeView", "Длина: ровно %1 символов").arg(rule.exactChars);
  } else if (rule.maxChars > 0) {
    text += QStringLiteral("\n") +
            QCoreApplication::translate("ChangeView", "Длина: до %1 символов").arg(rule.maxChars);
  }
  return text;
}

QString ShownValue(const protocol::ControlDefinition& control, const profile::Json& value) {
  if (value.is_boolean())
    return value.get<bool>() ? QCoreApplication::translate("ChangeView", "включено")
                             : QCoreApplication::translate("ChangeView", "выключено");
  // Tested before the string case, so a no-value reads "пусто". Anything else that is not a string
  // shows as its JSON text; a number 30 shows as "30".
  if (profile::IsNoValue(value)) return QCoreApplication::translate("ChangeView", "пусто");
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  (void)control;
  return QString::fromStdString(value.dump());
}

std::vector<const profile::ProfileSetting*> ChangeView::Show(const DeviceValues& known) {
  const protocol::MemoryForm form = ControlSnapshot(controls_);
  const auto differing = known.Differing(form);
  const std::set<const protocol::ControlDefinition*> marked(differing.begin(), differing.end());
  std::set<int> markedPages;
  for (const auto& place : InputPlaces()) {
    const auto* control = protocol::FindControl(place.input);
    QWidget* input = controls_.Find(place.input);
    // An input with no table entry or no built widget is skipped, so it keeps the tooltip and font
    // an earlier call gave it.
    if (!control || !input) continue;
    QWidget* label = place.label != 0 ? controls_.Find(place.label) : nullptr;
    QString tip = InputTooltip(*control);
    QString onDevice;
    const bool changed = marked.contains(control);
    if (changed) {
      onDevice = QCoreApplication::translate("ChangeView", "На устройстве: %1")
                     .arg(ShownValue(*control, *known.Known(control->id)));
      tip += QStringLiteral("\n") + onDevice;
      markedPages.insert(place.page);
    }
    input->setToolTip(tip);
    // A checkbox carries its own caption, so it is the one in bold.
    QWidget& shown = label ? *label : *input;
    SetBold(shown, changed);
    // An unchanged control's label gets an empty tooltip, so a device value from an earlier call
    // does not linger.
    if (label) label->setToolTip(onDevice);
  }
  const auto pages = Pages();
  // Stops at the shorter of the tab bar and the page list.
  for (int i = 0; i < tabs_.count() && i < static_cast<int>(pages.size()); ++i) {
    QString caption = Translated(text_context::kPages, pages[static_cast<std::size_t>(i)].caption);
    if (markedPages.contains(i)) caption += QStringLiteral(" •");
    if (tabs_.tabText(i) != caption) tabs_.setTabText(i, caption);
  }
  return SettingsOf(differing);
}

}  // namespace tarvo::ui
