/*
 * Builds the controls that feed a test run and the views that show its outcome. The constructor
 * creates both input boxes and all output labels once; from then on render() decides what is
 * visible from the script type and the run's state. testInputs() turns the chosen session or dates
 * into the JSON a run receives, and render() takes that run's inputs back to subtract the session
 * from the result. The result tree is the one view created and destroyed along the way, so
 * resultTree_ is null whenever no tree is on display.
 */
#include "features/custom_scripting/screens/script_output_panel.h"

#include "core/query_row.h"
#include "features/custom_scripting/screens/custom_script_field_parts.h"
#include "features/custom_scripting/screens/custom_script_json_result_widget.h"
#include "features/custom_scripting/screens/script_test_run.h"
#include "l10n/texts/script_texts.h"
#include "utils/date_time.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vadavuv::custom_scripting {

namespace {

// A session run hands back the session's own map, with the test run's two marks, the metrics
// the script reads and the script's values merged in: what the script returned is what else it
// added or changed.
Json scriptReturnedValue(const Json& result, const Json& inputs, const QStringList& read) {
  // Inputs without a session object, such as those of a date script, leave nothing to subtract, so
  // the result is shown whole.
  const auto session = inputs.find("selectedSession");
  if (session == inputs.end() || !session->is_object()) return result;
  // Reduces one merged map to the script's own part; a value that is not an object passes through
  // as it is. With the session {a: 1, b: 2}, the result {a: 1, b: 3, c: 4, test_mode: true}
  // becomes {b: 3, c: 4}. A key the script removed leaves no trace.
  auto own = [&](const Json& merged) {
    if (!merged.is_object()) return merged;
    Json out = Json::object();
    for (auto it = merged.begin(); it != merged.end(); ++it) {
      // These two marks and the metrics read are dropped by name, whatever their value, because
      // they are not in the session and would otherwise pass for the script's additions.
      if (it.key() == "test_mode" || it.key() == "execution_time") continue;
      if (read.contains(QString::fromStdString(it.key()))) continue;
      const auto was = session->find(it.key());
      if (was == session->end() || *was != it.value()) out[it.key()] = it.value();
    }
    return out;
  };
  // A one-element array is shown as its element, without the array around it. An empty array falls
  // through to the next branch and stays an empty array.
  if (result.is_array() && result.size() == 1) return own(result.front());
  if (result.is_array()) {
    Json out = Json::array();
    for (const Json& element : result) out.push_back(own(element));
    return out;
  }
  return own(result);
}

}  // namespace

ScriptOutputPanel::ScriptOutputPanel(const SessionPickerFactory& makeSessionPicker, SessionMap sessionMap,
                                     QWidget* parent)
    : QWidget(parent), sessionMap_(std::move(sessionMap)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  addTestInputs(column, makeSessionPicker);
  addOutputViews(column);
}

