/*
 * Builds the phone form of the planning page and the sheets it opens over itself. The layout holds
 * the calendar and a floating speed dial, and opens its sheets through openSheetWithoutDial, which
 * tracks the current one in sheet_ and hides the dial until that sheet reports it has closed. The
 * schedule sheet saves a session through the shared PlanningState and then reloads the calendar;
 * the template sheet redraws itself when the templates' revision moves. The template sheet's
 * create and edit callbacks run after it is dismissed, so they work from copies, not from its
 * members.
 */
#include "features/planning/screens/planning_mobile_layout.h"

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/screens/multi_level_calendar_widget.h"
#include "features/planning/screens/planning_settings_dialog.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/state/planning_state.h"
#include "navigation/mobile/speed_dial_fab.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/dialog_panel.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_picker_field.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/shell_texts.h"

namespace vadavuv::planning {

namespace {

QLabel* heading(const QString& s, QWidget* parent, int px = 18) {
  auto* l = new QLabel(s, parent);
  // Plain text is forced so that angle brackets in the text show as typed; a QLabel left to itself
  // guesses whether its text is rich text.
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setPixelSize(px);
  f.setWeight(QFont::DemiBold);
  l->setFont(f);
  return l;
}

// A 1-px line under a sheet's header.
QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("color:%1;").arg(ui::withOpacity(ui::currentTheme().colorScheme.outlineVariant, 0.5).name(QColor::HexArgb)));
  return line;
}

}  // namespace

// ---- ScheduleSessionSheet ----

ScheduleSessionSheet::ScheduleSessionSheet(const QDateTime& initial, const PlanningScreenContext& ctx, QWidget* context)
    : ui::WindowSheet(context, {0.85, 0.5, 0.95}),
      ctx_(ctx),
      selectedDateTime_(QDateTime(initial.date(), QTime(initial.time().hour(), initial.time().minute()))) {
  // The initial time was cut to hours and minutes above, so 14:37:52 starts as 14:37, the same
  // precision that setTime keeps.
  setObjectName(QStringLiteral("scheduleSessionSheet"));
  setAccessibleName(l10n::uiText(l10n::PlanningText::planningScheduleSessionTitle));
  QWidget* surface = panel();
  auto* header = new QHBoxLayout();
  header->setContentsMargins(16, 8, 16, 8);
  header->setSpacing(12);
  header->addWidget(heading(l10n::uiText(l10n::PlanningText::planningScheduleSessionTitle), surface), 1);
  schedule_ = new ui::VadavuvIconButton(ui::LucideIcon::check, 16, true, surface);
  schedule_->setTooltipText(l10n::uiText(l10n::PlanningText::planningSchedule));
  schedule_->setAccessibleName(l10n::uiText(l10n::PlanningText::planningSchedule));
  // Nothing is chosen yet. selectTemplate turns the button on with a valid row and off again when
  // the selection is emptied.
  schedule_->setEnabledInput(false);
  schedule_->setOnPressed([this] { scheduleSession(); });
  header->addWidget(schedule_);
  column()->addLayout(header);
  column()->addWidget(divider(surface));
  auto* scroll = new QScrollArea(surface);
  scroll->setObjectName(QStringLiteral("scheduleSheetScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget(scroll);
  auto* form = new QVBoxLayout(body);
  form->setContentsMargins(16, 16, 16, 16);
  form->setSpacing(0);
  form->addWidget(heading(l10n::uiText(l10n::PlanningText::planningSelectTemplate), body, 13));
  form->addSpacing(8);
  list_ = new QListWidget(body);
  list_->setObjectName(QStringLiteral("scheduleTemplateList"));
  list_->setFixedHeight(200);
  // Row n stands for templateList()[n], and selectTemplate looks the template up by that number.
  // Sorting or filtering the rows here alone would schedule the wrong template.
  for (const auto& t : ctx_.planning->templateList()) {
    auto* item = new QListWidgetItem(t.title + QLatin1Char('\n') + enumName(t.workoutType).toUpper(), list_);
    // The kit's sport icon and colour at 16 px.
    item->setIcon(QIcon(sportIconPixmap(kitSportGlyph(t.workoutType), kitSportColor(t.workoutType), 16)));
    item->setData(kSportGlyphRole, kitSportGlyph(t.workoutType));
  }
  // A row the user chose, not the current row the list takes with the focus on opening.
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    // An emptied selection is passed on as -1, which selectTemplate treats as out of range and so
    // clears the choice.
    const auto chosen = list_->selectedItems();
    selectTemplate(chosen.isEmpty() ? -1 : list_->row(chosen.first()));
  });
  form->addWidget(list_);
  form->addSpacing(24);
  form->addWidget(heading(l10n::uiText(l10n::PlanningText::planningDate), body, 13));
  form->addSpacing(8);
  dateField_ = new ui::VadavuvPickerField(ui::LucideIcon::calendar, body);
  dateField_->setObjectName(QStringLiteral("scheduleDate"));
  connect(dateField_, &QAbstractButton::clicked, this, [this] {
    // The popup's callback can run after the sheet has gone, so it holds a guarded pointer and
    // drops the picked date in that case. The time picker below does the same.
    QPointer<ScheduleSessionSheet> self = this;
    ui::openDatePickerPopup(dateField_, selectedDateTime_.date(), QDate(2000, 1, 1), QDate(2100, 1, 1), [self](const QDate& d) {
      if (self) self->setDate(d);
    });
  });
  form->addWidget(dateField_);
  form->addSpacing(24);
  form->addWidget(heading(l10n::uiText(l10n::PlanningText::planningTime), body, 13));
  form->addSpacing(8);
  timeField_ = new ui::VadavuvPickerField(ui::LucideIcon::clock, body);
  timeField_->setObjectName(QStringLiteral("scheduleTime"));
  connect(timeField_, &QAbstractButton::clicked, this, [this] {
    QPointer<ScheduleSessionSheet> self = this;
    ui::openTimePickerPopup(timeField_, selectedDateTime_.time(), [self](const QTime& t) {
      if (self) self->setTime(t);
    });
  });
  form->addWidget(timeField_);
  form->addStretch(1);
  scroll->setWidget(body);
  column()->addWidget(scroll, 1);
  updateTexts();
}

