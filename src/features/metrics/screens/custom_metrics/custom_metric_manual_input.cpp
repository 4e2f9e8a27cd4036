/*
 * Takes typed values for manually entered metrics and stores them, and lists and deletes the
 * stored ones. The form keeps its state in the controller: date, time, session and text edits
 * write into it, and saving asks it to store the chosen metrics and then copies its errors into
 * the labels. The active tab decides whether a value is stored once for the date or once for each
 * chosen session. The list of stored values works apart from the form: it reads them once when
 * built and redraws from that copy after a deletion.
 */
#include "features/metrics/screens/custom_metrics/custom_metric_screens.h"
#include "features/metrics/screens/custom_metrics/custom_metric_parts.h"

#include "common_components/filter/filter_input.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include <algorithm>
#include <QStackedLayout>
#include <QTabBar>
#include <QListWidget>

#include <QPointer>

#include <QDialog>

#include "data/table/database.h"
#include "features/metrics/custom_metrics/evaluator/custom_metric_evaluator.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/screens/custom_metrics/custom_metric_text_input.h"
#include "features/metrics/screens/metrics_screen_icons.h"
#include "l10n/number_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/planning_texts.h"
#include "utils/name_validation.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vadavuv::metrics {

CustomMetricAddManualInputController::CustomMetricAddManualInputController(std::shared_ptr<db::Database> database, QDateTime now,
                                                                           QObject* parent)
    : QObject(parent), selectedDate(now.date()), database_(std::move(database)) {}

// With no time chosen the value is dated at midnight, local time, of the selected date.
QDateTime CustomMetricAddManualInputController::selectedDateTime() const {
  const QTime t = selectedTime ? QTime(selectedTime->hour(), selectedTime->minute()) : QTime(0, 0);
  return QDateTime(selectedDate, t, Qt::LocalTime);
}

// Runs read in place and emits twice, so an observer sees the loading state and then the result.
// An empty function gives no sessions; an exception is logged and also leaves the list empty.
void CustomMetricAddManualInputController::loadSessions(const std::function<std::vector<ManualInputSessionChoice>()>& read) {
  isLoadingSessions = true;
  Q_EMIT stateChanged();
  try {
    sessions = read ? read() : std::vector<ManualInputSessionChoice>{};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to load training sessions"), custom_metric_parts::customMetricErrorText(e));
    sessions.clear();
  }
  isLoadingSessions = false;
  Q_EMIT stateChanged();
}

// The check keeps a session from being chosen twice, which matters because saveValue writes one
// row per entry. The choice is a copy, so it does not depend on the sessions list afterwards. An
// id that is not in the list adds nothing.
void CustomMetricAddManualInputController::selectSession(const QString& id) {
  if (isSessionSelected(id)) return;
  for (const auto& s : sessions) {
    if (s.id == id) {
      selectedSessions.push_back(s);
      break;
    }
  }
  Q_EMIT stateChanged();
}

void CustomMetricAddManualInputController::unselectSession(const QString& id) {
  std::erase_if(selectedSessions, [&](const ManualInputSessionChoice& s) { return s.id == id; });
  Q_EMIT stateChanged();
}

bool CustomMetricAddManualInputController::isSessionSelected(const QString& id) const {
  return std::any_of(selectedSessions.begin(), selectedSessions.end(),
                     [&](const ManualInputSessionChoice& s) { return s.id == id; });
}

// Index 1 must stay the session tab that AddManualInputView adds second; any other index means
// date and time. Sessions already chosen are kept while the other tab is active, but are not used
// for saving there.
void CustomMetricAddManualInputController::setActiveTab(int index) {
  activeTab = index;
  inputMode = index == 1 ? InputMode::session : InputMode::datetime;
  Q_EMIT stateChanged();
}

// Errors are kept by the full metric name, as the typed texts are.
std::optional<QString> CustomMetricAddManualInputController::errorFor(const CustomMetric& metric) const {
  const auto it = errors_.find(metric.name);
  if (it == errors_.end()) return std::nullopt;
  return it->second;
}

