/*
 * Drives the custom script editor: it builds the action bar, properties form, output panel and
 * code field and connects their signals to the handlers here. Edits arrive in onTextChanged and
 * onNameChanged, which keep the selection, the metrics read and nameError_ current; saving and
 * starting a run are refused while nameError_ is set. saved_ mirrors the stored list, and
 * selected_ is the record being edited, dropped when the name or text departs from it. loading_
 * and saving_ hold that off while a record is loaded or saved. A test run ends in the finished
 * signal, which leads back to renderOutput.
 */
#include "features/custom_scripting/screens/custom_script_text_field.h"

#include "features/custom_scripting/editor/custom_scripts_page_controller.h"

#include "common_components/snackbar/app_snackbar.h"
#include "features/custom_scripting/editor/lua_formatter.h"
#include "features/custom_scripting/screens/custom_script_field_parts.h"
#include "features/custom_scripting/screens/custom_vadavuv_script_help_widget.h"
#include "features/custom_scripting/screens/script_code_field.h"
#include "features/custom_scripting/screens/script_editor_actions.h"
#include "features/custom_scripting/screens/script_metrics_form.h"
#include "features/custom_scripting/screens/script_output_panel.h"
#include "features/custom_scripting/screens/script_properties_form.h"
#include "features/custom_scripting/screens/script_test_run.h"
#include "features/metrics/custom_metrics/custom_metric.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/script_texts.h"
#include "utils/name_validation.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSet>

namespace vadavuv::custom_scripting {

namespace {

// The function defined here must carry the name that defaultFunctionName returns for session
// scripts: resetToDefault puts that name in the form, and validateScriptName looks for it in the
// text. The quoted key in the return line is picked up by parseUsedMetrics, so a fresh session
// script starts with one used metric.
const char* kSessionDefault = R"(function calculate_session_metric(session, preCalculatedMetrics)
  -- Your script here - access current session data and historical metrics
  -- Example: Calculate 7-day moving average HRV
  -- local totalHRV = 0.0
  -- local count = 0
  -- for _, metric in ipairs(preCalculatedMetrics) do
  --   if metric.hrv_7day ~= nil then
  --     totalHRV = totalHRV + metric.hrv_7day
  --     count = count + 1
  --   end
  -- end
  -- local avgHRV = count > 0 and totalHRV / count or 0.0
  return {session_metric = session["training.distance"] or 0}
end)";

// Tied to defaultFunctionName like the session template. It returns a list holding one map. Its
// fields are read with dots and not as quoted keys in brackets, so parseUsedMetrics finds no
// metric in it.
const char* kDateDefault = R"(function calculate_daily_metric(historicalData, preCalculatedMetrics)
  -- Your script processes historical data and returns results for all or selected dates
  -- Can return a single map: {fitness = 60.0} or a list of maps for a time series
  --
  -- Example: Calculate EWMA fitness progression over time
  -- local results = {}
  -- local runningFitness = 50.0 -- Bootstrap value
  -- local alpha = 2.0 / 43.0 -- 42-day time constant
  --
  -- for _, dataPoint in ipairs(historicalData) do
  --   local todayTSS = dataPoint.hr_tss or 100.0
  --   runningFitness = (alpha * todayTSS) + ((1.0 - alpha) * runningFitness)
  --
  --   local result = copyMap(dataPoint)
  --   result.fitness = runningFitness
  --   results[#results + 1] = result
  -- end
  -- return results

  return {{fitness = 60.0, data_points = #historicalData}}
end)";

// The window's style leaves line fields without frame or fill, so the name and the metric
// fields could only be found by clicking around: they get the kit's outlined look.
void applyFieldFrames(QWidget* editor) {
  const auto& scheme = ui::currentTheme().colorScheme;
  const QColor fill = scheme.surfaceContainer.isValid() ? scheme.surfaceContainer : scheme.surface;
  const QColor edge = scheme.outline;
  // Set on the editor, the sheet reaches the line fields inside it. The colours are written into
  // the string as values, so it has to be built again when the theme changes.
  editor->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid rgba(%1,%2,%3,150);border-radius:6px;padding:4px 8px;"
                                       "background:%4;color:%5;}QLineEdit:focus{border:1px solid %6;}")
                            .arg(edge.red())
                            .arg(edge.green())
                            .arg(edge.blue())
                            .arg(fill.name(), scheme.onSurface.name(), scheme.primary.name()));
}

QWidget* titledSection(const QString& title, QWidget* content, QWidget* parent) {
  auto* box = new QFrame(parent);
  box->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(box);
  auto* heading = new QLabel(title, box);
  QFont f = heading->font();
  f.setBold(true);
  heading->setFont(f);
  layout->addWidget(heading);
  // Adding the content to this layout makes box its parent, whatever parent it was created with.
  layout->addWidget(content);
  return box;
}

void toast(QWidget* editor, bool ok, const QString& message) {
  ui::components::showVadavuvSnackbar(editor, ok ? l10n::uiText(l10n::CommonText::successTitle) : l10n::uiText(l10n::CommonText::errorTitle), message,
                                      ok ? ui::components::SnackbarType::success : ui::components::SnackbarType::error);
}

// What the last read of the scripts file refused or left out, and where a save kept it.
void showFileProblem(QLabel* notice, const std::optional<ScriptsFileProblem>& problem) {
  // Up to three lines, one for each kind of problem. Without any, the notice is hidden, so a later
  // clean read also removes an older message.
  QStringList lines;
  if (problem) {
    if (!problem->refusal.isEmpty()) lines << l10n::uiText(l10n::ScriptText::scriptsFileRefused).arg(problem->refusal);
    if (problem->skippedEntries > 0)
      lines << l10n::uiText(l10n::ScriptText::scriptsEntriesSkipped).arg(problem->skippedEntries).arg(problem->skippedReason);
    if (!problem->keptCopy.isEmpty()) lines << l10n::uiText(l10n::ScriptText::scriptsFileKeptAs).arg(problem->keptCopy);
  }
  notice->setText(lines.join(QLatin1Char('\n')));
  notice->setVisible(!lines.isEmpty());
}

}  // namespace