void ScheduleSessionSheet::updateTexts() {
  dateField_->setText(ui::DateFormatHelper::formatDate(parentWidget(), selectedDateTime_));
  timeField_->setText(ui::DateFormatHelper::formatTime(selectedDateTime_));
}

// Reached from the list's selection signal and also directly by callers. Any index outside the
// list, -1 included, means no template: the stored choice is cleared and the button disabled, so
// scheduleSession has nothing to save.
void ScheduleSessionSheet::selectTemplate(int index) {
  const auto& all = ctx_.planning->templateList();
  if (index < 0 || index >= static_cast<int>(all.size())) {
    selected_.reset();
    schedule_->setEnabledInput(false);
    return;
  }
  // The template is copied, not referenced, so the choice stays valid even if the planning state
  // replaces its list while the sheet is open.
  selected_ = all[static_cast<std::size_t>(index)];
  // A direct call has to move the list's row to match. The selection signal this can raise comes
  // back here with the same index and merely stores the same template again.
  if (list_->currentRow() != index) list_->setCurrentRow(index);
  schedule_->setEnabledInput(true);
}

// Replaces the day and keeps the time already picked: 3 May 18:30 with a new date of 5 May becomes
// 5 May 18:30. setTime is the counterpart that keeps the day.
void ScheduleSessionSheet::setDate(const QDate& date) {
  selectedDateTime_ = QDateTime(date, selectedDateTime_.time());
  updateTexts();
}

void ScheduleSessionSheet::setTime(const QTime& time) {
  selectedDateTime_ = QDateTime(selectedDateTime_.date(), QTime(time.hour(), time.minute()));
  updateTexts();
}