// Checks the text, then writes it. A refusal returns before anything is written and leaves its
// message both in errorMessage, for the form as a whole, and in errors_, for the metric's own
// field.
bool CustomMetricAddManualInputController::saveValue(const CustomMetric& metric) {
  // A metric without a value type is treated as text, so its value is not checked as a number.
  const QString type = metric.valueType.value_or(QStringLiteral("text"));
  // A number typed with the Finnish decimal comma is stored with the point.
  const QString text = type == QLatin1String("number") ? l10n::typedNumberText(texts_[metric.name]) : texts_[metric.name];
  if (text.isEmpty()) {
    errorMessage = l10n::uiText(l10n::PlanningText::manualInputEnterValue);
    errors_[metric.name] = *errorMessage;
    return false;
  }
  if (type == QLatin1String("number")) {
    // The parse is only a check: what gets stored is the text, not the parsed number.
    if (!parseManualNumber(text)) {
      errorMessage = l10n::uiText(l10n::PlanningText::manualInputEnterNumber);
      errors_[metric.name] = *errorMessage;
      return false;
    }
  }
  if (inputMode == InputMode::session && selectedSessions.empty()) {
    // Nothing would be stored; the form says so rather than closing.
    errorMessage = l10n::uiText(l10n::PlanningText::manualInputSelectSession);
    errors_[metric.name] = *errorMessage;
    return false;
  }
  // Announced before the writes so that the form can disable its save button while they run.
  isSaving = true;
  errorMessage.reset();
  Q_EMIT stateChanged();
  bool saved = false;
  try {
    // Every row of one save has the date and time of the "Date & Time" tab, also per session.
    if (inputMode == InputMode::session) {
      // One row per session: the value 5 with two sessions chosen gives two rows, which differ in
      // their session id.
      for (const auto& session : selectedSessions)
        saveCustomMetricManualInputValue(*database_, selectedDateTime(), metric.name, type, text, session.id);
    } else {
      saveCustomMetricManualInputValue(*database_, selectedDateTime(), metric.name, type, text, std::nullopt);
    }
    // Reached only when none of the writes threw.
    saved = true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to save value: "), custom_metric_parts::customMetricErrorText(e));
    errorMessage = l10n::uiText(l10n::PlanningText::manualInputSaveFailed).arg(custom_metric_parts::customMetricErrorText(e));
    errors_[metric.name] = *errorMessage;
  }
  // Runs after a failure as well, since the catch block does not return; otherwise the save button
  // would stay disabled.
  isSaving = false;
  Q_EMIT stateChanged();
  return saved;
}

bool CustomMetricAddManualInputController::saveMultipleValues() {
  // Without a chosen metric the loop below would have nothing to do and the result would be true,
  // so this case is refused here.
  if (selectedMetrics.empty()) {
    errorMessage = l10n::uiText(l10n::PlanningText::manualInputSelectOneMetric);
    Q_EMIT stateChanged();
    return false;
  }
  bool allSaved = true;
  isSaving = true;
  // A metric that fails does not stop the loop: the rest are still tried, and each failing one
  // gets its own message.
  for (const CustomMetric& metric : selectedMetrics) {
    if (texts_[metric.name].isEmpty()) {
      errors_[metric.name] = l10n::uiText(l10n::PlanningText::manualInputRequired);
      continue;
    }
    if (!saveValue(metric)) allSaved = false;
  }
  isSaving = false;
  Q_EMIT stateChanged();
  return allSaved;
}