// Both boxes are built whatever the script type, so render() can switch between them and the
// choices in the hidden one survive.
void ScriptOutputPanel::addTestInputs(QVBoxLayout* column, const SessionPickerFactory& makeSessionPicker) {
  sessionBox_ = new QWidget(this);
  auto* sl = new QVBoxLayout(sessionBox_);
  sl->setContentsMargins(0, 0, 0, 0);
  sl->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptTestSession), sessionBox_));
  sl->addWidget(script_field_parts::wrapped(l10n::uiText(l10n::ScriptText::scriptTestSessionHint), sessionBox_));
  // The factory may be empty or return null; the box then has its texts but no picker. A cleared
  // selection arrives as nullopt and is stored as an empty id, which testInputs() reads as no
  // session.
  if (makeSessionPicker) {
    auto onSelected = [this](std::optional<QString> id) { testSessionId_ = id.value_or(QString()); };
    if (QWidget* picker = makeSessionPicker(sessionBox_, onSelected)) sl->addWidget(picker);
  }
  column->addWidget(sessionBox_);
  dateBox_ = new QWidget(this);
  auto* dl = new QVBoxLayout(dateBox_);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptTestDateRange), dateBox_));
  dl->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptTestDateRangeHint), dateBox_));
  auto* dates = new QHBoxLayout();
  // On 1 April the fields start at 1 March and 31 March: the end is yesterday and the start 30
  // days before it. resetDates() repeats this calculation, so change both together.
  const QDate yesterday = QDate::currentDate().addDays(-1);
  startDate_ = new QDateEdit(yesterday.addDays(-30), dateBox_);
  endDate_ = new QDateEdit(yesterday, dateBox_);
  const std::pair<QDateEdit*, QString> dateFields[] = {{startDate_, l10n::uiText(l10n::ScriptText::scriptStartDate)},
                                                       {endDate_, l10n::uiText(l10n::ScriptText::scriptEndDate)}};
  for (const auto& [edit, label] : dateFields) {
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setMinimumDate(QDate(2020, 1, 1));
    edit->setMaximumDate(QDate::currentDate());
    edit->setAccessibleName(label);
    auto* col = new QVBoxLayout();
    col->addWidget(new QLabel(label, dateBox_));
    col->addWidget(edit);
    dates->addLayout(col);
  }
  dl->addLayout(dates);
  auto* note = script_field_parts::wrapped(l10n::uiText(l10n::ScriptText::scriptHistoricalNote), dateBox_);
  QFont nf = note->font();
  nf.setItalic(true);
  note->setFont(nf);
  dl->addWidget(note);
  column->addWidget(dateBox_);
}

// Stacks the views from top to bottom: running note, errors, logs, result. Their visibility is
// left to render(), apart from resultText_, which starts hidden.
void ScriptOutputPanel::addOutputViews(QVBoxLayout* column) {
  auto* outputRow = new QHBoxLayout();
  outputRow->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptOutput), this), 1);
  busy_ = new QLabel(l10n::uiText(l10n::ScriptText::scriptRunning), this);
  busy_->setTextFormat(Qt::PlainText);
  outputRow->addWidget(busy_);
  column->addLayout(outputRow);
  errors_ = script_field_parts::wrapped(QString(), this);
  errors_->setTextFormat(Qt::RichText);  // its errors are escaped
  errors_->setStyleSheet(QStringLiteral("background: #fdecea; color: #b71c1c; padding: 6px;"));
  errors_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(errors_);
  logs_ = new QLabel(this);
  logs_->setFont(script_field_parts::monospace());
  // Plain text keeps markup in a log line visible as typed instead of having it rendered.
  logs_->setTextFormat(Qt::PlainText);
  logs_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  logs_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  auto* logsBox = new QFrame(this);
  logsBox->setObjectName(QStringLiteral("scriptLogs"));
  logsBox->setFrameShape(QFrame::StyledPanel);
  auto* logsColumn = new QVBoxLayout(logsBox);
  logsColumn->setContentsMargins(8, 6, 8, 6);
  auto* logsTitle = new QLabel(QStringLiteral("🐞 <b>") + l10n::uiText(l10n::ScriptText::scriptLogs) + QStringLiteral("</b>"), logsBox);
  logsColumn->addWidget(logsTitle);
  // Long logs scroll inside their box, at most 200 px high.
  logsScroll_ = new QScrollArea(logsBox);
  logsScroll_->setWidgetResizable(true);
  logsScroll_->setFrameShape(QFrame::NoFrame);
  logsScroll_->setMaximumHeight(200);
  // The scroll area takes ownership of the label here. render() reaches the framed box, title
  // included, through logsScroll_->parentWidget().
  logsScroll_->setWidget(logs_);
  logsColumn->addWidget(logsScroll_);
  column->addWidget(logsBox);
  // The tree gets a layout of its own, so each new one lands in the same place, above resultText_,
  // instead of after the stretch.
  resultHolder_ = new QVBoxLayout();
  resultHolder_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(resultHolder_);
  resultText_ = script_field_parts::wrapped(QString(), this);
  resultText_->setObjectName(QStringLiteral("scriptResultText"));
  resultText_->setFont(script_field_parts::monospace());
  resultText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  resultText_->hide();
  column->addWidget(resultText_);
  column->addStretch();
}