CustomScriptTextField::CustomScriptTextField(CustomScriptEditorServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), run_(new ScriptTestRun(this)) {
  setObjectName(QStringLiteral("customScriptTextField"));
  // The output is drawn before the buttons are updated; both read the state of run_, which is no
  // longer running here.
  connect(run_, &ScriptTestRun::finished, this, [this] {
    renderOutput();
    updateValidation();
  });
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 12, 12, 12);
  // The parts in the order the keyboard follows: the actions, the script's properties, the
  // preview, the two columns that hold them and the code field.
  actions_ = new ScriptEditorActions(this);
  outer->addWidget(actions_);
  fileNotice_ = new QLabel(this);
  fileNotice_->setObjectName(QStringLiteral("scriptsFileNotice"));
  fileNotice_->setWordWrap(true);
  fileNotice_->setTextFormat(Qt::PlainText);
  fileNotice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileNotice_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  fileNotice_->hide();
  outer->addWidget(fileNotice_);
  properties_ = new ScriptPropertiesForm(this);
  output_ = new ScriptOutputPanel(services_.makeSessionPicker, services_.sessionMap, this);
  auto* body = new QWidget(this);
  columns_ = new QBoxLayout(QBoxLayout::LeftToRight, body);
  columns_->setContentsMargins(0, 0, 0, 0);
  columns_->addWidget(titledSection(l10n::uiText(l10n::ScriptText::scriptPropertiesSection), properties_, this), 1);
  columns_->addWidget(titledSection(l10n::uiText(l10n::ScriptText::scriptOutputSection), output_, this), 1);
  outer->addWidget(body);
  code_ = new ScriptCodeField(this);
  outer->addWidget(titledSection(l10n::uiText(l10n::ScriptText::scriptEditorSection), code_, this), 1);

  connect(actions_, &ScriptEditorActions::runPressed, this, &CustomScriptTextField::executeScript);
  connect(actions_, &ScriptEditorActions::savePressed, this, &CustomScriptTextField::saveScript);
  connect(actions_, &ScriptEditorActions::helpPressed, this, [this] {
    if (services_.openHelp) services_.openHelp(createCustomScriptHelpWidget(), l10n::uiText(l10n::ScriptText::scriptHelpTitle));
  });
  connect(actions_, &ScriptEditorActions::newPressed, this, &CustomScriptTextField::resetToDefault);
  connect(actions_, &ScriptEditorActions::formatPressed, this, [this] {
    try {
      // The formatter runs before the field is touched, so if it throws, the text stays as it was.
      // loading_ is not set, so formatting that changes a saved script's text drops the selection
      // like any other edit.
      code_->setText(formatLuaCode(code_->text()));
      toast(this, true, l10n::uiText(l10n::ScriptText::scriptFormatted));
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error formatting code: ") + QString::fromUtf8(e.what()));
      toast(this, false, l10n::uiText(l10n::ScriptText::scriptFormatFailed) + QString::fromUtf8(e.what()));
    }
  });
  connect(actions_, &ScriptEditorActions::deletePressed, this, &CustomScriptTextField::deleteScript);
  connect(properties_, &ScriptPropertiesForm::savedChosen, this, &CustomScriptTextField::loadScript);
  connect(properties_, &ScriptPropertiesForm::nameEdited, this, &CustomScriptTextField::onNameChanged);
  connect(properties_, &ScriptPropertiesForm::typeChosen, this, &CustomScriptTextField::changeType);
  connect(properties_->metrics(), &ScriptMetricsForm::resultsChanged, this, &CustomScriptTextField::parseVariables);
  connect(code_, &QsciScintilla::textChanged, this, &CustomScriptTextField::onTextChanged);
  applyFieldFrames(this);
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, [this] { applyFieldFrames(this); });
  // Fills the form before the stored scripts are read, so the editor is usable even when that read
  // fails.
  resetToDefault();
  if (services_.scripts) {
    try {
      saved_ = services_.scripts->getScripts();
      getLogger().debug(QStringLiteral("Initial scripts loaded: %1").arg(saved_.size()));
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error loading initial scripts: ") + QString::fromUtf8(e.what()));
      toast(this, false, l10n::uiText(l10n::ScriptText::scriptLoadFailed) + QString::fromUtf8(e.what()));
    }
    // Also runs after a failed read, with saved_ still empty, so that the file notice is brought
    // up to date.
    refreshSavedScripts(saved_);
  }
  if (services_.scripts) {
    // Changes may come from another thread: they are handed to this one.
    std::weak_ptr<bool> alive = alive_;
    // The callback holds a weak reference, so it does not keep alive_ going after the widget. On
    // this widget's own thread AutoConnection calls the lambda at once, inside the save or delete
    // that caused it; from another thread it is queued with its own copy of the list.
    subscription_ = services_.scripts->subscribe([this, alive](const std::vector<CustomVadavuvScript>& scripts) {
      QMetaObject::invokeMethod(
          this, [this, alive, scripts] {
            if (alive.lock()) refreshSavedScripts(scripts);
          },
          Qt::AutoConnection);
    });
  }
}

