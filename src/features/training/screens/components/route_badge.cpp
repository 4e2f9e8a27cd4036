/*
 * Shows a route's name behind a translated prefix, in a tinted pill with an icon. The constructor
 * builds the row and fills the label through applyText, which changeEvent calls again when the
 * language changes. paintEvent draws only the background; the icon and label are child widgets.
 */
#include "features/training/screens/components/route_badge.h"

#include "l10n/texts/session_texts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vadavuv::training {

RouteBadge::RouteBadge(const QString& routeName, QWidget* parent) : QWidget(parent), routeName_(routeName) {
  setObjectName(QStringLiteral("matchedRouteBadge"));
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 4, 8, 4);
  row->setSpacing(4);
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::route, 12, this);
  icon->setObjectName(QStringLiteral("matchedRouteIcon"));
  icon->setColor(kColor);
  row->addWidget(icon, 0, Qt::AlignVCenter);
  label_ = new QLabel(this);
  // A route name containing markup is shown as typed, not rendered as rich text.
  label_->setTextFormat(Qt::PlainText);
  label_->setFont(ui::ThemeController::instance().theme().bodySmall.withWeight(500).font());
  QPalette palette = label_->palette();
  palette.setColor(QPalette::WindowText, kColor);
  label_->setPalette(palette);
  row->addWidget(label_, 0, Qt::AlignVCenter);
  applyText();
}

QString RouteBadge::text() const { return label_->text(); }

// The prefix is looked up on each call and the bare name is kept in routeName_, so a new language
// replaces the prefix without having to take the old text apart.
void RouteBadge::applyText() { label_->setText(l10n::uiText(l10n::SessionText::detailsMyRoutePrefix) + routeName_); }

void RouteBadge::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) applyText();
}

void RouteBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Fill and border are the text's colour at 10 % and 30 % opacity.
  QColor fill = kColor;
  fill.setAlphaF(0.10);
  QColor border = kColor;
  border.setAlphaF(0.30);
  painter.setPen(QPen(border, 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

}  // namespace vadavuv::training

#include "moc_route_badge.cpp"