void ScheduleSessionSheet::scheduleSession() {
  // The button is disabled without a choice, but this method is public, so the choice is checked
  // again. The dismissed check keeps a second press during closing from saving the session twice.
  if (!selected_ || isDismissed()) return;
  const PlannedTrainingSession session(Uuid().v4(), selected_->id, selectedDateTime_, QDateTime::currentDateTime());
  const bool ok = ctx_.planning->savePlannedSession(session);
  // What is needed after dismiss() is taken into guarded locals first, because the sheet and its
  // ctx_ may not outlast it. The message is anchored to the parent, since the sheet itself is
  // closing.
  QPointer<QWidget> anchor = parentWidget();
  QPointer<CalendarState> calendar = ctx_.calendar;
  // The sheet closes whether or not the save worked; a failure is reported only by the error
  // message, and the calendar is reloaded only on success.
  dismiss();
  if (ok) {
    if (calendar) calendar->reloadCurrentView();
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::PlanningText::planningScheduled),
                            ui::SnackbarType::success);
  } else {
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::PlanningText::planningScheduleFailed),
                            ui::SnackbarType::error);
  }
}

// ---- PlanningTemplatesSheet ----

PlanningTemplatesSheet::PlanningTemplatesSheet(const PlanningScreenContext& ctx, std::function<void()> onCreateTemplate,
                                               std::function<void(const TrainingSessionTemplate&)> onEditTemplate,
                                               QWidget* context)
    : ui::WindowSheet(context, {0.9, 0.5, 0.95}),
      ctx_(ctx),
      onCreateTemplate_(std::move(onCreateTemplate)),
      onEditTemplate_(std::move(onEditTemplate)) {
  setObjectName(QStringLiteral("planningTemplatesSheet"));
  setAccessibleName(l10n::uiText(l10n::PlanningText::planningTemplates));
  QWidget* surface = panel();
  auto* header = new QHBoxLayout();
  header->setContentsMargins(16, 8, 16, 8);
  header->setSpacing(8);
  header->addWidget(heading(l10n::uiText(l10n::PlanningText::planningTemplates), surface), 1);
  // Adds an icon button to the header's end, so the order of the calls below is the order on
  // screen. The tip doubles as the accessible name because the button shows no text.
  const auto button = [surface, header](ui::LucideIcon icon, const QString& tip, std::function<void()> action) {
    auto* b = new ui::VadavuvIconButton(icon, 16, true, surface);
    b->setTooltipText(tip);
    b->setAccessibleName(tip);
    b->setOnPressed(std::move(action));
    header->addWidget(b);
    return b;
  };
  // The editor opens over the page: the sheet closes first.
  button(ui::LucideIcon::plus, l10n::uiText(l10n::PlanningText::planningNewTemplate), [this] { closeThen(onCreateTemplate_); });
  auto* refresh = button(ui::LucideIcon::refreshCw, l10n::uiText(l10n::PlanningText::planningRefreshTemplates), [this] { ctx_.planning->refresh(); });
  refresh->setEnabledInput(!ctx_.planning->isLoading());
  button(ui::LucideIcon::x, l10n::uiText(l10n::CommonText::commonClose), [this] { dismiss(); });
  column()->addLayout(header);
  column()->addWidget(divider(surface));
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::PlanningText::planningSearch);
  options.hint = l10n::uiText(l10n::PlanningText::planningSearchTemplates);
  auto* search = new ui::VadavuvDenseTextField(options, surface);
  search->setObjectName(QStringLiteral("templateSheetSearch"));
  search_ = search;
  // The handler uses scroll_ and, through rebuild(), listBody_, which are both created further
  // down. The field must not be given text before they exist.
  connect(search, &ui::VadavuvDenseTextField::textChanged, this, [this](const QString& t) {
    query_ = t.toLower();
    rebuild();
    // A new search lists from its first match.
    scroll_->verticalScrollBar()->setValue(0);
  });
  auto* searchRow = new QVBoxLayout();
  searchRow->setContentsMargins(16, 16, 16, 0);
  searchRow->addWidget(search);
  column()->addLayout(searchRow);
  auto* scroll = new QScrollArea(surface);
  scroll_ = scroll;
  scroll->setObjectName(QStringLiteral("templateSheetList"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  listBody_ = new QWidget(scroll);
  auto* list = new QVBoxLayout(listBody_);
  list->setContentsMargins(8, 8, 8, 8);
  list->setSpacing(8);
  scroll->setWidget(listBody_);
  column()->addWidget(scroll, 1);
  // Both widgets are watched because either can bring new places into view: the viewport when the
  // window changes size, the body when its contents are laid out again. Scrolling is covered by
  // the scroll bar's signal.
  listBody_->installEventFilter(this);
  scroll->viewport()->installEventFilter(this);
  connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scheduleBuildInView(); });
  // A change of planned sessions or settings leaves the cards as they are.
  connect(ctx_.planning, &PlanningState::changed, this, [this] {
    if (templatesRevision_ != ctx_.planning->templatesRevision()) rebuild();
  });
  rebuild();
}

