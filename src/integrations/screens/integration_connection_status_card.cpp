/*
 * Builds a bordered row that shows whether an integration is connected, with its icon, texts and
 * optional action chosen once in the constructor. The state has no setter, so a change of
 * connection needs a new card. Painting draws just the rounded outline, from the same flag that
 * chose the icon's colour; the child widgets draw the rest.
 */
#include "integrations/screens/integration_connection_status_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::integrations {

// Takes charge of `trailingAction` in both states: it is adopted when connected and deleted
// otherwise, so the caller must not use or delete it after a card was made unconnected.
IntegrationConnectionStatusCard::IntegrationConnectionStatusCard(bool connected, const QString& connectedLabel,
                                                                 const QString& notConnectedLabel,
                                                                 std::optional<QString> subtitle,
                                                                 QWidget* trailingAction, bool mobile, QWidget* parent)
    : QWidget(parent), connected_(connected), title_(connected ? connectedLabel : notConnectedLabel) {
  setObjectName(QStringLiteral("integrationConnectionStatusCard"));
  if (!mobile) setMaximumWidth(500);
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(0);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("connectionStatusIcon"));
  icon->setText(QString(QChar(static_cast<char16_t>(connected ? ui::LucideIcon::circleCheck : ui::LucideIcon::unlink))));
  icon->setFont(ui::lucideFont(24));
  const QColor iconColor = connected ? ui::getGreen() : QColor(128, 128, 128);
  icon->setStyleSheet(QStringLiteral("color: %1").arg(iconColor.name()));
  row->addWidget(icon, 0, Qt::AlignVCenter);
  row->addSpacing(12);
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  auto* title = new QLabel(title_, this);
  title->setObjectName(QStringLiteral("connectionStatusTitle"));
  title->setFont(theme.titleSmall.font());
  column->addWidget(title);
  // A subtitle given for an unconnected card is ignored.
  if (connected && subtitle) {
    auto* sub = new QLabel(*subtitle, this);
    sub->setFont(theme.labelSmall.font());
    column->addWidget(sub);
  }
  // The stretch of 1 gives the texts all spare width, which pushes the action to the right edge.
  row->addLayout(column, 1);
  if (trailingAction) {
    if (connected) {
      trailingAction->setParent(this);
      row->addWidget(trailingAction, 0, Qt::AlignVCenter);
    } else {
      // Deletion waits for the event loop, so the widget still exists when the constructor
      // returns.
      trailingAction->deleteLater();
    }
  }
}

void IntegrationConnectionStatusCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor border = connected_ ? ui::getGreen() : QColor(128, 128, 128);
  // Fades the grey outline to 30 % opacity; the icon keeps the full grey.
  if (!connected_) border.setAlphaF(0.3);
  painter.setPen(QPen(border, 1));
  painter.setBrush(Qt::NoBrush);
  // A 1 px pen is centred on its path, so the half-pixel inset keeps it inside the widget: at a
  // width of 100 the path runs from 0.5 to 99.5 and the line fills the outermost pixels instead of
  // being cut off.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace vadavuv::integrations

#include "moc_integration_connection_status_card.cpp"
