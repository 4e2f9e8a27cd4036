/*
 * Shows one number with an optional count of data points below it, sized to the tile. setValues
 * stores the values, writes both texts and calls applyTheme, which sets colours and the count's
 * font and ends in fitValue. A resize goes straight to fitValue, and a theme change goes through
 * applyTheme again. The count's font has to be in place before fitValue runs, because the room
 * left for the number is measured with it.
 */
#include "vadavuv_ui_library/vadavuv_widgets/query_value/query_value_widget.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include "l10n/texts/home_texts.h"

namespace vadavuv::ui {

namespace {
constexpr int kMaxValueHeight = 40;
constexpr qreal kDisplaySize = 36;
}  // namespace

QueryValueWidget::QueryValueWidget(Values values, QWidget* parent) : QWidget(parent), values_(std::move(values)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(4);
  layout->addStretch(1);
  value_ = new QLabel(this);
  value_->setTextFormat(Qt::PlainText);
  value_->setAlignment(Qt::AlignCenter);
  count_ = new QLabel(this);
  count_->setTextFormat(Qt::PlainText);
  count_->setAlignment(Qt::AlignCenter);
  layout->addWidget(value_);
  layout->addWidget(count_);
  layout->addStretch(1);
  connect(&ThemeController::instance(), &ThemeController::changed, this, [this] { applyTheme(); });
  setValues(values_);
}

void QueryValueWidget::setValues(Values values) {
  values_ = std::move(values);
  value_->setText(valueText());
  count_->setText(countText());
  applyTheme();
}

QString QueryValueWidget::valueTextFor(const Values& v) {
  if (!v.value) return QStringLiteral("--");
  if (!v.metric.isEmpty()) return attemptToFormatVariableData(v.metric, QVariant(*v.value), v.useImperialUnits);
  return toFixed(*v.value, 1);
}

QString QueryValueWidget::valueText() const { return valueTextFor(values_); }

QString QueryValueWidget::countText() const {
  if (!values_.dataPointCount) return {};
  return l10n::uiText(l10n::HomeText::widgetDataPointCount).arg(*values_.dataPointCount);
}

void QueryValueWidget::applyTheme() {
  const auto& theme = currentTheme();
  QPalette pv = value_->palette();
  pv.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
  value_->setPalette(pv);
  count_->setFont(theme.bodySmall.font());
  QPalette pc = count_->palette();
  pc.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant);
  count_->setPalette(pc);
  fitValue();
}

void QueryValueWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitValue();
}

// Shrinks the number until it fits the room the tile gives: a 1 x 1 tile is small, and the
// number is what it is for, so the margins shrink with the tile and the count goes first.
void QueryValueWidget::fitValue() {
  auto* column = static_cast<QVBoxLayout*>(layout());
  // An eighth of the shorter side, kept within 2 and 16: a tile 80 px high and 200 wide gets 10,
  // one of 200 x 200 gets 16.
  const int pad = std::clamp(std::min(width(), height()) / 8, 2, 16);
  column->setContentsMargins(pad, pad, pad, pad);
  const int available = std::max(20, width() - 2 * pad);
  QFontMetrics elided(count_->font());
  // Elided afresh from the full text each time, so a tile that grows gets the whole count back.
  count_->setText(elided.elidedText(countText(), Qt::ElideRight, available));
  int room = height() - 2 * pad;
  // The count stays only if two of its line heights remain for the number. At height 100 with pad
  // 12, a 15 px line and spacing 4, 76 - 19 = 57 is at least 30, so it shows.
  const bool countFits = values_.dataPointCount.has_value() && room - elided.height() - column->spacing() >= 2 * elided.height();
  count_->setVisible(countFits);
  if (countFits) room -= elided.height() + column->spacing();
  room = std::clamp(room, 8, kMaxValueHeight);
  QFont font = currentTheme().titleLarge.withSize(kDisplaySize).withWeight(700).font();
  // Takes the largest size that fits both height and width; if none does, the font ends at 8 px.
  for (int size = int(kDisplaySize); size >= 8; --size) {
    font.setPixelSize(size);
    const QFontMetrics fm(font);
    if (fm.height() <= room && fm.horizontalAdvance(value_->text()) <= available) break;
  }
  value_->setFont(font);
  value_->setMinimumHeight(QFontMetrics(font).height());
  // Never below the minimum set above, even when the 8 px font is taller than the room.
  value_->setMaximumHeight(std::max(QFontMetrics(font).height(), room));
}

}  // namespace vadavuv::ui

#include "moc_query_value_widget.cpp"
