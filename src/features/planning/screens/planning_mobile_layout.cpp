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
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_date_picker.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_time_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include "l10n/app_texts.h"

namespace vadavuv::planning {

namespace {

QLabel* heading(const QString& s, QWidget* parent, int px = 18) {
  auto* l = new QLabel(s, parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setPixelSize(px);
  f.setWeight(QFont::DemiBold);
  l->setFont(f);
  return l;
}

// A sheet over the lower part of the window.
void sizeAsSheet(QDialog* sheet, QWidget* parent, double fraction) {
  QWidget* w = parent ? parent->window() : nullptr;
  if (!w) return;
  sheet->resize(w->width(), static_cast<int>(w->height() * fraction));
}

}  // namespace

// ---- ScheduleSessionSheet ----

ScheduleSessionSheet::ScheduleSessionSheet(const QDateTime& initial, const PlanningScreenContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), selectedDateTime_(QDateTime(initial.date(), QTime(initial.time().hour(), initial.time().minute()))) {
  setObjectName(QStringLiteral("scheduleSessionSheet"));
  setWindowTitle(l10n::uiText(l10n::Text::planningScheduleSessionTitle));
  setModal(true);
  sizeAsSheet(this, parent, 0.85);
  auto* column = new QVBoxLayout(this);
  auto* header = new QHBoxLayout();
  header->addWidget(heading(l10n::uiText(l10n::Text::planningScheduleSessionTitle), this), 1);
  schedule_ = new ui::VadavuvIconButton(ui::LucideIcon::check, 16, true, this);
  schedule_->setTooltipText(l10n::uiText(l10n::Text::planningSchedule));
  schedule_->setAccessibleName(l10n::uiText(l10n::Text::planningSchedule));
  schedule_->setEnabledInput(false);
  schedule_->setOnPressed([this] { scheduleSession(); });
  header->addWidget(schedule_);
  column->addLayout(header);
  column->addWidget(heading(l10n::uiText(l10n::Text::planningSelectTemplate), this, 13));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("scheduleTemplateList"));
  list_->setFixedHeight(200);
  for (const auto& t : ctx_.planning->templateList()) {
    auto* item = new QListWidgetItem(t.title + QLatin1Char('\n') + enumName(t.workoutType).toUpper(), list_);
    // The kit's sport icon and colour at 16 px.
    item->setIcon(QIcon(sportIconPixmap(kitSportGlyph(t.workoutType), kitSportColor(t.workoutType), 16)));
    item->setData(kSportGlyphRole, kitSportGlyph(t.workoutType));
  }
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { selectTemplate(row); });
  column->addWidget(list_);
  column->addSpacing(16);
  column->addWidget(heading(l10n::uiText(l10n::Text::planningDate), this, 13));
  auto* date = new ui::VadavuvOutlinedButton(QString(), this);
  date->setObjectName(QStringLiteral("scheduleDate"));
  date->setOnPressed([this] {
    if (auto picked = ui::showVadavuvDatePicker(this, selectedDateTime_.date())) setDate(*picked);
  });
  dateText_ = date;
  column->addWidget(date);
  column->addSpacing(16);
  column->addWidget(heading(l10n::uiText(l10n::Text::planningTime), this, 13));
  auto* time = new ui::VadavuvTimeField(selectedDateTime_.time(), false, this);
  time->setObjectName(QStringLiteral("scheduleTime"));
  connect(time, &ui::VadavuvTimeField::timeChanged, this, [this](const QTime& t) { setTime(t); });
  timeText_ = time;
  column->addWidget(time);
  column->addStretch(1);
  updateTexts();
}

void ScheduleSessionSheet::updateTexts() {
  static_cast<ui::VadavuvOutlinedButton*>(dateText_)->setLabel(ui::DateFormatHelper::formatDate(parentWidget(), selectedDateTime_));
}

