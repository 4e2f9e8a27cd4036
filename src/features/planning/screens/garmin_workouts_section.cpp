/*
 * Shows the planning state's Garmin workouts as a scrolling list of limited height, with a menu on
 * each row. State reaches the widget through refreshFromState(), which sets visibility and status
 * line, requests the first load and has the rows rebuilt when the list differs from the copy in
 * `shown_`. Nothing here subscribes to the state, so refreshFromState() must be called again after
 * the state changes. User actions go the other way, to the state or to a dialog, and are deferred
 * through the event loop so that the widgets involved may disappear in between.
 */
#include "features/planning/screens/garmin_workouts_section.h"

#include "features/planning/screens/garmin_workout_dialogs.h"
#include "features/planning/screens/planning_screen_context.h"
#include "features/planning/state/planning_state.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace vadavuv::planning {
namespace {

// In pixels. It caps the scroll area's maximum height in the constructor and its minimum in
// rebuildRows(), so the minimum cannot exceed the maximum.
constexpr int kMaxListHeight = 220;

// The text is plain, so a workout named "<i>Easy</i>" shows exactly those characters instead of
// turning italic.
QLabel* garminWorkoutText(const QString& s, int px, QFont::Weight weight, QWidget* parent) {
  auto* l = new QLabel(s, parent);
  QFont f = l->font();
  f.setPixelSize(px);
  f.setWeight(weight);
  l->setFont(f);
  l->setTextFormat(Qt::PlainText);
  return l;
}

// The rows shown are those of the state's list: same ids, names and kinds in the same order.
bool sameWorkouts(const std::vector<GarminWorkout>& a, const std::vector<GarminWorkout>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Durations are compared as displayed, so two values that format alike cause no rebuild.
    if (a[i].workoutId != b[i].workoutId || a[i].workoutName != b[i].workoutName || a[i].sport != b[i].sport ||
        a[i].workoutProvider != b[i].workoutProvider || a[i].formattedDuration() != b[i].formattedDuration())
      return false;
  }
  return true;
}

// One workout: a right-click anywhere on it opens the same menu as its "…" button.
class WorkoutRow : public QFrame {
 public:
  // Reports through a callback instead of a signal, so the class needs no Q_OBJECT.
  WorkoutRow(std::function<void(QWidget*)> onMenu, QWidget* parent) : QFrame(parent), onMenu_(std::move(onMenu)) {}

 protected:
  // Passing the row itself places the menu below the row, not at the pointer. Accepting the event
  // keeps it from going on to the parent widgets.
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (onMenu_) onMenu_(this);
    event->accept();
  }

 private:
  std::function<void(QWidget*)> onMenu_;
};

}  // namespace

GarminWorkoutsSection::GarminWorkoutsSection(PlanningState* planning, QWidget* parent)
    : QWidget(parent), planning_(planning) {
  setObjectName(QStringLiteral("garminWorkouts"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(6);
  auto* header = new QHBoxLayout;
  header->addWidget(garminWorkoutText(l10n::uiText(l10n::PlanningText::garminWorkoutsTitle), 14, QFont::DemiBold, this));
  header->addStretch(1);
  auto* reload = new ui::VadavuvIconButton(ui::LucideIcon::refreshCw, 16, true, this);
  reload->setObjectName(QStringLiteral("refreshGarminWorkouts"));
  reload->setTooltipText(l10n::uiText(l10n::PlanningText::garminWorkoutsRefresh));
  reload->setAccessibleName(l10n::uiText(l10n::PlanningText::garminWorkoutsRefresh));
  QPointer<GarminWorkoutsSection> self(this);
  reload->setOnPressed([self] {
    // The refresh runs after the button's press has been handled. `self` is also the timer's
    // context, so nothing is called once the section is gone.
    QTimer::singleShot(0, self, [self] {
      if (self) self->planning_->refreshGarminWorkouts();
    });
  });
  header->addWidget(reload);
  column->addLayout(header);
  status_ = garminWorkoutText(QString(), 12, QFont::Normal, this);
  status_->setObjectName(QStringLiteral("garminWorkoutsStatus"));
  column->addWidget(status_);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setMaximumHeight(kMaxListHeight);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget(scroll_);
  rows_ = new QVBoxLayout(body);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(6);
  // This stretch must remain the last item: it pushes the rows to the top, and rebuildRows()
  // relies on it when clearing and inserting.
  rows_->addStretch(1);
  scroll_->setWidget(body);
  column->addWidget(scroll_);
  // Comes last because it uses `status_`, `scroll_` and `rows_`.
  refreshFromState();
}

void GarminWorkoutsSection::refreshFromState() {
  const bool connected = planning_->hasGarminIntegration();
  setVisible(connected);
  // Returning before the request leaves `requested_` false, so the first refresh after Garmin is
  // connected still loads the list.
  if (!connected) return;
  if (!requested_) {
    // Once per page: the list comes from Garmin Connect, after the page has shown.
    requested_ = true;
    // The flag is set before the timer fires, so further refreshes in the meantime queue no second
    // load.
    QPointer<GarminWorkoutsSection> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self) self->planning_->loadGarminWorkouts();
    });
  }
  const auto& workouts = planning_->garminWorkouts();
  // The status does not depend on the rows: during a reload with three workouts the loading text
  // stands above the three rows. Afterwards the text is empty and its label hidden, or, with no
  // workouts, it says so.
  if (planning_->isLoadingGarminWorkouts()) {
    status_->setText(l10n::uiText(l10n::PlanningText::garminWorkoutsLoading));
  } else {
    status_->setText(workouts.empty() ? l10n::uiText(l10n::PlanningText::garminWorkoutsNone) : QString());
  }
  status_->setVisible(!status_->text().isEmpty());
  // An unchanged list keeps its widgets and scroll position. Either way `shown_` matches the
  // state's list afterwards, so the next line can test it.
  if (!sameWorkouts(workouts, shown_)) rebuildRows();
  scroll_->setVisible(!shown_.empty());
}

