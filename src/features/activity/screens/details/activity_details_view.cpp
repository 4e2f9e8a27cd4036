/*
 * Builds the scrolling details page of one provider's day and keeps the controllers that hold the
 * records behind such pages. The constructor first gets a controller, then build() reads its
 * record once and fills column_ from top to bottom with the add... helpers, and applyWidth()
 * limits the content's width. The labels are not refreshed later: a record set on a shared
 * controller shows in the texts of the next view built, not in those of one already open.
 */
#include "features/activity/screens/details/activity_details_view.h"

#include "features/activity/screens/widgets/activity_class_graph.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "l10n/number_format.h"
#include "l10n/texts/activity_texts.h"
#include "l10n/texts/graph_texts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace vadavuv::activity {

namespace {

constexpr int kActivityDetailsMaxWidth = 500;

QLabel* activitySectionLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  // A QLabel guesses the format by default; plain text shows characters such as < just as the
  // translation has them.
  l->setTextFormat(Qt::PlainText);
  QFont f = ui::currentTheme().titleSmall.font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  l->setFont(f);
  return l;
}

}  // namespace

QString activityMinutesText(qint64 seconds) {
  // Dividing as double keeps the fraction for llround: 90 s is 1.5 and becomes 2, where integer
  // division would already have cut it to 1.
  return QString::number(std::llround(static_cast<double>(seconds) / 60.0)) + QStringLiteral(" min");
}

QString activityKilometresText(qint64 metres) { return l10n::formatFixed(static_cast<double>(metres) / 1000.0, 2); }

QString activityProviderName(const QString& integration) {
  // The trimmed copy serves the test alone; a blank name is returned with its spaces.
  if (integration.trimmed().isEmpty()) return integration;
  return integration.left(1).toUpper() + integration.mid(1).toLower();
}

// Midnight UTC of 1 May 2024 from "oura" gives "1714521600000-oura". The full time counts, not
// just the day, so two records of one day whose dates differ by an hour get separate controllers.
QString activityDetailsControllerTag(const DailyActivity& activity) {
  return QString::number(activity.date.toMSecsSinceEpoch()) + QLatin1Char('-') + activity.integration;
}

std::shared_ptr<ActivityDetailsController> ActivityDetailsControllers::controllerFor(const DailyActivity& activity) {
  // operator[] adds a null entry for a new tag, and the reference points into the map, so the
  // assignment below stores the new controller without a second lookup.
  auto& kept = controllers_[activityDetailsControllerTag(activity)];
  if (kept) {
    // The object stays the same and takes the new record, so a view that already shares this
    // controller sees the change through activity().
    kept->setActivity(activity);
  } else {
    kept = std::make_shared<ActivityDetailsController>(activity);
  }
  return kept;
}

std::shared_ptr<ActivityDetailsController> ActivityDetailsControllers::find(const DailyActivity& activity) const {
  // A lookup with find() rather than operator[] leaves the map as it is, so asking for an unknown
  // day adds no null entry.
  auto it = controllers_.find(activityDetailsControllerTag(activity));
  return it == controllers_.end() ? nullptr : it->second;
}

ActivityDetailsView::ActivityDetailsView(const DailyActivity& activity, ActivityDetailsControllers* controllers,
                                         QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("activityDetailsView"));
  // This has to come before build(), which reads the record from controller_. A null controllers
  // gives the view a controller that is not kept in any map.
  controller_ = controllers ? controllers->controllerFor(activity) : std::make_shared<ActivityDetailsController>(activity);
  // build() creates content_, which applyWidth() uses without a null test, so it must run before
  // the watcher is set up and before the first applyWidth().
  build();
  new ui::WindowWidthWatcher(this, [this] { applyWidth(); });
  applyWidth();
}

void ActivityDetailsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The view may have been placed in another window since it was constructed, so the limit is
  // worked out again when it is shown.
  applyWidth();
}

// The content is 500 px wide at most on wide windows, the whole width below 850 px.
void ActivityDetailsView::applyWidth() {
  // QWIDGETSIZE_MAX is Qt's value for no limit; setting it lifts an earlier 500 px limit when the
  // window becomes narrow.
  content_->setMaximumWidth(ui::app_layout::isMobileSize(static_cast<const QWidget*>(this)) ? QWIDGETSIZE_MAX
                                                                                             : kActivityDetailsMaxWidth);
}