AddManualInputView::AddManualInputView(const CustomMetricScreenServices& services, QDateTime initialDate,
                                       std::optional<CustomMetric> metric, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), services_(services), onDone_(std::move(onDone)) {
  // A child of the form, so it is destroyed together with it.
  controller_ = new CustomMetricAddManualInputController(services_.database, initialDate, this);
  auto* layout = new QVBoxLayout(this);
  // A given metric is fixed and shown by name. Otherwise the user ticks any number of the metrics
  // of the manual input type; without a notifier there are none to tick.
  if (metric) {
    controller_->selectedMetrics.push_back(*metric);
    layout->addWidget(new QLabel(l10n::uiText(l10n::PlanningText::manualInputMetric), this));
    layout->addWidget(new QLabel(metric->name, this));
  } else {
    layout->addWidget(new QLabel(l10n::uiText(l10n::PlanningText::manualInputSelectMetrics), this));
    if (services_.notifier)
      for (const auto& m : services_.notifier->repository()->getCustomMetrics())
        if (m.type == CustomMetricType::manualInput) available_.push_back(m);
    for (const CustomMetric& m : available_) {
      // The prefix is removed only from the label. The full name remains the key for checks, texts
      // and errors.
      auto* box = new QCheckBox(QString(m.name).remove(kCustomPrefix), this);
      connect(box, &QCheckBox::toggled, this, [this, m](bool on) {
        auto& chosen = controller_->selectedMetrics;
        // Removing before adding keeps a metric from being listed twice. A metric ticked again
        // goes to the end, so the fields follow the order of ticking.
        std::erase_if(chosen, [&](const CustomMetric& c) { return c.name == m.name; });
        if (on) chosen.push_back(m);
        rebuildFields();
      });
      checks_[m.name] = box;
      layout->addWidget(box);
    }
  }
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("manualInputTabs"));
  // A single "&" would mark the space as the tab's mnemonic, drawn as "Date _Time".
  tabs_->addTab(l10n::uiText(l10n::PlanningText::manualInputDateAndTime));
  tabs_->addTab(l10n::uiText(l10n::PlanningText::manualInputTrainingSession));
  layout->addWidget(tabs_);
  tabPages_ = new QStackedLayout();
  layout->addLayout(tabPages_);
  auto* datePage = new QWidget(this);
  auto* when = new QHBoxLayout(datePage);
  when->setContentsMargins(0, 0, 0, 0);
  // Pages must be added in the same order as the tabs, because one index selects both.
  tabPages_->addWidget(datePage);
  auto* sessionPage = new QWidget(this);
  auto* sessionColumn = new QVBoxLayout(sessionPage);
  sessionColumn->setContentsMargins(0, 0, 0, 0);
  noSessions_ = new QLabel(sessionPage);
  noSessions_->setTextFormat(Qt::PlainText);
  noSessions_->setObjectName(QStringLiteral("manualInputNoSessions"));
  sessionColumn->addWidget(noSessions_);
  sessionList_ = new QListWidget(sessionPage);
  sessionList_->setObjectName(QStringLiteral("manualInputSessions"));
  sessionList_->setFixedHeight(200);
  // Qt's own selection is off; the controller holds the choice and rebuildSessions draws it as a
  // check mark.
  sessionList_->setSelectionMode(QAbstractItemView::NoSelection);
  sessionColumn->addWidget(sessionList_);
  tabPages_->addWidget(sessionPage);
  // Switches the controller's input mode and the visible page together, so what is saved matches
  // the page the user sees.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    controller_->setActiveTab(index);
    tabPages_->setCurrentIndex(index);
  });
  connect(sessionList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The id is copied out first: rebuildSessions clears the list, which deletes the clicked item.
    const QString id = item->data(Qt::UserRole).toString();
    if (controller_->isSessionSelected(id)) controller_->unselectSession(id);
    else controller_->selectSession(id);
    rebuildSessions();
  });
  when->addWidget(new QLabel(l10n::uiText(l10n::PlanningText::manualInputDate), this));
  date_ = new QDateEdit(controller_->selectedDate, this);
  date_->setCalendarPopup(true);
  connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& d) { controller_->selectedDate = d; });
  when->addWidget(date_);
  when->addWidget(new QLabel(l10n::uiText(l10n::PlanningText::manualInputTime), this));
  time_ = new QTimeEdit(QTime(0, 0), this);
  time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  // Only a change of the time reaches the controller. A field left at its initial 00:00 gives
  // midnight all the same, through selectedDateTime.
  connect(time_, &QTimeEdit::timeChanged, this, [this](const QTime& t) { controller_->selectedTime = t; });
  when->addWidget(time_);
  when->addStretch(1);
  // The value fields have a layout of their own, so rebuildFields can empty it without touching
  // the rest of the form.
  fieldsLayout_ = new QVBoxLayout();
  layout->addLayout(fieldsLayout_);
  error_ = new QLabel(this);
  error_->setTextFormat(Qt::PlainText);
  error_->setObjectName(QStringLiteral("manualInputError"));
  error_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  error_->hide();
  layout->addWidget(error_);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancel = new ui::VadavuvTextButton(l10n::uiText(l10n::MetricsText::customMetricCancel), this);
  auto* save = new ui::VadavuvButton(l10n::uiText(l10n::MetricsText::customMetricSave), this);
  // Cancel and a successful save end in the same onDone_ call, so that callback cannot tell them
  // apart.
  connect(cancel, &QAbstractButton::clicked, this, [this] { if (onDone_) onDone_(); });
  connect(save, &QAbstractButton::clicked, this, &AddManualInputView::save);
  connect(controller_, &CustomMetricAddManualInputController::stateChanged, save,
          [this, save] { save->setEnabledInput(!controller_->isSaving); });
  buttons->addWidget(cancel);
  buttons->addWidget(save);
  layout->addLayout(buttons);
  // The rows keep their own heights; what is left stays below them.
  layout->addStretch(1);
  rebuildFields();
  // Needs the session widgets to exist. stateChanged is connected only to the save button here, so
  // the loaded sessions appear through the explicit rebuildSessions call that follows.
  controller_->loadSessions(services_.readSessions);
  rebuildSessions();
}