void ScheduleSessionSheet::selectTemplate(int index) {
  const auto& all = ctx_.planning->templateList();
  if (index < 0 || index >= static_cast<int>(all.size())) return;
  selected_ = all[static_cast<std::size_t>(index)];
  if (list_->currentRow() != index) list_->setCurrentRow(index);
  schedule_->setEnabledInput(true);
}

void ScheduleSessionSheet::setDate(const QDate& date) {
  selectedDateTime_ = QDateTime(date, selectedDateTime_.time());
  updateTexts();
}

void ScheduleSessionSheet::setTime(const QTime& time) {
  selectedDateTime_ = QDateTime(selectedDateTime_.date(), QTime(time.hour(), time.minute()));
}

void ScheduleSessionSheet::scheduleSession() {
  if (!selected_) return;
  const PlannedTrainingSession session(Uuid().v4(), selected_->id, selectedDateTime_, QDateTime::currentDateTime());
  const bool ok = ctx_.planning->savePlannedSession(session);
  QPointer<QWidget> anchor = parentWidget();
  QPointer<CalendarState> calendar = ctx_.calendar;
  accept();
  if (ok) {
    if (calendar) calendar->reloadCurrentView();
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::Text::successTitle), l10n::uiText(l10n::Text::planningScheduled),
                            ui::SnackbarType::success);
  } else {
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::Text::errorTitle), l10n::uiText(l10n::Text::planningScheduleFailed),
                            ui::SnackbarType::error);
  }
}

int ScheduleSessionSheet::exec() {
  ui::VadavuvDialog::runOpenHook(this);
  return QDialog::exec();
}

// ---- PlanningTemplatesSheet ----

PlanningTemplatesSheet::PlanningTemplatesSheet(const PlanningScreenContext& ctx, std::function<void()> onCreateTemplate,
                                               std::function<void(const TrainingSessionTemplate&)> onEditTemplate,
                                               QWidget* parent)
    : QDialog(parent), ctx_(ctx), onCreateTemplate_(std::move(onCreateTemplate)), onEditTemplate_(std::move(onEditTemplate)) {
  setObjectName(QStringLiteral("planningTemplatesSheet"));
  setWindowTitle(l10n::uiText(l10n::Text::planningTemplates));
  setModal(true);
  sizeAsSheet(this, parent, 0.9);
  auto* column = new QVBoxLayout(this);
  auto* header = new QHBoxLayout();
  header->addWidget(heading(l10n::uiText(l10n::Text::planningTemplates), this), 1);
  const auto button = [this, header](ui::LucideIcon icon, const QString& tip, std::function<void()> action) {
    auto* b = new ui::VadavuvIconButton(icon, 16, true, this);
    b->setTooltipText(tip);
    b->setAccessibleName(tip);
    b->setOnPressed(std::move(action));
    header->addWidget(b);
    return b;
  };
  // The editor opens over the page: the sheet closes first.
  button(ui::LucideIcon::plus, l10n::uiText(l10n::Text::planningNewTemplate), [this] {
    if (onCreateTemplate_) onCreateTemplate_();
    accept();
  });
  auto* refresh = button(ui::LucideIcon::refreshCw, l10n::uiText(l10n::Text::planningRefreshTemplates), [this] { ctx_.planning->refresh(); });
  refresh->setEnabledInput(!ctx_.planning->isLoading());
  button(ui::LucideIcon::x, l10n::uiText(l10n::Text::commonClose), [this] { reject(); });
  column->addLayout(header);
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::Text::planningSearch);
  options.hint = l10n::uiText(l10n::Text::planningSearchTemplates);
  auto* search = new ui::VadavuvDenseTextField(options, this);
  search->setObjectName(QStringLiteral("templateSheetSearch"));
  search_ = search;
  connect(search, &ui::VadavuvDenseTextField::textChanged, this, [this](const QString& t) {
    query_ = t.toLower();
    rebuild();
    // A new search lists from its first match.
    scroll_->verticalScrollBar()->setValue(0);
  });
  column->addWidget(search);
  auto* scroll = new QScrollArea(this);
  scroll_ = scroll;
  scroll->setObjectName(QStringLiteral("templateSheetList"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  listBody_ = new QWidget(scroll);
  auto* list = new QVBoxLayout(listBody_);
  list->setContentsMargins(8, 8, 8, 8);
  list->setSpacing(8);
  scroll->setWidget(listBody_);
  column->addWidget(scroll, 1);
  listBody_->installEventFilter(this);
  scroll->viewport()->installEventFilter(this);
  connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scheduleBuildInView(); });
  // A change of planned sessions or settings leaves the cards as they are.
  connect(ctx_.planning, &PlanningState::changed, this, [this] {
    if (templatesRevision_ != ctx_.planning->templatesRevision()) rebuild();
  });
  rebuild();
}