// Runs once, from the constructor. Sections appear in the order in which they are added to
// column_, so moving a block here moves it on the page.
void ActivityDetailsView::build() {
  const DailyActivity& a = controller_->activity();
  const auto& theme = ui::currentTheme();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  // Lets the page follow the width of the visible area instead of staying at its size hint, so the
  // figures can wrap.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* page = new QWidget(scroll);
  auto* centre = new QHBoxLayout(page);
  centre->setContentsMargins(16, 16, 16, 16);
  content_ = new QWidget(page);
  content_->setObjectName(QStringLiteral("activityDetailsContent"));
  centre->addWidget(content_, 1, Qt::AlignTop | Qt::AlignHCenter);
  content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  column_ = new QVBoxLayout(content_);
  column_->setContentsMargins(0, 0, 0, 0);
  scroll->setWidget(page);

  // 1. The day and the provider.
  auto* day = new QLabel(ui::DateFormatHelper::formatDate(nullptr, QDateTime(a.date.date(), QTime(0, 0))), content_);
  day->setObjectName(QStringLiteral("activityDay"));
  day->setFont(theme.titleLarge.font());
  column_->addWidget(day);
  auto* provider = new QLabel(activityProviderName(a.integration), content_);
  provider->setObjectName(QStringLiteral("activityProvider"));
  provider->setFont(theme.bodyMedium.font());
  column_->addWidget(provider);
  column_->addSpacing(16);

  // 2. The four figures, wrapping when narrow.
  auto* figures = new QWidget(content_);
  // The layout installs itself on figures, and addMetricItem() reaches it through row->layout();
  // it must exist before the first item is added.
  new ui::FlowLayout(figures, 24, 12);
  addMetricItem(figures, l10n::uiText(l10n::ActivityText::activityScore), QString::number(a.score));
  addMetricItem(figures, l10n::uiText(l10n::ActivityText::activitySteps), QString::number(a.steps));
  addMetricItem(figures, l10n::uiText(l10n::ActivityText::activityCalories), QString::number(a.caloriesTotal));
  addMetricItem(figures, l10n::uiText(l10n::ActivityText::activityDistance),
                activityKilometresText(a.equivalentWalkingDistanceMeters) + QStringLiteral(" km"));
  column_->addWidget(figures);

  // 3. Steps.
  addSectionDivider();
  addSectionTitle(l10n::uiText(l10n::ActivityText::activityStepsSummary));
  // A provider without targets stores 0: the figure then stands alone, not over a target of 0.
  const auto ofTarget = [](const QString& value, qint64 target, const QString& targetText) {
    // 8000 steps with a target of 10000 give "8000 / 10000"; with a target of 0 they give "8000".
    return target > 0 ? value + QStringLiteral(" / ") + targetText : value;
  };
  addDataRow(l10n::uiText(l10n::ActivityText::activityDailySteps),
             ofTarget(QString::number(a.steps), a.stepsTarget, QString::number(a.stepsTarget)));
  // The unit is added after ofTarget(), so it appears once with or without a target: 5200 m of
  // 8000 m give "5.20 / 8.00 km".
  addDataRow(l10n::uiText(l10n::ActivityText::activityDistance), ofTarget(activityKilometresText(a.equivalentWalkingDistanceMeters), a.targetMeters,
                                                  activityKilometresText(a.targetMeters)) +
                                             QStringLiteral(" km"));
  // 4. Calories.
  addSectionDivider();
  addSectionTitle(l10n::uiText(l10n::ActivityText::activityCaloriesSummary));
  addDataRow(l10n::uiText(l10n::ActivityText::activityTotalCalories),
             ofTarget(QString::number(a.caloriesTotal), a.caloriesTarget, QString::number(a.caloriesTarget)));
  addDataRow(l10n::uiText(l10n::ActivityText::activityActiveCalories), QString::number(a.caloriesActive));
  addDataRow(l10n::uiText(l10n::ActivityText::activityAverageMet), l10n::formatFixed(a.averageMetMinutes, 1));
  // 5. Time at each intensity.
  addSectionDivider();
  addSectionTitle(l10n::uiText(l10n::ActivityText::activityTimeDistribution));
  addActivityTimeDistributionRows();
  // 6. The classes, when the provider sent them.
  if (controller_->hasActivityClasses()) {
    addSectionDivider();
    auto* fullScreen = new ui::VadavuvIconButton(ui::LucideIcon::maximize2, 16, true, content_);
    fullScreen->setObjectName(QStringLiteral("activityClassesFullScreen"));
    fullScreen->setTooltipText(l10n::uiText(l10n::GraphText::graphFullScreen));
    // The pointer turns null when the view is destroyed, so a press handled after that does
    // nothing.
    QPointer<ActivityDetailsView> self(this);
    fullScreen->setOnPressed([self] {
      if (self) self->showClassesFullScreen();
    });
    addSectionTitle(l10n::uiText(l10n::ActivityText::activityClassesSection), fullScreen);
    auto* graph = new ActivityClassGraph(a.activityClasses, content_);
    graph->setObjectName(QStringLiteral("activityClassGraph"));
    graph->setFixedHeight(300);
    column_->addWidget(graph);
  }
  // 7. A closing gap.
  column_->addSpacing(40);
  column_->addStretch(1);
}

void ActivityDetailsView::addMetricItem(QWidget* row, const QString& label, const QString& value) {
  auto* item = new QWidget(row);
  auto* box = new QVBoxLayout(item);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  const auto& theme = ui::currentTheme();
  auto* caption = new QLabel(label.toUpper(), item);
  caption->setObjectName(QStringLiteral("activityMetricLabel"));
  caption->setFont(theme.labelSmall.font());
  auto* figure = new QLabel(value, item);
  figure->setObjectName(QStringLiteral("activityMetricValue"));
  figure->setFont(theme.titleLarge.withSize(28).withWeight(300).font());
  box->addWidget(caption);
  box->addWidget(figure);
  row->layout()->addWidget(item);
}

