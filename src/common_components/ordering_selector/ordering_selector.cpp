/*
 * Builds a column of three inputs and turns their edits into calls to the owner's callbacks. Picks
 * in the two dropdowns are reported at once, while typed row limits pass through pendingText_ and
 * a single-shot timer first. The starting values only fill the inputs and are not reported back.
 */
#include "common_components/ordering_selector/ordering_selector.h"

#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::ui::components {

OrderingSelector::OrderingSelector(std::optional<int> maxItems, std::optional<QString> orderBy,
                                   std::vector<VadavuvQueryableMetric> metrics, std::optional<OrderType> orderType,
                                   QWidget* parent)
    : QWidget(parent), metrics_(std::move(metrics)), debounce_(new QTimer(this)) {
  // Without an orderBy, with "none" or with a name that metrics_ does not hold, selectedMetric_
  // stays at -1.
  if (orderBy && *orderBy != QLatin1String("none")) {
    for (std::size_t i = 0; i < metrics_.size(); ++i) {
      if (metrics_[i].variable == *orderBy) {
        selectedMetric_ = static_cast<int>(i);
        break;
      }
    }
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  TextFieldOptions options;
  options.label = l10n::uiText(l10n::CommonText::orderMaxItems);
  options.keyboardType = VadavuvKeyboardType::number;
  options.width = 200;
  // One character that is no digit rejects the whole edit: pasting "1a" over "12" leaves "12". The
  // empty text passes, which lets the user clear the limit.
  options.inputFilters.push_back([](const QString& oldText, const QString& newText) {
    for (QChar c : newText) {
      if (!c.isDigit()) return oldText;
    }
    return newText;
  });
  maxItems_ = new VadavuvDenseTextField(options, this);
  maxItems_->setObjectName(QStringLiteral("orderingMaxItems"));
  maxItems_->setFixedWidth(200);
  // Later changes of maxItems do not rewrite the text.
  if (maxItems) maxItems_->setText(QString::number(*maxItems));
  // Connected after the initial setText, so filling in the starting value does not start the
  // timer.
  connect(maxItems_, &OutlinedTextFieldBase::textChanged, this, &OrderingSelector::onMaxItemsTextChanged);
  column->addWidget(maxItems_, 0, Qt::AlignLeft);
  column->addSpacing(16);

  QStringList metricLabels;
  for (const auto& m : metrics_) metricLabels << (m.description.isEmpty() ? m.variable : m.description);
  metricPicker_ = new VadavuvDropdownButton(metricLabels, selectedMetric_, l10n::uiText(l10n::CommonText::orderBy),
                                            l10n::uiText(l10n::CommonText::orderBy), std::nullopt, this);
  metricPicker_->setObjectName(QStringLiteral("orderingMetric"));
  // The labels were built from metrics_ one for one and in order, so the picked index also fits
  // metrics_. Sorting or filtering the labels alone would report the wrong metric.
  metricPicker_->setOnChanged([this](int index) {
    if (onOrderByChanged_) onOrderByChanged_(metrics_[static_cast<std::size_t>(index)].variable);
  });
  column->addWidget(metricPicker_);
  column->addSpacing(16);

  // An absent order type shows as ascending, but the owner is not told of it.
  const OrderType shown = orderType.value_or(OrderType::ascending);
  orderType_ = new VadavuvDropdownButton({l10n::uiText(l10n::CommonText::orderAscending), l10n::uiText(l10n::CommonText::orderDescending)},
                                         shown == OrderType::ascending ? 0 : 1, l10n::uiText(l10n::CommonText::orderType),
                                         l10n::uiText(l10n::CommonText::orderType), std::nullopt, this);
  orderType_->setObjectName(QStringLiteral("orderingType"));
  orderType_->setOnChanged([this](int index) {
    if (onOrderTypeChanged_) onOrderTypeChanged_(index == 0 ? OrderType::ascending : OrderType::descending);
  });
  column->addWidget(orderType_);

  debounce_->setSingleShot(true);
  debounce_->setInterval(500);
  connect(debounce_, &QTimer::timeout, this, [this] {
    if (!onMaxItemsChanged_) return;
    // A cleared field reports nullopt, which keeps "no limit given" apart from a typed 0.
    if (pendingText_.isEmpty()) {
      onMaxItemsChanged_(std::nullopt);
      return;
    }
    bool ok = false;
    const qint64 value = pendingText_.toLongLong(&ok, 10);
    // Too long for a 64-bit integer: nothing is reported.
    if (ok) onMaxItemsChanged_(value);
  });
}

// An edit still waiting for the timer is dropped here, not reported.
OrderingSelector::~OrderingSelector() { debounce_->stop(); }

void OrderingSelector::onMaxItemsTextChanged(const QString& text) {
  pendingText_ = text;
  debounce_->start();  // restarts a running timer
}

}  // namespace vadavuv::ui::components

#include "moc_ordering_selector.cpp"
