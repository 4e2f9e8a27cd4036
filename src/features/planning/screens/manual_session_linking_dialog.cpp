/*
 * Lets the user attach a performed session to a planned one, or detach the one already attached,
 * and reports the outcome. The constructor finds the template's name, load() reads the existing
 * link and the possible matches, and rebuild() draws the content from the members. A tap on a
 * candidate changes selected_ and calls rebuild() again, so what is on screen follows from
 * existing_, available_, selected_ and notes_. linkSessions() and unlinkSession() hand the change
 * to PlanningLinkActions, close the dialog and show a snackbar on the parent widget. Widgets are
 * replaced during their own event handlers, so their deletion is deferred.
 */
#include "features/planning/screens/manual_session_linking_dialog.h"

#include "features/planning/screens/planning_dialog_size.h"
#include "features/planning/usecases/planning_link_actions.h"
#include "features/training/model/session_wall_clock.h"
#include "l10n/app_localizations.h"
#include "l10n/number_format.h"
#include "l10n/period_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace vadavuv::planning {

using l10n::CommonText;
using l10n::PlanningText;
using l10n::uiText;

namespace {

// A candidate row that reports clicks.
class LinkCandidateRow : public QFrame {
 public:
  LinkCandidateRow(std::function<void()> onTap, QWidget* parent) : QFrame(parent), onTap_(std::move(onTap)) {}

 protected:
  // The callback may rebuild the dialog and so retire this very row. The row is then deleted
  // later, from the event loop, which keeps onTap_ alive until it has returned.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// Plain text is the default here because template and session texts come from data: QLabel would
// otherwise guess, and could read a name such as <b>Run</b> as markup. A caller that wants markup
// switches the format itself and has to escape what it inserts.
QLabel* linkingLabel(const QString& text, QWidget* parent, const QString& style = {}) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  if (!style.isEmpty()) l->setStyleSheet(style);
  return l;
}

// The colour with its alpha in front, as #AARRGGBB, which Qt style sheets accept. The plain name()
// would drop the alpha and turn the 12 % tints into solid colours.
QString cssColor(const QColor& c) { return c.name(QColor::HexArgb); }

// Empties a layout, the rows' own layouts (the actions) included. The old widgets are hidden at
// once: until their deletion they would lie over the new ones (a stale list over the notes).
void clearLayout(QLayout* layout) {
  // Taking item 0 moves the rest up, so the loop ends when takeAt finds nothing and returns null.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      // Deletion waits for the event loop because the widget may be the sender of the tap or press
      // that led here.
      w->deleteLater();
    } else if (QLayout* inner = item->layout()) {
      // Deleting a layout does not delete the widgets it manages, so the inner one is emptied
      // first. It is its own layout item and goes with the delete below.
      clearLayout(inner);
    }
    delete item;
  }
}

// The sport as the card writes it: the stored type in capitals, in Finnish its Finnish name.
QString shownSport(const QString& type) {
  const l10n::AppLocalizations* l = l10n::AppLocalizations::of();
  return (l && l->localeName() == QLatin1String("fi") ? ui::sportDisplayName(type) : type).toUpper();
}

}  // namespace

// Both services are kept as references and used until the dialog closes, so they have to outlive
// it. load() comes before rebuild(), which draws what load() found.
ManualSessionLinkingDialog::ManualSessionLinkingDialog(PlannedTrainingSession plannedSession,
                                                       PlanningLinkActions& actions, SessionLinkingService& linking,
                                                       QWidget* parent)
    : QDialog(parent), planned_(std::move(plannedSession)), actions_(actions), linking_(linking) {
  setObjectName(QStringLiteral("manualSessionLinkingDialog"));
  setModal(true);
  // Stands when no template has the planned session's templateId, so the description has a name to
  // quote in that case too.
  templateName_ = uiText(PlanningText::linkUnknownTemplate);
  for (const auto& t : actions_.templates()) {
    if (t.id == planned_.templateId) {
      templateName_ = t.title;
      break;
    }
  }
  auto* outer = new QVBoxLayout(this);
  content_ = new QWidget(this);
  body_ = new QVBoxLayout(content_);
  outer->addWidget(content_);
  load();
  rebuild();
}