// The labels get content_ as parent because a layout cannot be a widget's parent; the row layout
// itself is taken over by column_.
void ActivityDetailsView::addDataRow(const QString& label, const QString& value) {
  auto* row = new QHBoxLayout;
  auto* l = new QLabel(label, content_);
  l->setObjectName(QStringLiteral("activityRowLabel"));
  auto* v = new QLabel(value, content_);
  v->setObjectName(QStringLiteral("activityRowValue"));
  v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The stretch of 1 gives the label the free width and pushes the value to the right edge;
  // baseline alignment keeps the two on one text line.
  row->addWidget(l, 1, Qt::AlignBaseline);
  row->addWidget(v, 0, Qt::AlignBaseline);
  column_->addLayout(row);
}

// A break takes 81 px, 40 above, 1 for the line and 40 below, besides the column's own spacing.
void ActivityDetailsView::addSectionDivider() {
  column_->addSpacing(40);
  auto* line = new QFrame(content_);
  line->setObjectName(QStringLiteral("activitySectionDivider"));
  line->setFixedHeight(1);
  // A faint overlay, about 10 % white on dark and 8 % black on light. The HexArgb name carries the
  // alpha into the style sheet (#1affffff, #14000000); the plain name would drop it and draw a
  // solid line.
  const QColor color = ui::currentTheme().isDark() ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 20);
  line->setStyleSheet(QStringLiteral("background:%1; border:none;").arg(color.name(QColor::HexArgb)));
  column_->addWidget(line);
  column_->addSpacing(40);
}

// The title's stretch pushes the trailing widget to the right edge; with a null trailing the title
// has the row to itself.
void ActivityDetailsView::addSectionTitle(const QString& title, QWidget* trailing) {
  auto* row = new QHBoxLayout;
  auto* label = activitySectionLabel(title, content_);
  label->setObjectName(QStringLiteral("activitySectionTitle"));
  row->addWidget(label, 1);
  if (trailing) row->addWidget(trailing);
  column_->addLayout(row);
  column_->addSpacing(8);
}

void ActivityDetailsView::addActivityTimeDistributionRows() {
  const DailyActivity& a = controller_->activity();
  using l10n::ActivityText;
  // The rows follow the order of this table, from the highest intensity down to non-wear. The
  // values are seconds: 5400 shows as "90 min", and a time of 0 still gets its row.
  const std::pair<ActivityText, qint64> times[] = {
      {ActivityText::activityHighActivity, a.highActivityTime}, {ActivityText::activityMediumActivity, a.mediumActivityTime},
      {ActivityText::activityLowActivity, a.lowActivityTime},   {ActivityText::activitySedentary, a.sedentaryTime},
      {ActivityText::activityResting, a.restingTime},            {ActivityText::activityNonWear, a.nonWearTime}};
  for (const auto& [label, seconds] : times) addDataRow(l10n::uiText(label), activityMinutesText(seconds));
  column_->addSpacing(12);
  // This one is a count, not a time, so it does not pass through activityMinutesText().
  addDataRow(l10n::uiText(l10n::ActivityText::activityInactivityAlerts), QString::number(a.inactivityAlerts));
}

void ActivityDetailsView::showClassesFullScreen() {
  QWidget* top = window();
  const QSize area = top ? top->size() : QSize(1000, 800);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("activityClassesDialog"));
  // Multiplying before dividing matters in integers: 1000 by 800 gives 800 by 640, while 8 / 10
  // taken first would be 0.
  body->setFixedSize(area.width() * 8 / 10, area.height() * 8 / 10);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 12, 16, 16);
  auto* head = new QHBoxLayout;
  auto* title = new QLabel(l10n::uiText(l10n::ActivityText::activityClassesTitle), body);
  title->setFont(ui::currentTheme().titleMedium.font());
  head->addWidget(title, 1);
  auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, body);
  close->setObjectName(QStringLiteral("activityClassesDialogClose"));
  head->addWidget(close);
  column->addLayout(head);
  auto* line = new QFrame(body);
  line->setFrameShape(QFrame::HLine);
  column->addWidget(line);
  // Read from the controller at the press, so the dialog shows the latest record even if the graph
  // on the page was built from an earlier one.
  column->addWidget(new ActivityClassGraph(controller_->activity().activityClasses, body), 1);
  ui::VadavuvDialogConfig config;
  config.forcedForm = ui::VadavuvDialogForm::desktopPlain;
  config.useStyledDialog = false;
  ui::VadavuvDialog dialog(this, body, std::move(config));
  // The button had to exist before the dialog that contains it, so its action is set here. It
  // refers to the local dialog and is valid only until this method returns.
  close->setOnPressed([&dialog] { dialog.reject(); });
  dialog.run();
}

}  // namespace vadavuv::activity

#include "moc_activity_details_view.cpp"