void PlanningTemplatesSheet::setSearchText(const QString& text) { static_cast<ui::VadavuvDenseTextField*>(search_)->setText(text); }

void PlanningTemplatesSheet::rebuild() {
  templatesRevision_ = ctx_.planning->templatesRevision();
  auto* list = static_cast<QVBoxLayout*>(listBody_->layout());
  places_.clear();
  while (QLayoutItem* item = list->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  const auto shown = filterTemplates(ctx_.planning->templateList(), query_);
  if (shown.empty()) {
    list->addWidget(new PlanningEmptyState(query_, [this] {
      if (onCreateTemplate_) onCreateTemplate_();
      accept();
    }, listBody_, ctx_.planning->templatesProblem()), 1);
    return;
  }
  // Each template gets a place; its card is built when the place comes into view.
  list->setEnabled(false);
  for (const auto& t : shown) {
    auto* place = new TemplateCardSlot(t, kEstimatedCardHeight, listBody_);
    places_.push_back(place);
    list->addWidget(place);
  }
  list->addStretch(1);
  list->setEnabled(true);
  list->invalidate();
  scheduleBuildInView();
}

int PlanningTemplatesSheet::builtCards() const {
  int n = 0;
  for (auto* place : places_) n += place->card() ? 1 : 0;
  return n;
}

bool PlanningTemplatesSheet::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == listBody_ || watched == scroll_->viewport()) &&
      (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
    scheduleBuildInView();
  return QDialog::eventFilter(watched, event);
}

void PlanningTemplatesSheet::scheduleBuildInView() {
  if (buildScheduled_) return;
  buildScheduled_ = true;
  QMetaObject::invokeMethod(this, [this] {
    buildScheduled_ = false;
    buildPlacesInView(scroll_, places_, [this](TemplateCardSlot* place) {
      place->buildWith([this, place](QWidget* parent) { return makeCard(place->templateRecord(), parent); });
    });
  }, Qt::QueuedConnection);
}

QWidget* PlanningTemplatesSheet::makeCard(const TrainingSessionTemplate& t, QWidget* parent) {
  auto* card = new TemplateListItem(t, ctx_, {}, false, parent);
  auto* edit = new ui::VadavuvIconButton(ui::LucideIcon::pencil, 18, true, card);
  edit->setTooltipText(l10n::uiText(l10n::Text::editLabel));
  edit->setAccessibleName(l10n::uiText(l10n::Text::editLabel));
  edit->setOnPressed([this, t] {
    if (onEditTemplate_) onEditTemplate_(t);
    accept();
  });
  auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 18, true, card);
  remove->setTooltipText(l10n::uiText(l10n::Text::commonDelete));
  remove->setAccessibleName(l10n::uiText(l10n::Text::commonDelete));
  remove->setDestructive(true);
  PlanningState* planning = ctx_.planning;
  QPointer<PlanningTemplatesSheet> self = this;
  remove->setOnPressed([self, planning, t] {
    const auto confirmed = ui::VadavuvDialog::confirmDestructive(
        self, QStringLiteral("Are you sure you want to delete \"") + t.title + QStringLiteral("\"? This action cannot be undone."),
        l10n::uiText(l10n::Text::planningDeleteTemplate));
    if (!confirmed || !*confirmed || !self) return;
    if (planning->deleteTemplate(t.id) && self) {
      planning->refresh();
      ui::showVadavuvSnackbar(self.data(), l10n::uiText(l10n::Text::successTitle), l10n::uiText(l10n::Text::planningTemplateDeleted),
                              ui::SnackbarType::success);
    }
  });
  // The card's own bar holds them, inside its frame.
  card->placeInSheet({edit, remove});
  return card;
}

