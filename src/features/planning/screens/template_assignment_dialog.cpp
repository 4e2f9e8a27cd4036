/*
 * Builds a modal dialog that puts a training template on a day at a chosen time, or moves an
 * already planned session to another time of its day. The constructor lays out and wires the
 * controls; setTime and selectTemplate then keep selectedDateTime_ and selected_ current.
 * scheduleSession reads those two members, not the widgets, and writes the session through
 * planning_. Whether or not the write succeeded, it then runs onComplete_, closes the dialog and
 * reports the result on the parent.
 */
#include "features/planning/screens/template_assignment_dialog.h"

#include "features/planning/screens/planning_screen_context.h"
#include "features/planning/state/planning_state.h"
#include "l10n/texts/planning_texts.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_time_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace vadavuv::planning {

namespace {

// Plain text matters because template titles pass through here too: with the label's default
// format, a title that looks like HTML would be rendered instead of shown as typed.
QLabel* sectionLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setWeight(QFont::DemiBold);
  l->setFont(f);
  return l;
}

// The id selector keeps the border on the frame itself. QLabel derives from QFrame, so a rule
// without it would also reach the labels inside the box.
QFrame* borderedBox(QWidget* parent) {
  auto* box = new QFrame(parent);
  box->setObjectName(QStringLiteral("assignmentBox"));
  box->setStyleSheet(QStringLiteral("#assignmentBox { border: 1px solid %1; border-radius: 8px; }")
                         .arg(ui::currentTheme().colorScheme.outlineVariant.name()));
  return box;
}

}  // namespace

// An existing session changes how scheduleSession writes, not whether a template is needed: with
// neither a fixed nor a picked template the button stays off in edit mode too.
TemplateAssignmentDialog::TemplateAssignmentDialog(const QDateTime& initial, PlanningState& planning,
                                                   std::optional<TrainingSessionTemplate> fixedTemplate,
                                                   std::optional<PlannedTrainingSession> existing,
                                                   std::function<void()> onComplete, QWidget* parent)
    : QDialog(parent), planning_(planning), selected_(std::move(fixedTemplate)), existing_(std::move(existing)),
      onComplete_(std::move(onComplete)) {
  setObjectName(QStringLiteral("templateAssignmentDialog"));
  setWindowTitle(l10n::uiText(l10n::PlanningText::scheduleTitle));
  setModal(true);
  // Seconds are dropped here as in setTime, so 14:37:25 starts as 14:37:00 and an untouched time
  // is stored to the minute like an edited one.
  selectedDateTime_ = QDateTime(initial.date(), QTime(initial.time().hour(), initial.time().minute()));
  setMinimumWidth(500);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(8);
  auto* title = new QLabel(l10n::uiText(l10n::PlanningText::scheduleTitle), this);
  QFont tf = title->font();
  tf.setPointSizeF(tf.pointSizeF() * 1.3);
  tf.setWeight(QFont::Bold);
  title->setFont(tf);
  column->addWidget(title);
  auto* description = new QLabel(descriptionText(), this);
  description->setObjectName(QStringLiteral("assignmentDescription"));
  description_ = description;
  column->addWidget(description);
  column->addSpacing(8);

  // Taken before the user can pick anything, so it tells a template given by the caller from one
  // chosen later.
  const bool fixed = selected_.has_value();
  if (!fixed) {
    column->addWidget(sectionLabel(l10n::uiText(l10n::PlanningText::scheduleSelectTemplate), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("assignmentTemplateList"));
    list_->setFixedHeight(200);
    list_->setIconSize(QSize(20, 20));
    // Rows are added in the order of templateList(), so a row number doubles as the index that
    // selectTemplate expects. Sorting or filtering the widget would break that link.
    for (const auto& t : planning_.templateList()) {
      auto* item = new QListWidgetItem(t.title + QLatin1Char('\n') + enumName(t.workoutType).toUpper(), list_);
      item->setForeground(ui::currentTheme().colorScheme.onSurface);
      item->setIcon(QIcon(sportIconPixmap(schedulingSportGlyph(t.workoutType), weekWorkoutTypeColor(t.workoutType), 20)));
      item->setData(kSportGlyphRole, schedulingSportGlyph(t.workoutType));
    }
    // A row the user chose, not the current row the list takes with the focus on opening.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
      const auto chosen = list_->selectedItems();
      // An emptied selection is passed on as -1, which clears the choice and turns the button off.
      selectTemplate(chosen.isEmpty() ? -1 : list_->row(chosen.first()));
    });
    column->addWidget(list_);
  } else {
    auto* box = borderedBox(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    auto* icon = new QLabel(box);
    icon->setObjectName(QStringLiteral("assignmentSportIcon"));
    icon->setPixmap(sportIconPixmap(schedulingSportGlyph(selected_->workoutType), weekWorkoutTypeColor(selected_->workoutType), 24));
    icon->setProperty("sportGlyph", schedulingSportGlyph(selected_->workoutType));
    icon->setFixedSize(24, 24);
    row->addWidget(icon);
    row->addSpacing(12);
    auto* texts = new QVBoxLayout();
    auto* name = sectionLabel(selected_->title, box);
    name->setObjectName(QStringLiteral("assignmentTemplateTitle"));
    texts->addWidget(name);
    auto* type = new QLabel(enumName(selected_->workoutType).toUpper(), box);
    type->setStyleSheet(QStringLiteral("color:%1;").arg(weekWorkoutTypeColor(selected_->workoutType).name()));
    texts->addWidget(type);
    row->addLayout(texts, 1);
    column->addWidget(box);
  }
  column->addSpacing(8);
  column->addWidget(sectionLabel(l10n::uiText(l10n::PlanningText::scheduleDate), this));
  auto* dateBox = borderedBox(this);
  auto* dateRow = new QHBoxLayout(dateBox);
  dateRow->setContentsMargins(12, 12, 12, 12);
  dateRow->addWidget(new QLabel(ui::DateFormatHelper::formatDate(parent, selectedDateTime_), dateBox));
  column->addWidget(dateBox);
  column->addSpacing(8);
  column->addWidget(sectionLabel(l10n::uiText(l10n::PlanningText::scheduleTime), this));
  auto* timeRow = new QHBoxLayout();
  timeRow->addWidget(new ui::VadavuvIcon(ui::LucideIcon::clock, 16, this));
  timeField_ = new ui::VadavuvTimeField(selectedDateTime_.time(), true, this);
  timeField_->setObjectName(QStringLiteral("assignmentTime"));
  connect(timeField_, &ui::VadavuvTimeField::timeChanged, this, [this](const QTime& t) { setTime(t); });
  timeRow->addWidget(timeField_, 1);
  column->addLayout(timeRow);
  column->addSpacing(12);

  auto* actions = new QHBoxLayout();
  actions->addStretch(1);
  auto* cancel = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::PlanningText::scheduleCancel), this);
  // Cancelling goes through reject, so nothing is written and onComplete_ does not run.
  connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
  actions->addWidget(cancel);
  schedule_ = new ui::VadavuvButton(l10n::uiText(l10n::PlanningText::scheduleSchedule), this);
  schedule_->setObjectName(QStringLiteral("assignmentSchedule"));
  schedule_->setEnabledInput(selected_.has_value());
  connect(schedule_, &QAbstractButton::clicked, this, [this] { scheduleSession(); });
  actions->addWidget(schedule_);
  column->addLayout(actions);
}