// Runs once, from the constructor. The candidates therefore keep their indexes for the dialog's
// life, on which the rows and selected_ rely.
void ManualSessionLinkingDialog::load() {
  try {
    existing_ = linking_.getExistingLinkDetails(planned_.id);
    available_ = linking_.getPossibleMatchesForPlannedSession(planned_);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to load session links"), QString::fromUtf8(e.what()));
    // Either query may have thrown after the other succeeded. Both results are dropped, and the
    // dialog opens in its state without a link and without candidates.
    existing_.reset();
    available_.clear();
  }
}

QString ManualSessionLinkingDialog::titleText() const {
  return existing_ ? uiText(PlanningText::linkManageTitle) : uiText(PlanningText::linkTitle);
}

QString ManualSessionLinkingDialog::descriptionText() const {
  const QString date = ui::DateFormatHelper::formatDate(this, planned_.scheduledDate);
  const QString quoted = QLatin1Char('"') + templateName_ + QLatin1Char('"');
  // One pass over both arguments: a "%1" in the template's name stays as it is.
  return uiText(existing_ ? PlanningText::linkManageDescription : PlanningText::linkDescription).arg(quoted, date);
}

// Whole minutes, cut and not rounded: 7199 seconds give 1 hour and 3599 left over, which is 59
// minutes. Below 60 seconds the result is 0 minutes, and the hours are left out while they are 0.
QString ManualSessionLinkingDialog::formatLinkDuration(qint64 seconds) {
  const qint64 hours = seconds / 3600;
  const qint64 minutes = (seconds % 3600) / 60;
  if (hours == 0) return l10n::minutesText(minutes);
  return l10n::hoursMinutesText(hours, minutes);
}

// Matching ignores case and accepts the short forms, so "Run" and "RUNNING" give the same red. An
// unknown type falls through to grey. Each pair holds the shade for the light theme first, then
// the one for the dark theme.
QColor ManualSessionLinkingDialog::sportColor(const QString& type, bool dark) {
  const QString t = type.toLower();
  auto pick = [dark](QRgb light, QRgb darkShade) { return QColor::fromRgba(dark ? darkShade : light); };
  if (t == QLatin1String("running") || t == QLatin1String("run")) return pick(0xFFE53935, 0xFFEF5350);
  if (t == QLatin1String("cycling") || t == QLatin1String("bike") || t == QLatin1String("biking"))
    return pick(0xFF1E88E5, 0xFF42A5F5);
  if (t == QLatin1String("swimming") || t == QLatin1String("swim")) return pick(0xFF00ACC1, 0xFF26C6DA);
  if (t == QLatin1String("strength") || t == QLatin1String("strength training") || t == QLatin1String("weight training"))
    return pick(0xFFFB8C00, 0xFFFFA726);
  if (t == QLatin1String("walking") || t == QLatin1String("walk")) return pick(0xFF43A047, 0xFF66BB6A);
  return pick(0xFF757575, 0xFFBDBDBD);
}