// Redraws the whole session page from the controller. The label and the list exclude each other:
// the label shows while loading or when there are no sessions, the list otherwise.
void AddManualInputView::rebuildSessions() {
  const auto& c = *controller_;
  sessionList_->clear();
  noSessions_->setText(c.isLoadingSessions ? l10n::uiText(l10n::CommonText::commonLoading) : l10n::uiText(l10n::PlanningText::manualInputNoSessions));
  noSessions_->setVisible(c.isLoadingSessions || c.sessions.empty());
  sessionList_->setVisible(!c.isLoadingSessions && !c.sessions.empty());
  for (const auto& s : c.sessions) {
    const bool chosen = c.isSessionSelected(s.id);
    const QString mark = chosen ? QStringLiteral("  \u2713") : QString();
    auto* item = new QListWidgetItem(s.type + mark + QStringLiteral("\n") +
                                         ui::DateFormatHelper::formatDateTime(this, s.startTime),
                                     sessionList_);
    // The click handler reads the id back from this role; the visible text carries only the type,
    // the mark and the start time.
    item->setData(Qt::UserRole, s.id);
  }
}

// Texts and errors come from the controller, not from the old widgets, so ticking another metric
// does not lose what was already typed.
void AddManualInputView::rebuildFields() {
  custom_metric_parts::clearCustomMetricLayout(fieldsLayout_);
  // Emptied along with the layout, so that save() does not reach the labels of the former rows.
  fieldErrors_.clear();
  for (const CustomMetric& m : controller_->selectedMetrics) {
    // A missing value type compares unequal to the text, so such a metric gets the plain value
    // field.
    const bool number = m.valueType == QLatin1String("number");
    auto* name = new QLabel(QString(m.name).remove(kCustomPrefix), this);
    name->setTextFormat(Qt::PlainText);
    fieldsLayout_->addWidget(name);
    auto* field = new QLineEdit(controller_->textFor(m), this);
    field->setObjectName(QStringLiteral("manualInputValue_") + m.name);
    field->setPlaceholderText(number ? l10n::uiText(l10n::PlanningText::manualInputEnterANumber) : l10n::uiText(l10n::PlanningText::manualInputEnterAValue));
    // This is a hint for input methods, not a validator: letters can still arrive here, and
    // saveValue refuses them.
    if (number) field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* err = new QLabel(this);
    err->setStyleSheet(QStringLiteral("color: #d32f2f;"));
    err->setVisible(controller_->errorFor(m).has_value());
    err->setText(controller_->errorFor(m).value_or(QString()));
    // The metric is captured by value, so the handler does not depend on selectedMetrics, which
    // changes with each tick. Typing clears the old error at once, without waiting for the next
    // save.
    connect(field, &QLineEdit::textChanged, this, [this, m, err](const QString& t) {
      controller_->textFor(m) = t;
      controller_->clearErrorFor(m);
      err->hide();
    });
    fieldsLayout_->addWidget(field);
    fieldsLayout_->addWidget(err);
    fieldErrors_[m.name] = err;
  }
}