int PlanningTemplatesSheet::exec() {
  ui::VadavuvDialog::runOpenHook(this);
  return QDialog::exec();
}

// ---- PlanningMobileLayout ----

PlanningMobileLayout::PlanningMobileLayout(const PlanningScreenContext& ctx, Actions actions, QWidget* parent)
    : QWidget(parent), ctx_(ctx), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("planningMobileLayout"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* trailing = new QWidget();
  auto* row = new QHBoxLayout(trailing);
  row->setContentsMargins(0, 0, 0, 0);
  auto* templates = new ui::VadavuvIconButton(ui::LucideIcon::listFilter, 16, true, trailing);
  templates->setTooltipText(l10n::uiText(l10n::Text::planningTemplates));
  templates->setAccessibleName(l10n::uiText(l10n::Text::planningTemplates));
  templates->setOnPressed([this] { showTemplatesSheet(); });
  row->addWidget(templates);
  auto* settings = new ui::VadavuvIconButton(ui::LucideIcon::settings, 16, true, trailing);
  settings->setTooltipText(l10n::uiText(l10n::Text::navSettings));
  settings->setAccessibleName(l10n::uiText(l10n::Text::navSettings));
  settings->setOnPressed([this] { showSettingsSheet(); });
  row->addWidget(settings);
  column->addWidget(new MultiLevelCalendarWidget(ctx_, true, this, trailing), 1);
  std::vector<navigation::SpeedDialItem> items;
  items.push_back({ui::LucideIcon::squarePen,
                   [this](QWidget*) {
                     if (actions_.onCreateTemplate) actions_.onCreateTemplate();
                   },
                   l10n::uiText(l10n::Text::planningNewTemplate)});
  items.push_back({ui::LucideIcon::calendarDays, [this](QWidget*) { showScheduleSheet(); }, l10n::uiText(l10n::Text::planningScheduleSession)});
  fab_ = new navigation::SpeedDialFab(std::move(items), this);
  placeFab();
}

void PlanningMobileLayout::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeFab();
}

void PlanningMobileLayout::placeFab() {
  fab_->move(width() - fab_->width() - 16, height() - fab_->height() - 16);
  fab_->raise();
}

void PlanningMobileLayout::showTemplatesSheet() {
  PlanningTemplatesSheet sheet(ctx_, actions_.onCreateTemplate, actions_.onEditTemplate, window());
  sheet.exec();
}

void PlanningMobileLayout::showScheduleSheet() {
  ScheduleSessionSheet sheet(ctx_.calendar->currentDate(), ctx_, window());
  sheet.exec();
}

void PlanningMobileLayout::showSettingsSheet() {
  auto repository = ctx_.planning->services().settings;
  if (!repository) return;
  const QString dir = ctx_.appDirectory ? ctx_.appDirectory() : QString();
  PlanningSettingsDialog sheet(repository->loadPlanningSettings(), repository->problem(), repository,
                               dir.isEmpty() ? QString() : PlanningSettings::getGarminExportPath(dir),
                               PlanningSettingsDialog::Form::phoneSheet, window());
  if (sheet.exec() == QDialog::Accepted && sheet.savedSettings() && actions_.onSettingsSaved) actions_.onSettingsSaved();
}

}  // namespace vadavuv::planning