// The cast holds because the constructor stores nothing but a VadavuvDenseTextField in search_;
// giving it another kind of widget would break this line.
void PlanningTemplatesSheet::setSearchText(const QString& text) { static_cast<ui::VadavuvDenseTextField*>(search_)->setText(text); }

// Throws away the places and lists the templates matching query_ anew. It runs once at the end of
// the constructor, then on a new search text or a new templates revision.
void PlanningTemplatesSheet::rebuild() {
  // Records which revision the list shows. The handler of PlanningState::changed compares against
  // it, so leaving this out would rebuild the cards on unrelated changes too.
  templatesRevision_ = ctx_.planning->templatesRevision();
  auto* list = static_cast<QVBoxLayout*>(listBody_->layout());
  // The pointers are dropped before their widgets are scheduled for deletion, so a queued build
  // pass that runs later finds only the new places.
  places_.clear();
  while (QLayoutItem* item = list->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // A widget taken out of the layout is still a child of listBody_ until it is deleted;
      // without hiding it would stay painted under the new list.
      w->hide();
      // Deletion is deferred because rebuild() can be running inside a press on one of these very
      // cards: its Delete button calls refresh(), and a resulting change signal leads here.
      // Deleting at once would destroy the button during its own handler.
      w->deleteLater();
    }
    // takeAt() hands the item over to the caller, and deleting the item does not delete its
    // widget, so both are disposed of separately.
    delete item;
  }
  const auto shown = filterTemplates(ctx_.planning->templateList(), query_);
  // No match and no templates at all end here alike. The notice gets the query and any loading
  // problem, takes the full height, and needs no build pass because there are no places.
  if (shown.empty()) {
    list->addWidget(new PlanningEmptyState(query_, [this] { closeThen(onCreateTemplate_); }, listBody_,
                                           ctx_.planning->templatesProblem()), 1);
    return;
  }
  // Each template gets a place; its card is built when the place comes into view.
  list->setEnabled(false);
  for (const auto& t : shown) {
    // The estimated height stands in for the unbuilt card, giving the scroll bar a plausible range
    // from the start. With real cards for the whole list, opening the sheet and each typed letter
    // would cost far more.
    auto* place = new TemplateCardSlot(t, kEstimatedCardHeight, listBody_);
    places_.push_back(place);
    list->addWidget(place);
  }
  list->addStretch(1);
  // The layout was switched off while the places went in, so it does not work on a half-filled
  // list. Once it is on again, invalidate() discards cached sizes and the next pass measures the
  // full list.
  list->setEnabled(true);
  list->invalidate();
  scheduleBuildInView();
}

int PlanningTemplatesSheet::builtCards() const {
  int n = 0;
  for (auto* place : places_) n += place->card() ? 1 : 0;
  return n;
}

// Only listens: the event is always passed on to the base class. A newly built card may differ
// from its estimated height and cause a layout request, which schedules another pass for places
// that moved into view.
bool PlanningTemplatesSheet::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == listBody_ || watched == scroll_->viewport()) &&
      (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
    scheduleBuildInView();
  return ui::WindowSheet::eventFilter(watched, event);
}

// Merges bursts of triggers into one pass: a rebuild, a resize and three scroll steps before the
// event loop gets to the queued call still build once. Queuing also lets pending geometry changes
// settle first, and the call is dropped if the sheet is destroyed.
void PlanningTemplatesSheet::scheduleBuildInView() {
  if (buildScheduled_) return;
  buildScheduled_ = true;
  QMetaObject::invokeMethod(this, [this] {
    // Cleared before building, not after, so that a resize or layout request raised by the new
    // cards can queue a further pass instead of being ignored.
    buildScheduled_ = false;
    buildPlacesInView(scroll_, places_, [this](TemplateCardSlot* place) {
      place->buildWith([this, place](QWidget* parent) { return makeCard(place->templateRecord(), parent); });
    });
  }, Qt::QueuedConnection);
}