// The selectedSession key is left out when no session is chosen, no lookup was given or the lookup
// finds nothing, so the caller can get an empty object. For the other type both dates are sent as
// the start of their day.
Json ScriptOutputPanel::testInputs(ScriptType type) const {
  Json inputs = Json::object();
  if (type == ScriptType::session) {
    if (!testSessionId_.isEmpty() && sessionMap_) {
      if (auto map = sessionMap_(testSessionId_)) inputs["selectedSession"] = *map;
    }
  } else {
    inputs["startDate"] = core::dateTimeValue(DateTime::fromQDateTime(startDate_->date().startOfDay()));
    inputs["endDate"] = core::dateTimeValue(DateTime::fromQDateTime(endDate_->date().startOfDay()));
  }
  return inputs;
}

void ScriptOutputPanel::resetDates() {
  const QDate yesterday = QDate::currentDate().addDays(-1);
  endDate_->setDate(yesterday);
  startDate_->setDate(yesterday.addDays(-30));
}

// Hides the output views first and then shows those the run has something for, so nothing from an
// earlier run lingers. It can be called repeatedly for the same state.
void ScriptOutputPanel::render(ScriptType type, const ScriptTestRun& run) {
  const bool executing = run.isRunning();
  const auto& result = run.result();
  sessionBox_->setVisible(type == ScriptType::session);
  dateBox_->setVisible(type == ScriptType::date);
  busy_->setVisible(executing);
  errors_->hide();
  logsScroll_->parentWidget()->hide();
  resultText_->hide();
  // A tree stays while its result does, so what the user opened stays open across redraws; a
  // new run starts with every node collapsed.
  const Json shown = result ? scriptReturnedValue(result->originalResult, run.inputs(), run.reads()) : Json();
  // A render during a run drops the tree even if the old result is still there, so an equal result
  // afterwards gets a fresh tree.
  const bool sameResult = resultTree_ && result && !executing && resultTree_->data() == shown;
  if (resultTree_ && !sameResult) {
    // deleteLater() waits for the event loop, so the old tree is hidden at once to keep it from
    // showing beside its successor. The null pointer makes the code below build a new one.
    resultTree_->hide();
    resultTree_->deleteLater();
    resultTree_ = nullptr;
  }
  if (executing) return;
  if (result) {
    if (!result->errors.isEmpty()) {
      errors_->setText(QStringLiteral("<b>%1</b><br>").arg(l10n::uiText(l10n::ScriptText::scriptErrors).toHtmlEscaped()) + result->errors.join(QStringLiteral("<br>")).toHtmlEscaped());
      errors_->show();
    }
    if (!result->logs.isEmpty()) {
      logs_->setText(result->logs.join(QLatin1Char('\n')));
      logsScroll_->parentWidget()->show();
    }
    // Objects and arrays go to the tree, and everything else to the text label. A string is shown
    // without its JSON quotes.
    if (shown.is_object() || shown.is_array()) {
      if (!resultTree_) {
        resultTree_ = new JsonTreeWidget(shown, l10n::uiText(l10n::ScriptText::scriptResult), this);
        resultHolder_->addWidget(resultTree_);
        resultTree_->show();
      }
    } else {
      resultText_->setText(shown.is_string() ? QString::fromStdString(shown.get<std::string>()) : core::valueText(shown));
      resultText_->show();
    }
  }
  // A run's own error shares the label with the script's errors, and its text replaces theirs when
  // both are present.
  if (run.error()) {
    errors_->setText(l10n::uiText(l10n::ScriptText::scriptErrorPrefix) + run.error()->toHtmlEscaped());
    errors_->show();
  }
}

}  // namespace vadavuv::custom_scripting

#include "moc_script_output_panel.cpp"