CustomScriptTextField::~CustomScriptTextField() {
  *alive_ = false;
  // Dropping the last strong reference makes lock() fail in the callbacks, and unsubscribing then
  // stops new ones from coming.
  alive_.reset();
  if (subscription_ >= 0 && services_.scripts) services_.scripts->unsubscribe(subscription_);
}

QString defaultScriptText(ScriptType type) {
  return QString::fromUtf8(type == ScriptType::date ? kDateDefault : kSessionDefault);
}

QString defaultFunctionName(ScriptType type) {
  return type == ScriptType::date ? QStringLiteral("calculate_daily_metric") : QStringLiteral("calculate_session_metric");
}

// Lists the metrics a script reads: quoted keys in brackets, each once and in order of first use,
// less the script's own results, matched with or without the metric name that resultMetricName
// builds. In t["a"] = t["b"] + t["a"] the first key is an assignment and is skipped, so the list
// is b, a. Text in Lua comments is searched as well.
QStringList parseUsedMetrics(const QString& text, const std::vector<ui::VadavuvQueryableMetric>& results) {
  static const QRegularExpression pattern(QStringLiteral(R"re(\['([^']+)'\]|\["([^"]+)"\])re"));
  // A key that is assigned (`t["custom.x"] = v`, `{["custom.x"] = v}`) is what the script writes.
  static const QRegularExpression assigned(QStringLiteral(R"re(\s*=(?!=))re"));
  QStringList found;
  auto it = pattern.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    // Anchored at the end of the key, so an equals sign further on does not count. The lookahead
    // leaves out ==, so a comparison such as t["a"] == 1 is still a read.
    if (assigned.match(text, m.capturedEnd(), QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
            .hasMatch())
      continue;
    const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    if (!found.contains(name)) found << name;
  }
  QStringList out;
  for (const QString& name : found) {
    const bool isResult = std::any_of(results.begin(), results.end(), [&](const auto& r) {
      return r.variable == name || resultMetricName(r.variable) == name;
    });
    if (!isResult) out << name;
  }
  return out;
}

// Gives the message to show, or nothing for a valid name. The checks go from empty to not URL-safe
// to absent from the code.
std::optional<QString> validateScriptName(const QString& rawName, const QString& text) {
  const QString name = rawName.trimmed();
  if (name.isEmpty()) return l10n::uiText(l10n::ScriptText::scriptNameEmpty);
  if (!NameValidation::isUrlSafeName(name)) return l10n::uiText(l10n::CommonText::nameScriptNotUrlSafe);
  // The name has to stand as a word before an opening parenthesis: fit is found in "function
  // fit(s)" but not in "unfit(s)". The name is escaped, so its characters are matched literally.
  const QRegularExpression call(QStringLiteral("\\b") + QRegularExpression::escape(name) + QStringLiteral("\\s*\\("));
  if (!call.match(text).hasMatch())
    return l10n::uiText(l10n::ScriptText::scriptNameNotInCode).arg(name);
  return std::nullopt;
}

void CustomScriptTextField::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  columns_->setDirection(event->size().width() >= 1000 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // The page scrolls rather than squeezing wrapped texts and fields below their height.
  const int wanted = layout()->hasHeightForWidth() ? layout()->heightForWidth(event->size().width()) : layout()->sizeHint().height();
  // Set only on a change, since a new minimum height causes another layout pass. For wrapped texts
  // the height depends on the width, so it is worked out anew at each resize.
  if (wanted > 0 && wanted != minimumHeight()) setMinimumHeight(wanted);
}

void CustomScriptTextField::onTextChanged() {
  parseVariables();
  // An edit that departs from the stored text turns the form into a new script: without selected_,
  // saveScript makes a fresh id and there is nothing to delete. loading_ and saving_ mark changes
  // that must not count as such an edit.
  if (selected_ && !loading_ && !saving_ && code_->text() != selected_->script) {
    selected_.reset();
    properties_->setSavedIndex(-1);
  }
  updateValidation();
}

void CustomScriptTextField::onNameChanged() {
  nameTouched_ = true;
  if (selected_ && !saving_ && properties_->name() != selected_->name) {
    selected_.reset();
    properties_->setSavedIndex(-1);
  }
  // The function is renamed before the validation, which looks for the new name in the code.
  renameNamedFunction();
  updateValidation();
}

void CustomScriptTextField::renameNamedFunction() {
  // The name must be the function's: renaming the script renames the function it names, so
  // the form never turns red while the user types a new name for the template.
  const QString name = properties_->name().trimmed();
  // An empty or unusable name leaves namedFunction_ at the last good one, so the function is still
  // found when the user clears the field and types another name.
  if (name.isEmpty() || !NameValidation::isUrlSafeName(name) || name == namedFunction_) return;
  const QString text = code_->text();
  // Matches the definition, not calls of it. With namedFunction_ "fit", the text "function fit(s)"
  // gives group 1 the range 9 to 12, and just that part is replaced.
  const QRegularExpression definition(QStringLiteral("\\bfunction\\s+(") + QRegularExpression::escape(namedFunction_) +
                                      QStringLiteral(")\\s*\\("));
  const QRegularExpressionMatch match = namedFunction_.isEmpty() ? QRegularExpressionMatch() : definition.match(text);
  // Updated even without a match, so the next rename looks for a function of this name. It is set
  // before the replacement, as that edit can run onTextChanged.
  namedFunction_ = name;
  if (!match.hasMatch()) return;
  // In place, as an edit of the user's: the caret, the scroll and the undo history stay.
  code_->replaceInPlace(static_cast<int>(match.capturedStart(1)), static_cast<int>(match.capturedEnd(1)), name);
}

// To be called after a change to the name, the code, the run, saving_ or selected_. The result
// stays in nameError_, which saveScript and executeScript rely on without checking the name again.
void CustomScriptTextField::updateValidation() {
  nameError_ = validateScriptName(properties_->name(), code_->text());
  // An empty name is not flagged as something to show until the user has touched the field.
  properties_->showNameError(nameError_, nameTouched_ || !properties_->name().trimmed().isEmpty());
  actions_->setState(nameError_, run_->isRunning(), run_->isStopping(), saving_, selected_.has_value());
}

void CustomScriptTextField::parseVariables() {
  const QStringList found = parseUsedMetrics(code_->text(), properties_->metrics()->results());
  // Compared as sets, so moving lines around in the code keeps the order already listed.
  if (QSet<QString>(found.begin(), found.end()) != QSet<QString>(used_.begin(), used_.end())) used_ = found;
  properties_->showUsedMetrics(used_);
}

// Starts a new script of the current type; type_ itself is kept. Also used when the selected
// script has been deleted.
void CustomScriptTextField::resetToDefault() {
  selected_.reset();
  properties_->setSavedIndex(-1);
  // A new script is named after its template's function, so the form starts valid.
  properties_->setName(defaultFunctionName(type_));
  namedFunction_ = defaultFunctionName(type_);
  nameTouched_ = false;
  properties_->metrics()->setMetrics({}, {});
  run_->clear();
  // Keeps onTextChanged from treating the template as a user's edit. parseVariables and
  // updateValidation are then called explicitly, so the form is right whatever the signal did.
  loading_ = true;
  code_->setText(defaultScriptText(type_));
  loading_ = false;
  code_->clearErrorMarks();
  parseVariables();
  renderOutput();
  updateValidation();
}

void CustomScriptTextField::refreshSavedScripts(const std::vector<CustomVadavuvScript>& scripts) {
  showFileProblem(fileNotice_, services_.scripts ? services_.scripts->problem() : std::nullopt);
  saved_ = scripts;
  QStringList names;
  for (const auto& s : saved_) names << s.name;
  properties_->setSavedNames(names);
  if (selected_) {
    // Looked up by id, since the position and the name may differ in the new list. A selected
    // script that is gone resets the form, which does its own validation, hence the early return.
    const auto it = std::find_if(saved_.begin(), saved_.end(), [&](const auto& s) { return s.id == selected_->id; });
    if (it == saved_.end()) {
      resetToDefault();
      return;
    }
    // Takes over the stored record; the name and code fields keep what they show.
    selected_ = *it;
    properties_->setSavedIndex(static_cast<int>(it - saved_.begin()));
  } else {
    properties_->setSavedIndex(-1);
  }
  updateValidation();
}

void CustomScriptTextField::loadScript(int index) {
  if (index < 0 || index >= static_cast<int>(saved_.size())) return;
  const CustomVadavuvScript script = saved_[static_cast<std::size_t>(index)];
  loading_ = true;
  properties_->setName(script.name);
  // From here on, renaming the script renames the function it was stored under.
  namedFunction_ = script.name;
  type_ = script.scriptType;
  properties_->setType(type_);
  // Set before the code, while loading_ is on, so that the text change does not drop the selection
  // just made.
  selected_ = script;
  std::vector<ui::VadavuvQueryableMetric> results;
  for (auto r : script.resultMetrics) {
    // The form works with variable names without the custom prefix, and the integrations are not
    // carried into it.
    r.variable = metrics::withoutCustomPrefix(r.variable);
    r.supportedIntegrations.clear();
    results.push_back(r);
  }
  properties_->metrics()->setMetrics(std::move(results), script.preCalculatedMetrics.value_or(QStringList{}));
  code_->setText(script.script);
  loading_ = false;
  parseVariables();
  renderOutput();
  updateValidation();
}

void CustomScriptTextField::changeType(int index) {
  if (index < 0) return;
  // Index 1 is date, any other is session; a negative index, meaning no choice, was turned away
  // above.
  type_ = index == 1 ? ScriptType::date : ScriptType::session;
  code_->setText(defaultScriptText(type_));
  // The new template takes the name given so far; without one, the script is named after it.
  namedFunction_ = defaultFunctionName(type_);
  if (properties_->name().trimmed().isEmpty()) properties_->setName(namedFunction_);
  renameNamedFunction();
  updateValidation();
  output_->resetDates();
  renderOutput();
}

CustomVadavuvScript CustomScriptTextField::buildRecord(const QString& id) const {
  CustomVadavuvScript s;
  s.id = id;
  s.name = properties_->name().trimmed();
  s.script = code_->text();
  s.scriptType = type_;
  s.usedMetrics = used_;
  s.resultMetrics = properties_->metrics()->results();
  s.resultQueryableVariables = resultKeysOf(properties_->metrics()->results());
  // Left unset when the list is empty; loadScript reads an unset list back as an empty one.
  if (!properties_->metrics()->preCalculated().isEmpty()) s.preCalculatedMetrics = properties_->metrics()->preCalculated();
  return s;
}

void CustomScriptTextField::saveScript() {
  if (nameError_ || saving_ || !services_.controller) return;
  // Set before the call because the repository's listener may refresh the form during it.
  // updateValidation passes the flag on to the buttons.
  saving_ = true;
  updateValidation();
  // A selected script is saved under its own id; a new one, or one whose name or text was changed,
  // gets a fresh id.
  const QString id = selected_ ? selected_->id : Uuid().v4();
  try {
    const CustomVadavuvScript stored = services_.controller->saveScript(buildRecord(id));
    selected_ = stored;
    // saved_ may already hold the new list through the listener. If the record is not in it yet,
    // the index is left for the next refresh to set.
    const auto it = std::find_if(saved_.begin(), saved_.end(), [&](const auto& s) { return s.id == stored.id; });
    if (it != saved_.end()) properties_->setSavedIndex(static_cast<int>(it - saved_.begin()));
    showFileProblem(fileNotice_, services_.scripts ? services_.scripts->problem() : std::nullopt);
    toast(this, true, l10n::uiText(l10n::ScriptText::scriptSaved));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Could not save script: ") + QString::fromUtf8(e.what()));
    toast(this, false, l10n::uiText(l10n::ScriptText::scriptSaveFailed) + QString::fromUtf8(e.what()));
  }
  // Reached after success and failure alike, so a failed save can be tried again.
  saving_ = false;
  updateValidation();
}

void CustomScriptTextField::deleteScript() {
  if (!selected_ || !services_.controller) return;
  try {
    services_.controller->deleteScript(selected_->id);
    // The listener may have reset the form already; a second reset leads to the same state.
    resetToDefault();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Could not delete script: ") + QString::fromUtf8(e.what()));
    toast(this, false, l10n::uiText(l10n::ScriptText::scriptDeleteFailed) + QString::fromUtf8(e.what()));
  }
}

void CustomScriptTextField::executeScript() {
  // The same action starts and stops: during a run it asks for a stop, even if the name has become
  // invalid meanwhile.
  if (run_->isRunning()) {
    run_->stop();
    updateValidation();
    return;
  }
  if (nameError_ || !services_.controller) return;
  run_->start(
      [controller = services_.controller](const CustomVadavuvScript& script, const Json& inputs,
                                          const std::atomic<bool>* stop) { return controller->executeScript(script, inputs, stop); },
      buildRecord(QString()), output_->testInputs(type_), used_);
  code_->clearErrorMarks();
  renderOutput();
  updateValidation();
}

void CustomScriptTextField::renderOutput() {
  output_->render(type_, *run_);
  if (run_->isRunning() || !run_->result() || run_->result()->errors.isEmpty()) return;
  // The first error's line, if it names one in the script, gets a marker in the gutter.
  static const QRegularExpression line(QStringLiteral("script:(\\d+):"));
  // An error containing "script:12:" marks index 11, as the message counts lines from 1 and the
  // field from 0. An error without such a place sets no marker.
  if (const auto m = line.match(run_->result()->errors.first()); m.hasMatch()) code_->markErrorLine(m.captured(1).toInt() - 1);
}

}  // namespace vadavuv::custom_scripting

#include "moc_custom_script_text_field.cpp"