QWidget* PlanningTemplatesSheet::makeCard(const TrainingSessionTemplate& t, QWidget* parent) {
  auto* card = new TemplateListItem(t, ctx_, {}, false, parent);
  auto* edit = new ui::VadavuvIconButton(ui::LucideIcon::pencil, 18, true, card);
  edit->setTooltipText(l10n::uiText(l10n::CommonText::editLabel));
  edit->setAccessibleName(l10n::uiText(l10n::CommonText::editLabel));
  // The template is captured by value, since the callback runs after the sheet, its cards and
  // their records may be gone. The page's callback is copied into a local for the same reason.
  edit->setOnPressed([this, t] {
    auto edit = onEditTemplate_;
    closeThen([edit, t] {
      if (edit) edit(t);
    });
  });
  auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 18, true, card);
  remove->setTooltipText(l10n::uiText(l10n::CommonText::commonDelete));
  remove->setAccessibleName(l10n::uiText(l10n::CommonText::commonDelete));
  remove->setDestructive(true);
  PlanningState* planning = ctx_.planning;
  // The confirmation dialog waits for an answer, and the sheet can be closed and destroyed
  // meanwhile. The handler therefore reaches it only through this guarded pointer.
  QPointer<PlanningTemplatesSheet> self = this;
  remove->setOnPressed([self, planning, t] {
    const auto confirmed = ui::VadavuvDialog::confirmDestructive(
        self, l10n::uiText(l10n::PlanningText::planningDeleteTemplateFinal).arg(t.title),
        l10n::uiText(l10n::PlanningText::planningDeleteTemplate));
    // An empty result counts as a refusal, just like an explicit no. The sheet is checked before
    // the planning state is touched, and again after the deletion, which may itself set off other
    // handlers.
    if (!confirmed || !*confirmed || !self) return;
    if (planning->deleteTemplate(t.id) && self) {
      planning->refresh();
      ui::showVadavuvSnackbar(self.data(), l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::PlanningText::planningTemplateDeleted),
                              ui::SnackbarType::success);
    }
  });
  // The card's own bar holds them, inside its frame.
  card->placeInSheet({edit, remove});
  return card;
}

void PlanningTemplatesSheet::closeThen(const std::function<void()>& action) {
  // The argument can be a reference to onCreateTemplate_, a member that may disappear with the
  // sheet. Copying it before dismiss() keeps the call valid, and from then on no member is used.
  const auto run = action;
  dismiss();
  if (run) run();
}

// ---- PlanningMobileLayout ----

PlanningMobileLayout::PlanningMobileLayout(const PlanningScreenContext& ctx, Actions actions, QWidget* parent)
    : QWidget(parent), ctx_(ctx), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("planningMobileLayout"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Built without a parent and handed to the calendar widget's constructor below, not added to
  // this column.
  auto* trailing = new QWidget();
  auto* row = new QHBoxLayout(trailing);
  row->setContentsMargins(0, 0, 0, 0);
  auto* templates = new ui::VadavuvIconButton(ui::LucideIcon::listFilter, 16, true, trailing);
  templates->setTooltipText(l10n::uiText(l10n::PlanningText::planningTemplates));
  templates->setAccessibleName(l10n::uiText(l10n::PlanningText::planningTemplates));
  templates->setOnPressed([this] { showTemplatesSheet(); });
  row->addWidget(templates);
  auto* settings = new ui::VadavuvIconButton(ui::LucideIcon::settings, 16, true, trailing);
  settings->setTooltipText(l10n::uiText(l10n::ShellText::navSettings));
  settings->setAccessibleName(l10n::uiText(l10n::ShellText::navSettings));
  settings->setOnPressed([this] { showSettingsSheet(); });
  row->addWidget(settings);
  column->addWidget(new MultiLevelCalendarWidget(ctx_, true, this, trailing), 1);
  std::vector<navigation::SpeedDialItem> items;
  items.push_back({ui::LucideIcon::squarePen,
                   [this](QWidget*) {
                     // Calling an empty std::function throws, so the optional page actions are
                     // tested before use here and in the settings sheet's handler.
                     if (actions_.onCreateTemplate) actions_.onCreateTemplate();
                   },
                   l10n::uiText(l10n::PlanningText::planningNewTemplate)});
  items.push_back({ui::LucideIcon::calendarDays, [this](QWidget*) { showScheduleSheet(); }, l10n::uiText(l10n::PlanningText::planningScheduleSession)});
  // The dial is a child of the layout widget but not part of its column, so it floats over the
  // calendar. Nothing positions it except placeFab().
  fab_ = new navigation::SpeedDialFab(std::move(items), this);
  placeFab();
}