void GarminWorkoutsSection::rebuildRows() {
  shown_ = planning_->garminWorkouts();
  // Stops at the stretch: with three rows the count is 4 and three items are taken. takeAt() hands
  // over the layout item but not its widget, so each is disposed of separately. The widget goes
  // through deleteLater() because one of its handlers may still be running.
  while (rows_->count() > 1) {
    QLayoutItem* item = rows_->takeAt(0);
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  const auto& c = ui::currentTheme().colorScheme;
  QPointer<GarminWorkoutsSection> self(this);
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    // A copy for the callbacks, which stays valid when a later rebuild replaces `shown_`.
    const GarminWorkout workout = shown_[i];
    const auto openMenu = [self, workout](QWidget* at) {
      if (self) self->showWorkoutMenu(at, workout);
    };
    auto* row = new WorkoutRow(openMenu, rows_->parentWidget());
    row->setObjectName(QStringLiteral("garminWorkoutRow"));
    row->setAccessibleName(workout.workoutName);
    // The id selector keeps the border on the row; a bare rule would also apply to the widgets
    // inside it.
    row->setStyleSheet(QStringLiteral("#garminWorkoutRow { border: 1px solid %1; border-radius: 8px; }").arg(c.outlineVariant.name()));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 6, 4, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(garminWorkoutText(workout.workoutName, 13, QFont::DemiBold, row));
    texts->addWidget(garminWorkoutText(workout.sport + QStringLiteral(" · ") + workout.formattedDuration(), 11, QFont::Normal, row));
    // The stretch factor gives the texts the spare width and keeps the menu button at the right
    // edge.
    line->addLayout(texts, 1);
    auto* more = new ui::VadavuvIconButton(ui::LucideIcon::ellipsis, 16, true, row);
    more->setObjectName(QStringLiteral("garminWorkoutMenuButton"));
    more->setTooltipText(l10n::uiText(l10n::PlanningText::garminWorkoutActions));
    // A rebuild can delete the button between the press and the timer; then no menu opens.
    QPointer<QWidget> at(more);
    more->setOnPressed([openMenu, at] {
      // The menu runs its own loop: not inside the button's press.
      QTimer::singleShot(0, at, [openMenu, at] {
        if (at) openMenu(at);
      });
    });
    line->addWidget(more, 0, Qt::AlignTop);
    // At this point the layout holds i rows and the stretch, so index i lies just before the
    // stretch and the rows keep the order of `shown_`.
    rows_->insertWidget(static_cast<int>(i), row);
  }
  // The list is as tall as its rows up to a few of them; the templates keep the rest.
  scroll_->setMinimumHeight(std::min(rows_->sizeHint().height(), kMaxListHeight));
}

void GarminWorkoutsSection::showWorkoutMenu(QWidget* at, const GarminWorkout& workout) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("garminWorkoutMenu"));
  // The actions copy `workout`, since the reference may point into a row's callback, which goes
  // away if a rebuild deletes that row while the menu is open.
  QPointer<GarminWorkoutsSection> self(this);
  // The dialogs open once the menu has closed, over the page (the row may be rebuilt meanwhile).
  menu.addAction(planningMenuIcon(static_cast<int>(ui::LucideIcon::info)), l10n::uiText(l10n::PlanningText::garminWorkoutViewDetails),
                 this, [self, workout] {
                   QMetaObject::invokeMethod(self, [self, workout] {
                     if (!self) return;
                     GarminWorkoutDetailsDialog dialog(workout, self->window());
                     dialog.exec();
                   }, Qt::QueuedConnection);
                 });
  // Other workouts get a menu with the details entry alone.
  if (workout.isFromVadavuv()) {
    menu.addAction(planningMenuIcon(static_cast<int>(ui::LucideIcon::trash)), l10n::uiText(l10n::PlanningText::garminWorkoutDelete),
                   this, [self, workout] {
                     QMetaObject::invokeMethod(self, [self, workout] {
                       if (!self) return;
                       // The state itself serves as the PlanningLinkActions, so a confirmed
                       // deletion goes straight to it.
                       GarminWorkoutDeleteConfirmationDialog dialog(workout, *self->planning_, self->window());
                       dialog.exec();
                     }, Qt::QueuedConnection);
                   });
  }
  // exec() blocks until the menu closes, which is why the menu can live on the stack. For a button
  // 24 pixels high the point is (0, 24), its lower left corner; without a widget the pointer's
  // position is used.
  menu.exec(at ? at->mapToGlobal(QPoint(0, at->height())) : QCursor::pos());
}

}  // namespace vadavuv::planning

#include "moc_garmin_workouts_section.cpp"