// One card for both uses: the linked session is drawn with its link and not selected, a candidate
// without a link and perhaps selected. The card starts as a child of content_ and moves to the row
// when that row's layout takes it in.
QWidget* ManualSessionLinkingDialog::sessionCard(const training::TrainingSession& s, bool selected,
                                                 const std::optional<SessionLink>& link) {
  const auto& theme = ui::currentTheme();
  const QColor primary = theme.colorScheme.primary;
  const QColor sport = sportColor(s.type, theme.isDark());
  auto* card = new QFrame(content_);
  auto* column = new QVBoxLayout(card);
  auto* first = new QHBoxLayout;
  auto* dot = new QLabel(card);
  dot->setFixedSize(8, 8);
  // A radius of 4 on an 8 x 8 label makes it a circle.
  dot->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;").arg(cssColor(sport)));
  first->addWidget(dot);
  // The session's own clock, as its details page shows it: stored times are UTC.
  const QDateTime start = training::sessionWallClock(s, s.startTime);
  auto* startLabel = linkingLabel(start.toString(QStringLiteral("HH:mm")), card);
  startLabel->setObjectName(QStringLiteral("sessionStartTime"));
  first->addWidget(startLabel);
  if (link) {
    // The badge takes the primary colour for an automatic link and the secondary one otherwise, as
    // text over a 12 % tint of the same colour.
    const bool automatic = link->linkType == SessionLinkType::automatic;
    const QColor badge = automatic ? primary : theme.colorScheme.secondary;
    auto* b = linkingLabel(automatic ? uiText(PlanningText::linkBadgeAuto) : uiText(PlanningText::linkBadgeManual), card,
                           QStringLiteral("color:%1;background:%2;padding:1px 6px;border-radius:4px;")
                               .arg(cssColor(badge), cssColor(ui::withOpacity(badge, 0.12))));
    b->setObjectName(QStringLiteral("linkTypeBadge"));
    first->addWidget(b);
  }
  first->addStretch(1);
  first->addWidget(linkingLabel(formatLinkDuration(wholeSeconds(s.duration)), card));
  column->addLayout(first);
  // The sport colours are opaque, so name() without alpha loses nothing here. Both values go in
  // with a single arg call, so a "%1" inside the type would not be replaced.
  QStringList second{QStringLiteral("<span style='color:%1'>%2</span>").arg(sport.name(), shownSport(s.type).toHtmlEscaped())};
  // The distance is divided by 1000 for kilometres and shown with two decimals. A zero distance or
  // heart rate adds nothing to the line, so a strength session may show its sport alone.
  if (s.totalDistance > 0) second << l10n::formatFixed(s.totalDistance / 1000.0, 2) + QStringLiteral(" km");
  if (s.hrAverage > 0) second << uiText(PlanningText::linkHeartRateAverage).arg(l10n::formatGrouped(s.hrAverage)).toHtmlEscaped();
  auto* line = linkingLabel(second.join(QStringLiteral("  ")), card);
  line->setTextFormat(Qt::RichText);  // the sport's colour; the type is escaped
  line->setObjectName(QStringLiteral("sessionSecondLine"));
  column->addWidget(line);
  // Notes are optional in the link, and an empty text counts as none, which avoids a line with a
  // heading and nothing after it.
  if (link && link->notes && !link->notes->isEmpty()) {
    auto* notes = linkingLabel(QStringLiteral("<i>%1</i>").arg(uiText(PlanningText::linkNotesLine).arg(*link->notes).toHtmlEscaped()), card);
    notes->setTextFormat(Qt::RichText);  // italics; the notes are escaped
    column->addWidget(notes);
  }
  const QColor border = selected || link ? primary : ui::withOpacity(theme.colorScheme.onSurface, 0.12);
  // The fill shows the state: 10 % of the primary colour for a selected card, 5 % for a linked
  // one, transparent for the others.
  const QColor fill = selected || link ? ui::withOpacity(primary, selected ? 0.10 : 0.05) : QColor(Qt::transparent);
  // By name: a plain QFrame rule would frame each label of the card as well.
  card->setObjectName(QStringLiteral("linkSessionCard"));
  // The first arg replaces %1 with the border width, 2 when selected and 1 otherwise. The second
  // call then fills %2 and %3 with the colours.
  card->setStyleSheet(QStringLiteral("QFrame#linkSessionCard{border:%1px solid %2;border-radius:8px;background:%3;}")
                          .arg(selected ? 2 : 1)
                          .arg(cssColor(border), cssColor(fill)));
  return card;
}