PlanningMobileLayout::~PlanningMobileLayout() {
  if (!sheet_) return;
  // The connections are cut first, because dismissing emits closed, whose handler would show and
  // move the dial of a layout already being destroyed. If the sheet is gone, the guarded pointer
  // is null and nothing is left to do.
  disconnect(sheet_, nullptr, this, nullptr);
  sheet_->dismiss();
}

void PlanningMobileLayout::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A spontaneous hide comes from the window system, for instance when the window is minimised,
  // and leaves the sheet open. Only a hide made by the application dismisses it.
  if (!event->spontaneous() && sheet_) sheet_->dismiss();
}

void PlanningMobileLayout::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeFab();
}

void PlanningMobileLayout::placeFab() {
  // Keeps 16 px to the right and bottom edges: in a 390 x 700 layout, a 56 px square dial goes to
  // x = 390 - 56 - 16 = 318 and y = 628. Raising it keeps it above the calendar.
  fab_->move(width() - fab_->width() - 16, height() - fab_->height() - 16);
  fab_->raise();
}

void PlanningMobileLayout::openSheetWithoutDial(ui::WindowSheet* sheet) {
  // A sheet still open is dismissed before sheet_ is changed, so at most one is current. If its
  // closed signal comes at once and shows the dial, the hide() below takes it away again.
  if (sheet_) sheet_->dismiss();
  sheet_ = sheet;
  fab_->collapse();
  fab_->hide();
  connect(sheet, &ui::WindowSheet::closed, this, [this, sheet] {
    // A replaced sheet may report its closing late, when sheet_ already points to its successor.
    // Ignoring it keeps the dial hidden for as long as the new sheet is open.
    if (sheet_ != sheet) return;
    fab_->show();
    placeFab();
  });
  // Opened last, with the dial already hidden and the closed handler connected, so even a sheet
  // that closes immediately brings the dial back.
  sheet->open();
}

void PlanningMobileLayout::showTemplatesSheet() {
  openSheetWithoutDial(new PlanningTemplatesSheet(ctx_, actions_.onCreateTemplate, actions_.onEditTemplate, this));
}

// The form starts from the date the calendar is showing, not from today.
void PlanningMobileLayout::showScheduleSheet() { openSheetWithoutDial(new ScheduleSessionSheet(ctx_.calendar->currentDate(), ctx_, this)); }

void PlanningMobileLayout::showSettingsSheet() {
  auto repository = ctx_.planning->services().settings;
  // Without a settings repository there is nothing to load or save, so no sheet opens and one
  // already open is left alone.
  if (!repository) return;
  // An unset directory callback gives an empty directory, and the sheet then gets an empty export
  // path instead of one built on nothing.
  const QString dir = ctx_.appDirectory ? ctx_.appDirectory() : QString();
  // The sheet reads the settings file itself, as the phone's settings always have.
  auto* sheet = new PlanningSettingsSheet(repository->loadPlanningSettings(), repository->problem(), repository,
                                          dir.isEmpty() ? QString() : PlanningSettings::getGarminExportPath(dir), this);
  // Connected here because the sheet knows nothing of the page's actions. The layout is the
  // receiver, so its destructor's disconnect drops this link as well.
  connect(sheet, &PlanningSettingsSheet::saved, this, [this] {
    if (actions_.onSettingsSaved) actions_.onSettingsSaved();
  });
  openSheetWithoutDial(sheet);
}

}  // namespace vadavuv::planning

#include "moc_planning_mobile_layout.cpp"
