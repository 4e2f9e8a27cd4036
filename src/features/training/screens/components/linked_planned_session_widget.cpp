/*
 * Shows the planned session linked to a performed one as a card, and lets the user remove that
 * link. Construction looks up link, planned session and template in that order, each found through
 * the one before, and rebuild() turns the cached copies into widgets. A missing step leaves its
 * optional empty, and the card needs both the planned session and the template. Unlinking deletes
 * the stored link, notifies the owner, clears the cache and rebuilds, which leaves the widget
 * empty. Since callbacks may destroy the widget, that path checks a guarded pointer before it
 * touches members again.
 */
#include "features/training/screens/components/linked_planned_session_widget.h"

#include "features/planning/repositories/planning_repositories.h"
#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/rounded_box.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

using planning::WorkoutType;

namespace {

// A small round dot in the sport's colour.
class Dot : public QWidget {
 public:
  // The fixed 8 x 8 size matters to paintEvent(), which fills the whole rectangle: a square gives
  // a circle, other proportions an ellipse.
  Dot(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(8, 8); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the painter's default pen would add an outline around the dot.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawEllipse(rect());
  }

 private:
  QColor color_;
};

}  // namespace

LinkedPlannedSessionWidget::LinkedPlannedSessionWidget(
    QString trainingSessionId, PlanningSources sources, std::function<void()> onLinkRemoved,
    std::function<void(std::optional<planning::TrainingSessionTemplate>)> onTemplateToggled, QWidget* parent)
    : QWidget(parent),
      trainingSessionId_(std::move(trainingSessionId)),
      sources_(std::move(sources)),
      onLinkRemoved_(std::move(onLinkRemoved)),
      onTemplateToggled_(std::move(onTemplateToggled)) {
  setObjectName(QStringLiteral("linkedPlannedSessionWidget"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  // Must come before rebuild(), which reads just the cached fields and never queries the
  // repositories. Later changes in the repositories are therefore not picked up by this widget.
  loadLinkedSessionInfo();
  rebuild();
}

QString LinkedPlannedSessionWidget::formatDate(const QDateTime& date) {
  const QDate d = date.date();
  // Each arg() fills the lowest numbered marker still left, so the calls must stay in day, month,
  // year order. Numbers are not padded, and an invalid date gives "0/0/0", as QDate returns 0 for
  // its parts.
  return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

QColor LinkedPlannedSessionWidget::workoutTypeColor(WorkoutType type, bool dark) {
  // Material shades 400 (dark theme) and 600 (light theme).
  struct Shades { QRgb s400, s600; };
  // Grey is the starting value and stays for `other` and for a type that the switch does not list.
  Shades shades{0xFFBDBDBD, 0xFF757575};  // grey
  switch (type) {
    case WorkoutType::swim: shades = {0xFF26C6DA, 0xFF00ACC1}; break;
    case WorkoutType::bike:
    // Mountain biking shares the bike's blue through the fall-through above.
    case WorkoutType::mtb: shades = {0xFF42A5F5, 0xFF1E88E5}; break;
    case WorkoutType::run: shades = {0xFFEF5350, 0xFFE53935}; break;
    case WorkoutType::xTrain: shades = {0xFFAB47BC, 0xFF8E24AA}; break;
    case WorkoutType::strength: shades = {0xFFFFA726, 0xFFFB8C00}; break;
    case WorkoutType::xcSki: shades = {0xFF5C6BC0, 0xFF3949AB}; break;
    case WorkoutType::rowing: shades = {0xFF26A69A, 0xFF00897B}; break;
    case WorkoutType::walk: shades = {0xFF66BB6A, 0xFF43A047}; break;
    case WorkoutType::other: break;
  }
  // For `run` this gives 0xFFEF5350 in the dark theme and 0xFFE53935 in the light one.
  return QColor::fromRgba(dark ? shades.s400 : shades.s600);
}

void LinkedPlannedSessionWidget::loadLinkedSessionInfo() {
  // The three repositories are checked before the first read, so a missing one leaves the cache
  // entirely empty instead of half filled. This is logged at debug level, not as an error.
  if (!sources_.links) {
    getLogger().debug(QStringLiteral("AbstractSessionLinkRepository not registered, skipping linked session load"));
    return;
  }
  if (!sources_.plannedSessions) {
    getLogger().debug(
        QStringLiteral("AbstractPlannedTrainingSessionRepository not registered, skipping linked session load"));
    return;
  }
  if (!sources_.templates) {
    getLogger().debug(
        QStringLiteral("AbstractTrainingSessionTemplateRepository not registered, skipping linked session load"));
    return;
  }
  try {
    const auto links = sources_.links->getLinksForTrainingSession(trainingSessionId_);
    if (links.empty()) return;
    // If several links come back, the first one counts, both for the card and for unlinkSession().
    link_ = links.front();
    // The text is fixed at load time; rebuild() reuses it, while the badge colour is worked out
    // from the link type on each build.
    linkTypeLabel_ = l10n::uiText(link_->linkType == planning::SessionLinkType::automatic ? l10n::SessionText::detailsLinkAuto
                                                                                          : l10n::SessionText::detailsLinkManual);
    // The planned session is found by scanning the full list for the link's id. The match is
    // copied, so it outlives the returned list.
    for (const auto& planned : sources_.plannedSessions->getPlannedSessions()) {
      if (planned.id == link_->plannedSessionId) {
        plannedSession_ = planned;
        break;
      }
    }
    // The link stays cached here although no card is drawn, so unlinkSession() can still remove
    // it.
    if (!plannedSession_) return;
    for (const auto& t : sources_.templates->getTemplates()) {
      if (t.id == plannedSession_->templateId) {
        template_ = t;
        break;
      }
    }
  } catch (const std::exception& e) {
    // Whatever was found before the exception is kept. If reading the templates fails, link and
    // planned session are set, but rebuild() shows nothing because the template is missing.
    getLogger().error(QStringLiteral("Error loading linked session info: ") + QString::fromUtf8(e.what()));
  }
}

void LinkedPlannedSessionWidget::rebuild() {
  // Deletion is deferred, so the old card is taken out of the layout and hidden at once; otherwise
  // it could still show beside its replacement. The toggle button is a child of the card, and its
  // pointer must be cleared with it to keep toggleTemplateGraph() from using a deleted button.
  if (card_) {
    layout_->removeWidget(card_);
    card_->hide();
    card_->deleteLater();
    card_ = nullptr;
    toggleButton_ = nullptr;
  }
  // From here on both optionals hold a value, which the dereferences below rely on.
  if (!plannedSession_ || !template_) return;
  const auto& theme = ui::currentTheme();
  const QColor primary = theme.colorScheme.primary;
  auto* card = new RoundedBox(ui::withOpacity(primary, 0.05), ui::withOpacity(primary, 0.3), 8, this);
  card->setObjectName(QStringLiteral("linkedPlannedSessionCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);

  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::link, 16, card);
  icon->setColor(primary);
  top->addWidget(icon);
  top->addWidget(styledLabel(l10n::uiText(l10n::SessionText::detailsLinkedToPlanned), theme.titleSmall.withWeight(600), card, primary));
  // An automatic link gets the primary colour, a manual one the secondary.
  const QColor badgeColor = link_ && link_->linkType == planning::SessionLinkType::automatic ? primary : theme.colorScheme.secondary;
  auto* badge = new RoundedBox(ui::withOpacity(badgeColor, 0.12), QColor(), 4, card);
  auto* badgeRow = new QHBoxLayout(badge);
  badgeRow->setContentsMargins(6, 2, 6, 2);
  auto* badgeText = styledLabel(linkTypeLabel_, theme.labelSmall.withSize(10).withWeight(600), badge, badgeColor);
  badgeText->setObjectName(QStringLiteral("linkTypeBadge"));
  badgeRow->addWidget(badgeText);
  top->addWidget(badge);
  top->addStretch(1);
  auto* unlink = new ui::VadavuvIconButton(ui::LucideIcon::unlink, 16, true, card);
  unlink->setObjectName(QStringLiteral("unlinkButton"));
  unlink->setTooltipText(l10n::uiText(l10n::SessionText::detailsUnlinkSession));
  unlink->setEnabledInput(!isUnlinking_);
  // The raw `this` holds because the button is a descendant of this widget and is destroyed with
  // it.
  unlink->setOnPressed([this] { unlinkSession(); });
  top->addWidget(unlink);
  column->addLayout(top);

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  titleRow->addWidget(new Dot(workoutTypeColor(template_->workoutType, theme.isDark()), card));
  auto* title = styledLabel(template_->title, theme.bodyMedium.withWeight(500), card);
  title->setObjectName(QStringLiteral("templateTitle"));
  titleRow->addWidget(title, 1);
  column->addLayout(titleRow);

  auto* dateRow = new QHBoxLayout;
  auto* scheduled = styledLabel(l10n::uiText(l10n::SessionText::detailsScheduledPrefix) + formatDate(plannedSession_->scheduledDate),
                                theme.bodySmall, card, ui::withOpacity(theme.colorScheme.onSurface, 0.7));
  scheduled->setObjectName(QStringLiteral("scheduledText"));
  dateRow->addWidget(scheduled, 1);
  // Icon and tooltip name what a press will do next: the crossed-out eye means the graph is shown
  // and can be hidden. They start from the current flag, so a rebuilt card matches the state;
  // toggleTemplateGraph() must keep the same mapping.
  toggleButton_ = new ui::VadavuvIconButton(showTemplateGraph_ ? ui::LucideIcon::eyeOff : ui::LucideIcon::chartArea,
                                            16, true, card);
  toggleButton_->setObjectName(QStringLiteral("templateGraphToggle"));
  toggleButton_->setTooltipText(showTemplateGraph_ ? l10n::uiText(l10n::SessionText::detailsHideTemplateGraph)
                                                   : l10n::uiText(l10n::SessionText::detailsShowTemplateGraph));
  toggleButton_->setOnPressed([this] { toggleTemplateGraph(); });
  dateRow->addWidget(toggleButton_);
  column->addLayout(dateRow);

  card_ = card;
  layout_->addWidget(card_);
}

void LinkedPlannedSessionWidget::toggleTemplateGraph() {
  // The flag flips even when there is no card, in which case just the listener is told.
  showTemplateGraph_ = !showTemplateGraph_;
  if (toggleButton_) {
    toggleButton_->setIcon(showTemplateGraph_ ? ui::LucideIcon::eyeOff : ui::LucideIcon::chartArea);
    toggleButton_->setTooltipText(showTemplateGraph_ ? l10n::uiText(l10n::SessionText::detailsHideTemplateGraph)
                                                     : l10n::uiText(l10n::SessionText::detailsShowTemplateGraph));
  }
  // The listener gets the template to draw, or an empty optional as the sign to remove the graph.
  // It also gets an empty one if no template was loaded.
  if (onTemplateToggled_) onTemplateToggled_(showTemplateGraph_ ? template_ : std::nullopt);
}

void LinkedPlannedSessionWidget::unlinkSession() {
  if (!link_) return;
  if (!sources_.links) {
    getLogger().warning(QStringLiteral("AbstractSessionLinkRepository not registered, cannot unlink session"));
    ui::showVadavuvSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::SessionText::detailsLinkStoreMissing),
                            ui::SnackbarType::error);
    return;
  }
  isUnlinking_ = true;
  // Becomes null if this widget is destroyed during one of the calls below. The check after each
  // of them must come before any further member access.
  QPointer<LinkedPlannedSessionWidget> self(this);
  try {
    // Whether a row was found does not matter: the link is gone either way.
    sources_.links->deleteSessionLink(link_->id);
    if (!self) return;
    ui::showVadavuvSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::SessionText::detailsUnlinked),
                            ui::SnackbarType::success);
    // Runs while the cached link is still set. The owner may react by destroying this widget,
    // hence the check that follows.
    if (onLinkRemoved_) onLinkRemoved_();
    if (!self) return;
    // With these cleared, rebuild() removes the card and adds no new one, and a further
    // unlinkSession() returns at its first check.
    plannedSession_.reset();
    template_.reset();
    link_.reset();
    linkTypeLabel_.clear();
  } catch (const std::exception& e) {
    // After a failed delete the cached link is untouched, so the card is built again and the user
    // can retry.
    getLogger().error(QStringLiteral("Error unlinking session: ") + QString::fromUtf8(e.what()));
    if (self) {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::SessionText::detailsUnlinkFailed),
                              ui::SnackbarType::error);
    }
  }
  // The exception path arrives here too, possibly with the widget gone.
  if (!self) return;
  isUnlinking_ = false;
  rebuild();  // the old card (with the button pressed) is deleted later
}

}  // namespace vadavuv::training

#include "moc_linked_planned_session_widget.cpp"
