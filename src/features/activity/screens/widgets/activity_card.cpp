/*
 * Draws one day's summary as a card and runs a given action when it is clicked. The constructor
 * builds the whole card once from its own copy of the activity and records the shown texts as it
 * goes; nothing here refreshes them later. A left click ends in activate(), which hands that
 * stored activity to the action.
 */
#include "features/activity/screens/widgets/activity_card.h"
#include "l10n/texts/activity_texts.h"

#include "common_components/data_display/labeled_data.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vadavuv::activity {

// Both arguments are moved into members before the body runs, so the body must read activity_ and
// open_, not the parameters.
ActivityCard::ActivityCard(DailyActivity activity, std::function<void(const DailyActivity&)> open, QWidget* parent)
    : QWidget(parent), activity_(std::move(activity)), open_(std::move(open)) {
  setObjectName(QStringLiteral("activityCard"));
  if (open_) setCursor(Qt::PointingHandCursor);
  const auto& theme = ui::currentTheme();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(12, 12, 12, 12);

  auto* header = new QHBoxLayout;
  auto* icon = new QLabel(ui::lucideGlyph(ui::LucideIcon::personStanding), body);
  icon->setFont(ui::lucideFont(20));
  header->addWidget(icon);
  const QString date = ui::DateFormatHelper::formatDate(nullptr, activity_.date);
  for (const QString& t : {date, l10n::uiText(l10n::ActivityText::activityCardSummary)}) {
    auto* l = new QLabel(t, body);
    l->setFont(theme.titleLarge.font());
    header->addWidget(l);
    texts_ << t;
  }
  header->addStretch(1);
  column->addLayout(header);

  auto* divider = new QFrame(body);
  divider->setFrameShape(QFrame::HLine);
  // HexArgb keeps the colour's alpha, which a plain name() would drop.
  divider->setStyleSheet(QStringLiteral("color:%1;").arg(theme.colorScheme.outlineVariant.name(QColor::HexArgb)));
  column->addWidget(divider);

  auto* figures = new QHBoxLayout;
  const std::pair<QString, qint64> items[] = {{l10n::uiText(l10n::ActivityText::activityCardSteps), activity_.steps},
                                              {l10n::uiText(l10n::ActivityText::activityCardCaloriesTotal), activity_.caloriesTotal},
                                              {l10n::uiText(l10n::ActivityText::activityCardScore), activity_.score}};
  for (const auto& [label, value] : items) {
    // Plain digits without group separators: 12345 shows as "12345".
    const QString shown = QString::number(value);
    figures->addWidget(new ui::components::LabeledData(label, shown, std::nullopt,
                                                       ui::components::DataOrientation::vertical, body));
    texts_ << label + QStringLiteral(": ") + shown;
  }
  figures->addStretch(1);
  column->addLayout(figures);
  outer->addWidget(new ui::VadavuvCard(body, this));
}

void ActivityCard::activate() {
  // An empty std::function would throw when called, so a card without an action does nothing here.
  if (open_) open_(activity_);
}

void ActivityCard::mouseReleaseEvent(QMouseEvent* event) {
  // A press dragged off the card and released outside does not open it. The position is in the
  // card's own coordinates, as rect() is.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    activate();
    return;
  }
  // QWidget's handler ignores the event, which lets it go on to the parent.
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vadavuv::activity

#include "moc_activity_card.cpp"