QString TemplateAssignmentDialog::descriptionText() const {
  return l10n::uiText(l10n::PlanningText::scheduleForDate).arg(ui::DateFormatHelper::formatDate(parentWidget(), selectedDateTime_));
}

void TemplateAssignmentDialog::setTime(const QTime& time) {
  selectedDateTime_ = QDateTime(selectedDateTime_.date(), QTime(time.hour(), time.minute()));
}

void TemplateAssignmentDialog::selectTemplate(int index) {
  const auto& all = planning_.templateList();
  // Clearing selected_ together with the button keeps the two in agreement: the button is never on
  // without a template to schedule.
  if (index < 0 || index >= static_cast<int>(all.size())) {
    selected_.reset();
    schedule_->setEnabledInput(false);
    return;
  }
  selected_ = all[static_cast<std::size_t>(index)];
  // For a call from code the list follows along. Moving its row can bring the selection handler
  // back here with the same index, which merely stores the same template again.
  if (list_ && list_->currentRow() != index) list_->setCurrentRow(index);
  schedule_->setEnabledInput(true);
}

void TemplateAssignmentDialog::scheduleSession() {
  // saving_ keeps a call that arrives while the first is still running, for example out of
  // onComplete_, from writing the session twice.
  if (!selected_ || saving_) return;
  saving_ = true;
  schedule_->setEnabledInput(false);
  const bool edit = existing_.has_value();
  bool ok = false;
  if (edit) {
    // Works on a copy of the existing session, so its id and template stay as they were. selected_
    // is not written in this branch.
    PlannedTrainingSession changed = *existing_;
    changed.scheduledDate = selectedDateTime_;
    changed.modifiedDate = QDateTime::currentDateTime();
    ok = planning_.updatePlannedSession(changed);
  } else {
    const PlannedTrainingSession session(Uuid().v4(), selected_->id, selectedDateTime_, QDateTime::currentDateTime());
    ok = planning_.savePlannedSession(session);
  }
  // Runs after a failed write as well, and before the dialog closes, so a callback must not take
  // the call as proof of success.
  if (onComplete_) onComplete_();
  // The message is anchored to the parent because this dialog is closing. The QPointer turns null
  // if the parent is destroyed meanwhile.
  QPointer<QWidget> anchor = parentWidget();
  accept();
  if (ok) {
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::PlanningText::scheduleSuccess),
                            edit ? l10n::uiText(l10n::PlanningText::scheduleUpdated) : l10n::uiText(l10n::PlanningText::scheduleScheduled), ui::SnackbarType::success);
  } else {
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::PlanningText::scheduleError),
                            edit ? l10n::uiText(l10n::PlanningText::scheduleUpdateFailed) : l10n::uiText(l10n::PlanningText::scheduleScheduleFailed), ui::SnackbarType::error);
  }
  saving_ = false;
}

int TemplateAssignmentDialog::exec() {
  // Must come before QDialog::exec, which does not return until the dialog is closed.
  ui::VadavuvDialog::runOpenHook(this);
  return QDialog::exec();
}

}  // namespace vadavuv::planning

#include "moc_template_assignment_dialog.cpp"