// Draws everything anew from the members; nothing is read from the services here. What the user
// has entered must therefore be in selected_ and notes_ beforehand, or it is lost with the old
// widgets.
void ManualSessionLinkingDialog::rebuild() {
  clearLayout(body_);
  setWindowTitle(titleText());
  // A body of 500 x 400, 600 with a link, plus title and actions; a phone window bounds it.
  setFixedSize(planningDialogSize(parentWidget(), QSize(548, existing_ ? 680 : 480)));
  auto* title = linkingLabel(titleText(), content_, QStringLiteral("font-size:18px;font-weight:600;"));
  title->setObjectName(QStringLiteral("linkDialogTitle"));
  body_->addWidget(title);
  auto* description = linkingLabel(descriptionText(), content_);
  description->setObjectName(QStringLiteral("linkDialogDescription"));
  body_->addWidget(description);

  // With a link present its card and the unlink button come first, and the candidates follow below
  // them. They can still be tapped, but offersLink() stays false, so the link button does not
  // appear.
  if (existing_) {
    body_->addWidget(linkingLabel(uiText(PlanningText::linkCurrentLinks), content_, QStringLiteral("font-weight:600;")));
    body_->addWidget(sessionCard(existing_->trainingSession, false, existing_->sessionLink));
    auto* unlink = new ui::VadavuvButton(uiText(PlanningText::linkUnlink), content_);
    unlink->setObjectName(QStringLiteral("unlinkButton"));
    unlink->setIcon(ui::LucideIcon::unlink);
    unlink->setOnPressed([this] { unlinkSession(); });
    body_->addWidget(unlink, 0, Qt::AlignLeft);
    auto* line = new QFrame(content_);
    line->setFrameShape(QFrame::HLine);
    body_->addWidget(line);
    body_->addWidget(linkingLabel(uiText(PlanningText::linkToAdditional), content_, QStringLiteral("font-weight:600;")));
    body_->addWidget(linkingLabel(uiText(PlanningText::linkAlreadyLinkedNote), content_));
  }
  // Reached on a day without candidates and also after a failed load(), which empties the list.
  if (available_.empty()) {
    auto* icon = new ui::VadavuvIcon(ui::LucideIcon::calendar, 48, content_);
    icon->setObjectName(QStringLiteral("noAvailableSessionsIcon"));
    icon->setColor(ui::currentTheme().colorScheme.onSurfaceVariant);
    body_->addWidget(icon, 0, Qt::AlignHCenter);
    auto* heading = linkingLabel(uiText(PlanningText::linkNoAvailable), content_, QStringLiteral("font-weight:600;"));
    heading->setAlignment(Qt::AlignCenter);
    body_->addWidget(heading);
    auto* none = linkingLabel(
        uiText(PlanningText::linkNoneOnDay).arg(ui::DateFormatHelper::formatDate(this, planned_.scheduledDate)), content_);
    none->setAlignment(Qt::AlignCenter);
    body_->addWidget(none);
  } else {
    body_->addWidget(linkingLabel(uiText(PlanningText::linkAvailableCount).arg(l10n::formatGrouped(static_cast<qint64>(available_.size()))), content_,
                                  QStringLiteral("font-weight:600;")));
    auto* scroll = new QScrollArea(content_);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    for (int i = 0; i < static_cast<int>(available_.size()); ++i) {
      // The row captures its index and not the session. This holds because available_ does not
      // change after the constructor.
      auto* row = new LinkCandidateRow([this, i] { tapCandidate(i); }, list);
      row->setObjectName(QStringLiteral("candidateRow%1").arg(i));
      auto* rowLayout = new QVBoxLayout(row);
      rowLayout->setContentsMargins(0, 0, 0, 0);
      // No link is passed, so a candidate gets neither a badge nor a notes line.
      rowLayout->addWidget(sessionCard(available_[static_cast<std::size_t>(i)], selected_ == i, std::nullopt));
      rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    // The list alone has a stretch factor, so it takes the height left over by the fixed parts and
    // scrolls within it.
    body_->addWidget(scroll, 1);
    body_->addWidget(linkingLabel(uiText(PlanningText::linkNotesOptional), content_));
    auto* notes = new QPlainTextEdit(content_);
    notes->setObjectName(QStringLiteral("linkNotes"));
    notes->setPlaceholderText(uiText(PlanningText::linkNotesHint));
    // Room for three lines of text in the field's own font, plus 12 pixels.
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 3 + 12);
    // Puts back the text typed before a tap redrew the dialog. It happens before the signal is
    // connected, so restoring does not run the handler.
    if (notes_) notes->setPlainText(*notes_);
    // notes_ follows the typing, so a rebuild or a link finds the current text. An emptied field
    // is stored as no notes at all and not as an empty string.
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] { notes_ = notes->toPlainText(); if (notes_->isEmpty()) notes_.reset(); });
    body_->addWidget(notes);
  }
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* cancel = new ui::VadavuvTextButton(uiText(CommonText::cancelLabel), content_);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  cancel->setOnPressed([this] { reject(); });
  actions->addWidget(cancel);
  // The button exists only while a link could be made. Selecting or clearing a candidate calls
  // rebuild(), which adds or removes it.
  if (offersLink()) {
    auto* link = new ui::VadavuvButton(uiText(PlanningText::linkSessionsButton), content_);
    link->setObjectName(QStringLiteral("linkSessionsButton"));
    link->setOnPressed([this] { linkSessions(); });
    actions->addWidget(link);
  }
  body_->addLayout(actions);
}

