/*
 * Finds sessions similar to a given one and puts the chosen tags on those the user ticks.
 * showSimilarSessionsTaggingFlow places a SimilarSessionsQueryBody in a phone sheet or a modal
 * dialog. The body runs the lookup, on the pool or inline, and swaps its loading page for an error
 * page or for SimilarSessionsDialogContent. The content holds the selected tags and sessions, and
 * its changes end in refreshTags or refreshFooter, which keep picker, chips, summary and button in
 * step. A finished assignment travels up as assigned, then closeRequested(true), to the window
 * that holds the body.
 */
#include "features/training/screens/components/similar_sessions/similar_sessions_dialog.h"

#include "features/training/model/session_model.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/tag_texts.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"
#include "vadavuv_ui_library/vadavuv_widgets/crumb_trail_map/crumb_trail_map.h"

#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QUuid>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace vadavuv::training {

namespace similar_sessions {

// Falls back to the English texts when no localisation is installed, so callers always get a
// usable reference.
const l10n::AppLocalizations& flowTexts() {
  if (const l10n::AppLocalizations* texts = l10n::AppLocalizations::of()) return *texts;
  return l10n::lookupAppLocalizations(QStringLiteral("en"));
}

Badge badgeOf(double score, const QColor& primary) {
  // Rounded before the colour is chosen, so colour and number agree: 0.796 becomes 80 and gets the
  // top colour, 0.594 becomes 59 and gets the primary one.
  const int percent = static_cast<int>(std::lround(score * 100.0));
  const QColor color = percent >= 80 ? QColor(0x4C, 0xAF, 0x50) : percent >= 60 ? QColor(0xFF, 0x98, 0x00) : primary;
  return {QString::number(percent) + QLatin1Char('%'), color};
}

// Without tags the prompt is shown even if sessions are ticked; with tags and no session the
// summary simply counts zero sessions.
QString footerSummary(int tags, int sessions) {
  if (tags == 0) return flowTexts().text(l10n::CommonText::selectTagsAndSessions);
  return flowTexts().similarSessionsAssignSummary(tags, sessions);
}

QString metricsLine(const TrainingSession& s) {
  QStringList parts;
  // A heart rate or distance of zero is left out, while the duration is always added, so the line
  // is never empty.
  if (s.hrAverage > 0) parts << QString::number(s.hrAverage) + QStringLiteral(" bpm");
  if (s.totalDistance > 0) parts << ui::DataFormatters::formatDistance(s.totalDistance);
  parts << ui::DataFormatters::formatDuration(s.duration);
  return parts.join(QStringLiteral(" \u2022 "));
}

// Makes one row for each pair of session and tag, grouped by session: 3 sessions and 2 tags give 6
// rows. If either list is empty, so is the result.
std::vector<tags::Tag> assignmentRows(const std::vector<TrainingSessionWithTags>& sessions,
                                      const std::vector<tags::TagModel>& selected, const std::function<QString()>& newId) {
  std::vector<tags::Tag> rows;
  for (const auto& s : sessions) {
    const QDateTime start = s.trainingSession.startTime.toQDateTime();
    // The day is the local midnight before the start, so a session begun at 23:30 local time
    // counts for that day even if it is already the next one in UTC.
    const QDateTime day = start.toLocalTime().date().startOfDay();
    for (const auto& t : selected) {
      tags::Tag row;
      // Each row needs an id of its own; the selected tag's id is not reused, since one tag
      // spreads over several sessions.
      row.id = newId ? newId() : QUuid::createUuid().toString(QUuid::WithoutBraces);
      row.abstractTagId = t.abstractTagId;
      row.startTime = start;
      // The end equals the start: the row marks the moment the session began, not its length.
      row.endTime = start;
      row.startDay = day;
      row.endDay = day;
      row.sessionId = s.trainingSession.id;
      row.comment = t.comment;
      row.integration = t.integration;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

tags::TagModel tagOfType(const tags::AbstractTag& type, const QString& id) {
  tags::TagModel t;
  t.integration = type.integration;
  t.id = id;
  t.tagTypeCode = type.tagTypeCode;
  t.customName = type.customName;
  t.color = type.color;
  t.abstractTagId = type.id;
  // These times stay with the selection only; assignmentRows writes each session's own start into
  // the rows.
  t.startTime = t.endTime = QDateTime::currentDateTime();
  t.startDay = t.endDay = QDate::currentDate().startOfDay();
  return t;
}

}  // namespace similar_sessions

namespace {

// An empty custom name counts as none, so the chip shows the type code and not a blank.
QString tagLabel(const tags::TagModel& t) { return t.customName && !t.customName->isEmpty() ? *t.customName : t.tagTypeCode; }

QString typeLabel(const tags::AbstractTag& t) {
  if (t.customName && !t.customName->isEmpty()) return *t.customName;
  return t.tagTypeCode;
}

QLabel* text(const QString& s, const ui::TextStyle& style, QWidget* parent, const QColor& color = {}) {
  auto* l = new QLabel(s, parent);
  l->setTextFormat(Qt::PlainText);
  l->setFont(style.font());
  // The default colour is invalid and leaves the label with the palette it inherits.
  if (color.isValid()) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
  }
  return l;
}

// A tappable row: a click outside its checkbox toggles the session.
class EntryArea : public QFrame {
 public:
  EntryArea(std::function<void()> onTap, QWidget* parent) : QFrame(parent), onTap_(std::move(onTap)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Acts on release of the left button only; other buttons do nothing.
    if (event->button() == Qt::LeftButton && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

SimilarSessionsDialogContent::SimilarSessionsDialogContent(similarity::SimilarSessionsResult result,
                                                           std::vector<tags::TagModel> initialTags,
                                                           SimilarSessionsServices services, QWidget* parent)
    : QWidget(parent), result_(std::move(result)), services_(std::move(services)) {
  setObjectName(QStringLiteral("similarSessionsContent"));
  const auto& theme = ui::currentTheme();
  try {
    if (services_.tags) abstractTags_ = services_.tags->abstractTags();
    abstractTagsLoaded_ = true;
    // The given tags are taken over after the types have loaded. If loading throws, this line is
    // not reached and the dialog starts with no tag selected.
    selectedTags_ = std::move(initialTags);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading abstract tags"), QString::fromUtf8(e.what()));
    abstractTags_.clear();
    // Marked as loaded after a failure too, so the hint says that no tags are available and does
    // not stay at loading.
    abstractTagsLoaded_ = true;
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->setSpacing(8);
  auto* selector = new QWidget(this);
  auto* row = new QHBoxLayout(selector);
  row->setContentsMargins(0, 0, 0, 0);
  // An empty picker that holds the place: refreshTags needs an existing one to find the parent and
  // the layout slot for its replacement.
  tagPicker_ = new ui::VadavuvDropdownButton({}, -1, similar_sessions::flowTexts().text(l10n::CommonText::selectTags), std::nullopt, 180, selector);
  tagPicker_->setObjectName(QStringLiteral("similarTagPicker"));
  tagPicker_->setOnChanged([this](int i) { addTagOfType(i); });
  row->addWidget(tagPicker_, 0, Qt::AlignTop);
  chips_ = new QWidget(selector);
  new ui::FlowLayout(chips_, 6, 6);
  row->addWidget(chips_, 1);
  layout->addWidget(selector);
  hint_ = text(QString(), theme.bodySmall, this, theme.colorScheme.onSurfaceVariant);
  layout->addWidget(hint_);

  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  layout->addWidget(divider);
  // With no sessions no entries are built, so nothing can be ticked and the assign button stays
  // off.
  if (result_.sessions.empty()) {
    auto* emptyState = new QWidget(this);
    emptyState->setObjectName(QStringLiteral("similarEmptyState"));
    auto* column = new QVBoxLayout(emptyState);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto* bike = new ui::VadavuvIconSvg(ui::VadavuvSvgVariant::bike, emptyState);
    bike->setObjectName(QStringLiteral("similarEmptyIcon"));
    column->addWidget(bike, 0, Qt::AlignHCenter);
    auto* empty = text(similar_sessions::flowTexts().text(l10n::CommonText::noSimilarSessionsFound), theme.titleSmall, emptyState);
    empty->setObjectName(QStringLiteral("similarEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    column->addWidget(empty);
    column->addStretch(1);
    layout->addWidget(emptyState, 1);
  } else {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* v = new QVBoxLayout(list);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    for (std::size_t i = 0; i < result_.sessions.size(); ++i) {
      // entries_ is filled in the order of result_.sessions, so one index serves both;
      // toggleSession relies on that.
      entries_.push_back(buildEntry(i));
      v->addWidget(entries_.back());
    }
    v->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
  }
  auto* divider2 = new QFrame(this);
  divider2->setFrameShape(QFrame::HLine);
  layout->addWidget(divider2);
  auto* footer = new QHBoxLayout;
  summary_ = text(QString(), theme.bodySmall, this);
  summary_->setObjectName(QStringLiteral("similarSummary"));
  footer->addWidget(summary_, 1);
  auto* cancel = new ui::VadavuvTextButton(similar_sessions::flowTexts().text(l10n::CommonText::cancelLabel), this);
  cancel->setOnPressed([this] { Q_EMIT cancelled(); });
  footer->addWidget(cancel);
  assign_ = new ui::VadavuvButton(similar_sessions::flowTexts().text(l10n::TagText::assignTags), this);
  assign_->setObjectName(QStringLiteral("similarAssign"));
  assign_->setOnPressed([this] { assignTagsToSelectedSessions(); });
  footer->addWidget(assign_);
  layout->addLayout(footer);
  // Has to come last, as it writes to the hint, the summary and the assign button, which must
  // exist by then.
  refreshTags();
}

QWidget* SimilarSessionsDialogContent::buildEntry(std::size_t index) {
  const auto& theme = ui::currentTheme();
  const auto& withTags = result_.sessions[index];
  const auto& s = withTags.trainingSession;
  // The handlers keep the index and not a reference to the session; toggleSession looks it up
  // again and checks the range.
  auto* entry = new EntryArea([this, index] { toggleSession(index); }, this);
  entry->setObjectName(QStringLiteral("similarEntry"));
  entry->setFrameShape(QFrame::StyledPanel);
  auto* h = new QHBoxLayout(entry);
  h->setContentsMargins(8, 6, 8, 6);
  h->setSpacing(10);
  auto* check = new ui::VadavuvCheckbox(false, QString(), entry);
  check->setObjectName(QStringLiteral("similarCheck"));
  // The box's new value is ignored, because toggleSession works out the state from the selection
  // itself.
  check->setOnChanged([this, index](bool) { toggleSession(index); });
  h->addWidget(check);
  if (s.hasPositionSamples()) {
    auto locations = std::make_shared<std::vector<ui::CrumbTrailLocation>>();
    // The positions of all sub-sessions and laps are joined in order into one track.
    for (const auto& sub : s.sessions)
      for (const auto& lap : sub.laps)
        for (const auto& e : lap.positionSamples) locations->push_back({e.value.lat, e.value.lng, DateTime::fromMicroseconds(e.us, true)});
    auto* trail = new ui::CrumbTrailMap(std::move(locations), theme.colorScheme.primary, 1.5, entry);
    trail->setFixedSize(80, 60);
    h->addWidget(trail);
  }
  auto* info = new QVBoxLayout;
  info->setSpacing(2);
  // Only the first letter stays upper case: "RUNNING" becomes "Running".
  const QString type = s.type.isEmpty() ? similar_sessions::flowTexts().text(l10n::CommonText::unknownSession) : s.type.left(1).toUpper() + s.type.mid(1).toLower();
  info->addWidget(text(type, theme.titleSmall, entry));
  info->addWidget(text(s.startTime.toQDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), theme.bodySmall,
                       entry, theme.colorScheme.onSurfaceVariant));
  info->addWidget(text(similar_sessions::metricsLine(s), theme.bodySmall, entry, theme.colorScheme.onSurfaceVariant));
  h->addLayout(info, 1);
  // A session without a score is treated as 0.0 and shows "0%" in the primary colour.
  const auto badge = similar_sessions::badgeOf(result_.scores.value(s.id, 0.0), theme.colorScheme.primary);
  auto* b = text(badge.text, theme.labelMedium, entry, badge.color);
  b->setObjectName(QStringLiteral("similarBadge"));
  QColor tint = badge.color;
  tint.setAlphaF(0.15f);
  // HexArgb is needed to carry the 15% opacity into the style sheet; the plain colour name would
  // drop it.
  b->setStyleSheet(QStringLiteral("background:%1; border-radius:8px; padding:2px 8px;").arg(tint.name(QColor::HexArgb)));
  h->addWidget(b);
  return entry;
}

// Adds the session to the selection or takes it out, then brings its row and the footer in line.
// An index out of range changes nothing.
void SimilarSessionsDialogContent::toggleSession(std::size_t index) {
  if (index >= result_.sessions.size()) return;
  const auto& s = result_.sessions[index];
  // Selected sessions are copies in the order of ticking, so they are matched by id and not by
  // position.
  const auto it = std::find_if(selectedSessions_.begin(), selectedSessions_.end(), [&](const auto& x) {
    return x.trainingSession.id == s.trainingSession.id;
  });
  // Decided before the list changes, because push_back and erase make `it` invalid.
  const bool ticked = it == selectedSessions_.end();
  if (ticked) selectedSessions_.push_back(s);
  else selectedSessions_.erase(it);
  if (index < entries_.size()) {
    if (auto* check = entries_[index]->findChild<ui::VadavuvCheckbox*>()) {
      const QSignalBlocker block(check);
      // A click on the box has already changed it, while a click on the row has not, so the value
      // is set only when it differs. The blocker keeps the box's signals quiet during that update.
      if (check->value() != ticked) check->setValue(ticked);
    }
    // The name selector limits the border to the row; a bare rule would also reach the labels
    // inside. An empty sheet removes it again.
    entries_[index]->setStyleSheet(ticked ? QStringLiteral("#similarEntry { border: 1px solid %1; border-radius: 8px; }")
                                                .arg(ui::currentTheme().colorScheme.primary.name())
                                          : QString());
  }
  refreshFooter();
}

QStringList SimilarSessionsDialogContent::offeredTagTypes() const {
  QStringList labels;
  for (const auto& t : offered_) labels << typeLabel(t);
  return labels;
}

void SimilarSessionsDialogContent::addTagOfType(int offeredIndex) {
  // The index counts in offered_, not in abstractTags_: with types A, B, C and A selected, index 0
  // means B. The check also covers -1 and a queued call that arrives after the list has shrunk.
  if (offeredIndex < 0 || offeredIndex >= static_cast<int>(offered_.size())) return;
  const QString id = services_.newId ? services_.newId() : QUuid::createUuid().toString(QUuid::WithoutBraces);
  selectedTags_.push_back(similar_sessions::tagOfType(offered_[static_cast<std::size_t>(offeredIndex)], id));
  refreshTags();
}

void SimilarSessionsDialogContent::removeTag(const tags::TagModel& tag) {
  const auto it = std::find(selectedTags_.begin(), selectedTags_.end(), tag);
  // A tag that is no longer selected is passed over, as can happen when two clicks on one chip
  // were queued.
  if (it != selectedTags_.end()) selectedTags_.erase(it);
  refreshTags();
}

// Rebuilds everything that depends on the selected tags: first the offered types, then the picker,
// the chips, the hint and the footer. The order matters because the picker and the hint read
// offered_.
void SimilarSessionsDialogContent::refreshTags() {
  offered_.clear();
  for (const auto& t : abstractTags_) {
    // A type counts as taken when a selected tag carries its id, so the picker cannot add the same
    // type twice.
    const bool taken = std::any_of(selectedTags_.begin(), selectedTags_.end(),
                                   [&](const tags::TagModel& s) { return s.abstractTagId == t.id; });
    if (!taken) offered_.push_back(t);
  }
  // The picker is rebuilt: its items change with the selection.
  auto* old = tagPicker_;
  tagPicker_ = new ui::VadavuvDropdownButton(offeredTagTypes(), -1, similar_sessions::flowTexts().text(l10n::CommonText::selectTags), std::nullopt, 180,
                                             old->parentWidget());
  tagPicker_->setObjectName(QStringLiteral("similarTagPicker"));
  tagPicker_->setOnChanged([this](int i) {
    // Deferred: the picker itself goes away with the new selection.
    QMetaObject::invokeMethod(this, [this, i] { addTagOfType(i); }, Qt::QueuedConnection);
  });
  // replaceWidget hands back the old picker's layout item, which now belongs to the caller and has
  // to be deleted. The widget itself is not deleted with it.
  if (auto* box = qobject_cast<QHBoxLayout*>(old->parentWidget()->layout())) delete box->replaceWidget(old, tagPicker_);
  // deleteLater waits for the event loop, so the old picker is hidden to keep it from showing
  // beside the new one until then.
  old->hide();
  old->deleteLater();

  auto* flow = chips_->layout();
  // takeAt gives up ownership of the item, so it is deleted here, and its chip separately;
  // deleting the item alone would leave the chip on screen.
  while (QLayoutItem* item = flow->takeAt(0)) {
    if (auto* w = item->widget()) w->deleteLater();
    delete item;
  }
  for (const auto& t : selectedTags_) {
    // A colour that cannot be parsed falls back to grey.
    const QColor color = ui::parseColor(t.color).value_or(QColor(0x9E, 0x9E, 0x9E));
    QColor fill = color;
    fill.setAlphaF(0.15f);
    auto* chip = new QWidget(chips_);
    chip->setObjectName(QStringLiteral("similarTagChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("#similarTagChip { background:%1; border:1px solid %2; border-radius:10px; }")
                            .arg(fill.name(QColor::HexArgb), color.name()));
    auto* h = new QHBoxLayout(chip);
    h->setContentsMargins(8, 2, 4, 2);
    h->setSpacing(4);
    h->addWidget(text(tagLabel(t), ui::currentTheme().labelSmall, chip));
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, chip);
    // The tag is captured by value, since selectedTags_ changes before the chip is gone. The
    // removal is queued because it deletes the button whose handler is running.
    remove->setOnPressed([this, t] {
      QMetaObject::invokeMethod(this, [this, t] { removeTag(t); }, Qt::QueuedConnection);
    });
    h->addWidget(remove);
    flow->addWidget(chip);
  }
  hint_->setText(hint());
  hint_->setVisible(!hint_->text().isEmpty());
  refreshFooter();
}

// The order of the tests matters: no hint while something can still be picked, then loading, then
// no types at all. What remains is that every type is already selected.
QString SimilarSessionsDialogContent::hint() const {
  if (!offered_.empty()) return {};
  if (!abstractTagsLoaded_) return similar_sessions::flowTexts().text(l10n::CommonText::loadingTags);
  if (abstractTags_.empty()) return similar_sessions::flowTexts().text(l10n::CommonText::noTagsAvailable);
  return similar_sessions::flowTexts().text(l10n::CommonText::allTagsAlreadySelected);
}

QString SimilarSessionsDialogContent::footerText() const {
  return similar_sessions::footerSummary(static_cast<int>(selectedTags_.size()), static_cast<int>(selectedSessions_.size()));
}

bool SimilarSessionsDialogContent::assignEnabled() const {
  return !selectedSessions_.empty() && !selectedTags_.empty() && !assigning_;
}

void SimilarSessionsDialogContent::refreshFooter() {
  summary_->setText(footerText());
  assign_->setEnabledInput(assignEnabled());
}

// Stores the tags for the ticked sessions and returns whether that worked. It repeats the button's
// conditions because it can also be called directly.
bool SimilarSessionsDialogContent::assignTagsToSelectedSessions() {
  if (selectedSessions_.empty() || selectedTags_.empty() || assigning_) return false;
  assigning_ = true;
  // Turns the button off while the write runs.
  refreshFooter();
  int stored = 0;
  try {
    // A missing store is thrown into the same handler as a failed write, so the user gets the same
    // kind of message.
    if (!services_.tags) throw std::runtime_error("no tag storage");
    stored = services_.tags->assignTags(similar_sessions::assignmentRows(selectedSessions_, selectedTags_, services_.newId));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error assigning tags: ") + QString::fromUtf8(e.what()), QString::fromUtf8(e.what()));
    ui::showVadavuvErrorSnackbar(this, similar_sessions::flowTexts().text(l10n::CommonText::errorTitle),
                                 similar_sessions::flowTexts().failedToAssignTags(QString::fromUtf8(e.what())));
    // The selection is kept, so the user can try again at once.
    assigning_ = false;
    refreshFooter();
    return false;
  }
  // Reset before the signal below, after which this widget may no longer exist.
  assigning_ = false;
  refreshFooter();
  // Zero stored rows is a success too: the sessions already had the tags, and the message says so.
  const QString message = stored == 0 ? similar_sessions::flowTexts().text(l10n::CommonText::selectedSessionsAlreadyTagged)
                                      : similar_sessions::flowTexts().tagsAssignedToSelectedSessions(stored);
  // The dialog or sheet closes first, so the notice shows on the window beneath and stays.
  QPointer<SimilarSessionsDialogContent> self(this);
  Q_EMIT assigned(stored);
  ui::showVadavuvSuccessSnackbar(self ? self.data() : nullptr, similar_sessions::flowTexts().text(l10n::CommonText::successTitle), message);
  return true;
}

SimilarSessionsQueryBody::SimilarSessionsQueryBody(QString sessionId, std::vector<tags::TagModel> initialTags,
                                                   SimilarSessionsServices services, QWidget* parent)
    : QWidget(parent), sessionId_(std::move(sessionId)), initialTags_(std::move(initialTags)), services_(std::move(services)) {
  setObjectName(QStringLiteral("similarSessionsBody"));
  const auto& theme = ui::currentTheme();
  stack_ = new QStackedLayout(this);
  loading_ = new QWidget(this);
  auto* column = new QVBoxLayout(loading_);
  column->addStretch(1);
  auto* bike = new ui::VadavuvIconSvgBouncySpinAnimated(loading_);
  column->addWidget(bike, 0, Qt::AlignHCenter);
  state_ = text(similar_sessions::flowTexts().text(l10n::CommonText::findingSimilarSessions), theme.bodyMedium, loading_);
  state_->setObjectName(QStringLiteral("similarState"));
  state_->setAlignment(Qt::AlignCenter);
  state_->setWordWrap(true);
  column->addWidget(state_);
  column->addStretch(1);
  stack_->addWidget(loading_);

  // Without a lookup the body goes straight to the error page.
  if (!services_.lookup) {
    showError(l10n::uiText(l10n::PlanningText::garminUnknownError));
    return;
  }
  // The id and the lookup are copied so that the worker never touches this widget, which may be
  // deleted while the search runs.
  const QString id = sessionId_;
  auto lookup = services_.lookup;
  if (!services_.lookupInBackground) {
    try {
      // Run inline, the result or error page is already in place when the constructor returns.
      showResult(lookup(id));
    } catch (const std::exception& e) {
      showError(QString::fromUtf8(e.what()));
    }
    return;
  }
  // The outcome travels as a value so a failure on the worker reaches the body as text.
  struct Outcome {
    std::optional<similarity::SimilarSessionsResult> result;
    QString error;
  };
  auto* watcher = new QFutureWatcher<Outcome>(this);
  // With `this` as context the handler runs on the widget's thread, where pages may be built. If
  // the body is deleted first, the outcome is dropped.
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    watcher->deleteLater();
    Outcome o = watcher->result();
    if (o.result) showResult(std::move(*o.result));
    else showError(o.error);
  });
  // Connected first and started last, so a quick lookup cannot finish unnoticed.
  watcher->setFuture(QtConcurrent::run(workPool(), [lookup, id]() -> Outcome {
    try {
      return {lookup(id), {}};
    } catch (const std::exception& e) {
      return {std::nullopt, QString::fromUtf8(e.what())};
    }
  }));
}

QString SimilarSessionsQueryBody::stateText() const {
  // Empty as soon as a result or error page has replaced the loading page.
  return stack_->currentWidget() == loading_ ? state_->text() : QString();
}

void SimilarSessionsQueryBody::showResult(similarity::SimilarSessionsResult result) {
  // The tags and services are copied into the content, and the body keeps its own.
  content_ = new SimilarSessionsDialogContent(std::move(result), initialTags_, services_, this);
  connect(content_, &SimilarSessionsDialogContent::cancelled, this, [this] { Q_EMIT closeRequested(false); });
  // The count is dropped here: closeRequested(true) means the assignment went through, even if it
  // stored 0 rows because the tags were already there.
  connect(content_, &SimilarSessionsDialogContent::assigned, this, [this](int) { Q_EMIT closeRequested(true); });
  stack_->addWidget(content_);
  stack_->setCurrentWidget(content_);
}

void SimilarSessionsQueryBody::showError(const QString& error) {
  getLogger().error(QStringLiteral("Error loading similar sessions for sessionId: ") + sessionId_, error);
  const auto& theme = ui::currentTheme();
  auto* box = new QWidget(this);
  auto* v = new QVBoxLayout(box);
  v->addStretch(1);
  auto* icon = new QLabel(box);
  icon->setFont(ui::lucideFont(32));
  icon->setText(ui::lucideGlyph(ui::LucideIcon::circleAlert));
  QPalette p = icon->palette();
  p.setColor(QPalette::WindowText, theme.colorScheme.error);
  icon->setPalette(p);
  icon->setAlignment(Qt::AlignCenter);
  v->addWidget(icon);
  auto* title = text(similar_sessions::flowTexts().text(l10n::CommonText::errorLoadingSessions), theme.titleSmall, box, theme.colorScheme.error);
  title->setAlignment(Qt::AlignCenter);
  v->addWidget(title);
  // An empty error text is replaced by the general one, so the page never shows a title without a
  // reason.
  auto* detail = text(error.isEmpty() ? l10n::uiText(l10n::PlanningText::garminUnknownError) : error, theme.bodySmall, box);
  detail->setObjectName(QStringLiteral("similarError"));
  detail->setAlignment(Qt::AlignCenter);
  detail->setWordWrap(true);
  v->addWidget(detail);
  auto* cancel = new ui::VadavuvTextButton(similar_sessions::flowTexts().text(l10n::CommonText::cancelLabel), box);
  cancel->setOnPressed([this] { Q_EMIT closeRequested(false); });
  v->addWidget(cancel, 0, Qt::AlignCenter);
  v->addStretch(1);
  // The error page is added beside the loading page, which stays in the stack unseen; the current
  // page is what stateText goes by.
  stack_->addWidget(box);
  stack_->setCurrentWidget(box);
}

SimilarSessionsDialog::SimilarSessionsDialog(QString sessionId, std::vector<tags::TagModel> initialTags,
                                             SimilarSessionsServices services, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("similarSessionsDialog"));
  setWindowTitle(similar_sessions::flowTexts().text(l10n::TagText::tagSimilarSessions));
  resize(550, 520);
  const auto& theme = ui::currentTheme();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 8, 0, 0);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(16, 0, 8, 0);
  header->addWidget(text(similar_sessions::flowTexts().text(l10n::TagText::tagSimilarSessions), theme.titleMedium, this), 1);
  auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 18, true, this);
  close->setObjectName(QStringLiteral("similarClose"));
  close->setOnPressed([this] { reject(); });
  header->addWidget(close);
  layout->addLayout(header);
  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  layout->addWidget(divider);
  body_ = new SimilarSessionsQueryBody(std::move(sessionId), std::move(initialTags), std::move(services), this);
  // Turns the body's answer into the dialog's result: accepted after an assignment, rejected on
  // cancel, the same as the close button.
  connect(body_, &SimilarSessionsQueryBody::closeRequested, this, [this](bool assigned) {
    if (assigned) accept();
    else reject();
  });
  layout->addWidget(body_, 1);
}

std::vector<tags::TagModel> tagModelsOfSession(SessionTagStore& store, const QString& sessionId) {
  std::vector<tags::TagModel> out;
  for (const auto& t : store.tagsForSession(sessionId)) {
    tags::TagModel m;
    m.id = t.id;
    m.tagTypeCode = t.tagTypeCode;
    // An empty name is left unset, so the model says "no custom name" and labels use the type
    // code.
    if (!t.customName.isEmpty()) m.customName = t.customName;
    m.color = t.color;
    m.abstractTagId = t.abstractTagId;
    m.comment = t.comment;
    m.integration = t.integration;
    m.sessionId = sessionId;
    out.push_back(std::move(m));
  }
  return out;
}

// Chooses the phone sheet or the dialog by the size of the screen. Only the dialog form returns a
// pointer; the sheet form gives null.
SimilarSessionsDialog* showSimilarSessionsTaggingFlow(QWidget* screen, std::vector<tags::TagModel> initialTags,
                                                      const QString& sessionId, SimilarSessionsServices services) {
  if (ui::app_layout::isMobileSize(screen)) {
    ui::VadavuvPageSheetOptions options;
    options.title = similar_sessions::flowTexts().text(l10n::TagText::tagSimilarSessions);
    ui::VadavuvDialog::showPageSheet(
        screen,
        [&](QDialog* sheet, QScrollArea*) -> QWidget* {
          // Moves the tags and services out of this function's own parameters, so the builder can
          // run only once and only during the showPageSheet call.
          auto* body = new SimilarSessionsQueryBody(sessionId, std::move(initialTags), std::move(services));
          // The sheet's own surface shows through.
          body->setAutoFillBackground(false);
          body->setAttribute(Qt::WA_TranslucentBackground);
          QObject::connect(body, &SimilarSessionsQueryBody::closeRequested, sheet, [sheet](bool assigned) {
            if (assigned) ui::VadavuvDialog::closeSheetWith(sheet, true);
            else sheet->reject();
          });
          return body;
        },
        options);
    return nullptr;
  }
  // The parent is the top-level window and not the screen itself, so the dialog is modal over the
  // whole window.
  auto* dialog = new SimilarSessionsDialog(sessionId, std::move(initialTags), std::move(services),
                                           screen ? screen->window() : nullptr);
  // The dialog deletes itself on closing, and show() does not wait for that, so the returned
  // pointer is valid only while the dialog is open.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(true);
  dialog->show();
  return dialog;
}

}  // namespace vadavuv::training

#include "moc_similar_sessions_dialog.cpp"