// isVisible() is true only when the form itself is shown too, so this stays empty for a form that
// is not on screen.
QString AddManualInputView::errorText() const { return error_->isVisible() ? error_->text() : QString(); }

void AddManualInputView::save() {
  const bool done = controller_->saveMultipleValues();
  for (const CustomMetric& m : controller_->selectedMetrics) {
    // The lookup gives a null pointer for a metric without a row, hence the check.
    if (QLabel* err = fieldErrors_[m.name]) {
      const auto e = controller_->errorFor(m);
      err->setText(e.value_or(QString()));
      err->setVisible(e.has_value());
    }
  }
  error_->setText(controller_->errorMessage.value_or(QString()));
  // The line for the whole form shows only after a failed save, so a message left over from an
  // earlier attempt stays hidden once saving succeeds.
  error_->setVisible(controller_->errorMessage.has_value() && !done);
  // Nothing typed is lost: the form stays open until every typed value is stored.
  if (done && onDone_) onDone_();
}

ManualInputValuesList::ManualInputValuesList(std::shared_ptr<db::Database> database, CustomMetric metric, QWidget* parent)
    : QWidget(parent), database_(std::move(database)), metric_(std::move(metric)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  problem_ = new QLabel(this);
  problem_->setTextFormat(Qt::PlainText);
  problem_->hide();
  outer->addWidget(problem_);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setMaximumHeight(600);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* inner = new QWidget(scroll);
  rows_ = new QVBoxLayout(inner);
  scroll->setWidget(inner);
  outer->addWidget(scroll);
  try {
    // The first call makes a reader for the database, the second runs it for the one metric name.
    // If it throws, values_ stays empty and the problem line tells why.
    values_ = getCustomMetricManualInputValues(*database_)({metric_.name});
  } catch (const std::exception& e) {
    problem_->setText(l10n::uiText(l10n::PlanningText::manualInputReadFailed).arg(custom_metric_parts::customMetricErrorText(e)));
    problem_->show();
  }
  rebuild();
}

void ManualInputValuesList::rebuild() {
  custom_metric_parts::clearCustomMetricLayout(rows_);
  if (values_.empty()) {
    rows_->addWidget(new QLabel(l10n::uiText(l10n::PlanningText::manualInputNoValues), this));
    return;
  }
  // The index is kept as an int because the delete buttons below pass it to deleteAt.
  for (int i = 0; i < static_cast<int>(values_.size()); ++i) {
    const auto& v = values_[static_cast<std::size_t>(i)];
    auto* card = new QFrame(this);
    card->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(card);
    auto* texts = new QVBoxLayout();
    texts->addWidget(new QLabel(v.value, card));
    // Shown in local time and to the minute; a value stored for a session has that session's id
    // appended.
    QString when = v.datetime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (v.trainingSessionId) when += l10n::uiText(l10n::PlanningText::manualInputSessionOf).arg(*v.trainingSessionId);
    texts->addWidget(new QLabel(when, card));
    h->addLayout(texts, 1);
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 16, true, card);
    // The captured index is right only as long as values_ is unchanged, which is why a deletion
    // rebuilds all rows: after removing 0 of three, the former 1 gets a new button with index 0.
    connect(remove, &QAbstractButton::clicked, this, [this, i] { deleteAt(i); });
    h->addWidget(remove);
    rows_->addWidget(card);
  }
  // Takes up the spare height, so a few cards stay together at the top.
  rows_->addStretch(1);
}

// The database comes first and the local copy follows only on success, so a failed deletion leaves
// the card in place with the problem shown above the list. An index outside the list is ignored.
void ManualInputValuesList::deleteAt(int index) {
  if (index < 0 || index >= static_cast<int>(values_.size())) return;
  try {
    deleteCustomMetricManualInputValue(*database_)(values_[static_cast<std::size_t>(index)].id);
  } catch (const std::exception& e) {
    problem_->setText(l10n::uiText(l10n::PlanningText::manualInputDeleteFailed).arg(custom_metric_parts::customMetricErrorText(e)));
    problem_->show();
    return;
  }
  values_.erase(values_.begin() + index);
  rebuild();
}

}  // namespace vadavuv::metrics