// An index outside the list is ignored, which also covers an empty list. With row 2 selected, a
// tap on 2 clears the selection and a tap on 0 moves it there.
void ManualSessionLinkingDialog::tapCandidate(int index) {
  if (index < 0 || index >= static_cast<int>(available_.size())) return;
  selected_ = selected_ == index ? std::nullopt : std::optional<int>(index);
  rebuild();
}

void ManualSessionLinkingDialog::setNotes(const QString& text) {
  notes_ = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
  // The field exists only while there are candidates; without it the notes are just kept. The
  // comparison leaves an equal text alone, since setting it again would move the cursor and fire
  // textChanged.
  if (auto* field = findChild<QPlainTextEdit*>(QStringLiteral("linkNotes")); field && field->toPlainText() != text)
    field->setPlainText(text);
}

void ManualSessionLinkingDialog::linkSessions() {
  // This check also protects the dereference of selected_ below when the method is called without
  // the button.
  if (!offersLink()) return;
  // The action may run code that destroys the dialog or its parent, so both are watched and
  // checked again after it. No member may be touched once self is null.
  QPointer<ManualSessionLinkingDialog> self(this);
  QWidget* context = parentWidget() ? parentWidget() : this;
  QPointer<QWidget> contextGuard(context);
  const QString trainingId = available_[static_cast<std::size_t>(*selected_)].id;
  try {
    const bool ok = actions_.createManualLink(notes_, planned_.id, trainingId);
    if (!self) return;
    // The dialog closes whether or not the link was made, and before the snackbar, which belongs
    // to the parent and would otherwise appear behind a modal window.
    accept();
    if (!contextGuard) return;
    if (ok) {
      ui::showVadavuvSnackbar(context, uiText(CommonText::successTitle), uiText(PlanningText::linkLinked),
                              ui::SnackbarType::success);
    } else {
      ui::showVadavuvSnackbar(context, uiText(CommonText::errorTitle), uiText(PlanningText::linkLinkFailed),
                              ui::SnackbarType::error);
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error linking sessions"), QString::fromUtf8(e.what()));
    // An exception ends the same way as a refusal: log it, close, and show an error, each step
    // only if its widget still exists.
    if (self) accept();
    if (contextGuard)
      ui::showVadavuvSnackbar(context, uiText(CommonText::errorTitle), uiText(PlanningText::linkLinkError),
                              ui::SnackbarType::error);
  }
}

// The counterpart of linkSessions(), with the same guards and the same order: act, check, close,
// report. Without a loaded link there is no id to remove, so it does nothing.
void ManualSessionLinkingDialog::unlinkSession() {
  if (!existing_) return;
  QPointer<ManualSessionLinkingDialog> self(this);
  QWidget* context = parentWidget() ? parentWidget() : this;
  QPointer<QWidget> contextGuard(context);
  try {
    const bool ok = actions_.removeSessionLink(existing_->sessionLink.id);
    if (!self) return;
    accept();
    if (!contextGuard) return;
    if (ok) {
      ui::showVadavuvSnackbar(context, uiText(CommonText::successTitle), uiText(PlanningText::linkUnlinked),
                              ui::SnackbarType::success);
    } else {
      ui::showVadavuvSnackbar(context, uiText(CommonText::errorTitle), uiText(PlanningText::linkUnlinkFailed),
                              ui::SnackbarType::error);
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error unlinking session"), QString::fromUtf8(e.what()));
    if (self) accept();
    if (contextGuard)
      ui::showVadavuvSnackbar(context, uiText(CommonText::errorTitle), uiText(PlanningText::linkUnlinkError), ui::SnackbarType::error);
  }
}

}  // namespace vadavuv::planning

#include "moc_manual_session_linking_dialog.cpp"
