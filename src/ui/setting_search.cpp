/*
 * Makes a line edit whose completer offers one model row per InputPlace, in InputPlaces() order,
 * with each row's input id stored under Qt::UserRole. ShowTexts writes each row's text (the
 * place's text plus the control key) and relies on the model rows matching InputPlaces() index by
 * index. Activating an offer calls show_ with that row's id. Enter with no offer picked runs
 * Matches over the same texts and shows the first hit.
 */
#include "ui/setting_search.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStandardItemModel>

#include "protocol/control_inventory.h"
#include "ui/input_places.h"
#include "ui/page_builder.h"
#include "ui/window_layout.h"

namespace tarvo::ui {
namespace {

// Appends " (key)" only when the control table knows the input, so typing a profile key finds its
// input too.
QString OfferText(const InputPlace& place) {
  const auto* control = protocol::FindControl(place.input);
  QString text = PlaceText(place);
  if (control)
    text += QStringLiteral(" (") +
            QString::fromUtf8(control->key.data(), static_cast<qsizetype>(control->key.size())) +
            QStringLiteral(")");
  return text;
}

}  // namespace

SettingSearch::SettingSearch(std::function<void(protocol::ControlId)> show, QWidget* parent)
    : QLineEdit(parent), show_(std::move(show)) {
  DescribeControl(*this, kSearchFieldId);
  setClearButtonEnabled(true);
  model_ = new QStandardItemModel(this);
  // Rows start without text; ShowTexts fills them at the end of the constructor.
  for (const InputPlace& place : InputPlaces()) {
    auto* item = new QStandardItem;
    item->setData(place.input, Qt::UserRole);
    model_->appendRow(item);
  }
  completer_ = new QCompleter(model_, this);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  // Case-insensitive matching anywhere in the text, the same rule Matches uses.
  completer_->setFilterMode(Qt::MatchContains);
  completer_->setMaxVisibleItems(12);
  setCompleter(completer_);
  connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
          [this](const QModelIndex& index) { show_(index.data(Qt::UserRole).toInt()); });
  connect(this, &QLineEdit::returnPressed, this, &SettingSearch::Go);
  ShowTexts();
}

void SettingSearch::ShowTexts() {
  setPlaceholderText(tr("Поиск настройки"));
  setAccessibleName(tr("Поиск настройки"));
  // The offers in the language shown; rewritten only when it changed.
  const auto& places = InputPlaces();
  // Bounded by both counts, so a model and a list of different lengths never index past either.
  for (int row = 0; row < model_->rowCount() && row < static_cast<int>(places.size()); ++row) {
    QStandardItem* item = model_->item(row);
    const QString text = OfferText(places[static_cast<std::size_t>(row)]);
    if (item->text() != text) item->setText(text);
  }
}

// Builds the texts from InputPlaces() rather than the model, so it works without a widget; text
// that is empty or only whitespace matches nothing.
std::vector<protocol::ControlId> SettingSearch::Matches(const QString& text) {
  std::vector<protocol::ControlId> found;
  const QString wanted = text.trimmed();
  if (wanted.isEmpty()) return found;
  for (const InputPlace& place : InputPlaces()) {
    if (OfferText(place).contains(wanted, Qt::CaseInsensitive)) found.push_back(place.input);
  }
  return found;
}

void SettingSearch::Go() {
  // Enter while an offer is picked in the popup is the popup's own click.
  if (completer_->popup() && completer_->popup()->isVisible() &&
      completer_->popup()->currentIndex().isValid()) {
    return;
  }
  const auto found = Matches(text());
  // Shows the first match in page order; if nothing matches, Enter does nothing.
  if (!found.empty()) show_(found.front());
}

}  // namespace tarvo::ui
