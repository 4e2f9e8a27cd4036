#include "features/custom_scripting/screens/custom_script_text_field.h"

#include "common_components/snackbar/app_snackbar.h"
#include "features/custom_scripting/editor/lua_formatter.h"
#include "features/custom_scripting/screens/custom_vadavuv_script_help_widget.h"
#include "features/custom_scripting/screens/script_code_field.h"
#include "features/custom_scripting/screens/script_metrics_form.h"
#include "features/custom_scripting/screens/script_output_panel.h"
#include "features/custom_scripting/screens/script_test_run.h"
#include "features/metrics/custom_metrics/custom_metric.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/script_texts.h"
#include "utils/name_validation.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSet>
#include <QToolButton>

namespace vadavuv::custom_scripting {

namespace {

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

}  // namespace

CustomScriptTextField::CustomScriptTextField(CustomScriptEditorServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), run_(new ScriptTestRun(this)) {
  setObjectName(QStringLiteral("customScriptTextField"));
  connect(run_, &ScriptTestRun::finished, this, [this] {
    renderOutput();
    updateValidation();
  });
  buildUi();
  // The window's style leaves line fields without frame or fill, so the name and the metric
  // fields could only be found by clicking around: they get the kit's outlined look.
  applyFieldFrames();
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, [this] { applyFieldFrames(); });
  resetToDefault();
  if (services_.listScripts) {
    try {
      saved_ = services_.listScripts();
      getLogger().debug(QStringLiteral("Initial scripts loaded: %1").arg(saved_.size()));
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error loading initial scripts: ") + QString::fromUtf8(e.what()));
      toast(false, l10n::uiText(l10n::ScriptText::scriptLoadFailed) + QString::fromUtf8(e.what()));
    }
    refreshSavedScripts(saved_);
  }
  if (services_.subscribe) {
    // Changes may come from another thread: they are handed to this one.
    std::weak_ptr<bool> alive = alive_;
    subscription_ = services_.subscribe([this, alive](const std::vector<CustomVadavuvScript>& scripts) {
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
  alive_.reset();
  if (subscription_ >= 0 && services_.unsubscribe) services_.unsubscribe(subscription_);
}

QString CustomScriptTextField::defaultScript(ScriptType type) {
  return QString::fromUtf8(type == ScriptType::date ? kDateDefault : kSessionDefault);
}

QString CustomScriptTextField::defaultFunctionName(ScriptType type) {
  return type == ScriptType::date ? QStringLiteral("calculate_daily_metric") : QStringLiteral("calculate_session_metric");
}

QStringList CustomScriptTextField::parseUsedMetrics(const QString& text, const std::vector<ui::VadavuvQuerableMetric>& results) {
  static const QRegularExpression pattern(QStringLiteral(R"re(\['([^']+)'\]|\["([^"]+)"\])re"));
  // A key that is assigned (`t["custom.x"] = v`, `{["custom.x"] = v}`) is what the script writes.
  static const QRegularExpression assigned(QStringLiteral(R"re(\s*=(?!=))re"));
  QStringList found;
  auto it = pattern.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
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

std::optional<QString> CustomScriptTextField::validateName(const QString& rawName, const QString& text) {
  const QString name = rawName.trimmed();
  if (name.isEmpty()) return l10n::uiText(l10n::ScriptText::scriptNameEmpty);
  if (!NameValidation::isUrlSafeName(name)) return l10n::uiText(l10n::CommonText::nameScriptNotUrlSafe);
  const QRegularExpression call(QStringLiteral("\\b") + QRegularExpression::escape(name) + QStringLiteral("\\s*\\("));
  if (!call.match(text).hasMatch())
    return l10n::uiText(l10n::ScriptText::scriptNameNotInCode).arg(name);
  return std::nullopt;
}

QWidget* CustomScriptTextField::codeField() const { return code_; }
bool CustomScriptTextField::isExecuting() const { return run_->isRunning(); }
std::optional<metrics::CustomScriptEvaluateResult> CustomScriptTextField::executionResult() const { return run_->result(); }
JsonTreeWidget* CustomScriptTextField::resultTree() const { return output_->resultTree(); }
QLabel* CustomScriptTextField::resultText() const { return output_->resultText(); }
QString CustomScriptTextField::scriptText() const { return code_->text(); }
void CustomScriptTextField::setScriptText(const QString& text) { code_->setText(text); }

void CustomScriptTextField::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  columns_->setDirection(event->size().width() >= 1000 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // The page scrolls rather than squeezing wrapped texts and fields below their height.
  const int wanted = layout()->hasHeightForWidth() ? layout()->heightForWidth(event->size().width()) : layout()->sizeHint().height();
  if (wanted > 0 && wanted != minimumHeight()) setMinimumHeight(wanted);
}

void CustomScriptTextField::toast(bool ok, const QString& message) {
  ui::components::showVadavuvSnackbar(this, ok ? l10n::uiText(l10n::CommonText::successTitle) : l10n::uiText(l10n::CommonText::errorTitle), message,
                                      ok ? ui::components::SnackbarType::success : ui::components::SnackbarType::error);
}

void CustomScriptTextField::onTextChanged() {
  parseVariables();
  if (selected_ && !loading_ && !saving_ && code_->text() != selected_->script) {
    selected_.reset();
    savedChoice_->setCurrentIndex(-1);
  }
  updateValidation();
}

void CustomScriptTextField::onNameChanged() {
  nameTouched_ = true;
  if (selected_ && !saving_ && name_->text() != selected_->name) {
    selected_.reset();
    savedChoice_->setCurrentIndex(-1);
  }
  renameNamedFunction();
  updateValidation();
}

void CustomScriptTextField::renameNamedFunction() {
  // The name must be the function's: renaming the script renames the function it names, so
  // the form never turns red while the user types a new name for the template.
  const QString name = name_->text().trimmed();
  if (name.isEmpty() || !NameValidation::isUrlSafeName(name) || name == namedFunction_) return;
  const QString text = code_->text();
  const QRegularExpression definition(QStringLiteral("\\bfunction\\s+(") + QRegularExpression::escape(namedFunction_) +
                                      QStringLiteral(")\\s*\\("));
  const QRegularExpressionMatch match = namedFunction_.isEmpty() ? QRegularExpressionMatch() : definition.match(text);
  namedFunction_ = name;
  if (!match.hasMatch()) return;
  // In place, as an edit of the user's: the caret, the scroll and the undo history stay.
  code_->replaceInPlace(static_cast<int>(match.capturedStart(1)), static_cast<int>(match.capturedEnd(1)), name);
}

void CustomScriptTextField::updateValidation() {
  nameError_ = validateName(name_->text(), code_->text());
  nameErrorLabel_->setText(nameError_.value_or(QString()));
  const bool showError = nameError_ && (nameTouched_ || !name_->text().trimmed().isEmpty());
  nameErrorLabel_->setVisible(showError);
  fixNote_->setVisible(showError);
  runButton_->setToolTip(nameError_.value_or(QString()));
  save_->setToolTip(nameError_.value_or(QString()));
  // While a run goes on, Run offers to stop it.
  runButton_->setText(run_->isRunning() ? l10n::uiText(l10n::ScriptText::scriptStop) : l10n::uiText(l10n::ScriptText::scriptRun));
  runButton_->setEnabled(run_->isRunning() ? !run_->isStopping() : !nameError_);
  save_->setEnabled(!nameError_ && !saving_);
  delete_->setEnabled(selected_.has_value());
}

void CustomScriptTextField::parseVariables() {
  const QStringList found = parseUsedMetrics(code_->text(), metrics_->results());
  if (QSet<QString>(found.begin(), found.end()) != QSet<QString>(used_.begin(), used_.end())) used_ = found;
  usedLabel_->setText(used_.isEmpty() ? QString() : l10n::uiText(l10n::ScriptText::scriptUsedMetrics) + used_.join(QStringLiteral(", ")));
  usedLabel_->setVisible(!used_.isEmpty());
}

void CustomScriptTextField::resetToDefault() {
  selected_.reset();
  savedChoice_->setCurrentIndex(-1);
  // A new script is named after its template's function, so the form starts valid.
  name_->setText(defaultFunctionName(type_));
  namedFunction_ = defaultFunctionName(type_);
  nameTouched_ = false;
  metrics_->setMetrics({}, {});
  run_->clear();
  loading_ = true;
  code_->setText(defaultScript(type_));
  loading_ = false;
  code_->clearErrorMarks();
  parseVariables();
  renderOutput();
  updateValidation();
}

void CustomScriptTextField::showFileProblem() {
  const auto problem = services_.fileProblem ? services_.fileProblem() : std::nullopt;
  QStringList lines;
  if (problem) {
    if (!problem->refusal.isEmpty()) lines << l10n::uiText(l10n::ScriptText::scriptsFileRefused).arg(problem->refusal);
    if (problem->skippedEntries > 0)
      lines << l10n::uiText(l10n::ScriptText::scriptsEntriesSkipped).arg(problem->skippedEntries).arg(problem->skippedReason);
    if (!problem->keptCopy.isEmpty()) lines << l10n::uiText(l10n::ScriptText::scriptsFileKeptAs).arg(problem->keptCopy);
  }
  fileNotice_->setText(lines.join(QLatin1Char('\n')));
  fileNotice_->setVisible(!lines.isEmpty());
}

void CustomScriptTextField::refreshSavedScripts(const std::vector<CustomVadavuvScript>& scripts) {
  showFileProblem();
  saved_ = scripts;
  savedChoice_->clear();
  for (const auto& s : saved_) savedChoice_->addItem(s.name);
  if (selected_) {
    const auto it = std::find_if(saved_.begin(), saved_.end(), [&](const auto& s) { return s.id == selected_->id; });
    if (it == saved_.end()) {
      resetToDefault();
      return;
    }
    selected_ = *it;
    savedChoice_->setCurrentIndex(static_cast<int>(it - saved_.begin()));
  } else {
    savedChoice_->setCurrentIndex(-1);
  }
  updateValidation();
}

void CustomScriptTextField::loadScript(int index) {
  if (index < 0 || index >= static_cast<int>(saved_.size())) return;
  const CustomVadavuvScript script = saved_[static_cast<std::size_t>(index)];
  loading_ = true;
  name_->setText(script.name);
  namedFunction_ = script.name;
  type_ = script.scriptType;
  typeChoice_->setCurrentIndex(type_ == ScriptType::date ? 1 : 0);
  selected_ = script;
  std::vector<ui::VadavuvQuerableMetric> results;
  for (auto r : script.resultMetrics) {
    if (r.variable.startsWith(metrics::kCustomPrefix)) r.variable = r.variable.mid(7);
    r.supportedIntegrations.clear();
    results.push_back(r);
  }
  metrics_->setMetrics(std::move(results), script.preCalculatedMetrics.value_or(QStringList{}));
  code_->setText(script.script);
  loading_ = false;
  parseVariables();
  renderOutput();
  updateValidation();
}

void CustomScriptTextField::changeType(int index) {
  if (index < 0) return;
  type_ = index == 1 ? ScriptType::date : ScriptType::session;
  code_->setText(defaultScript(type_));
  // The new template takes the name given so far; without one, the script is named after it.
  namedFunction_ = defaultFunctionName(type_);
  if (name_->text().trimmed().isEmpty()) name_->setText(namedFunction_);
  renameNamedFunction();
  updateValidation();
  output_->resetDates();
  renderOutput();
}

CustomVadavuvScript CustomScriptTextField::buildRecord(const QString& id) const {
  CustomVadavuvScript s;
  s.id = id;
  s.name = name_->text().trimmed();
  s.script = code_->text();
  s.scriptType = type_;
  s.usedMetrics = used_;
  s.resultMetrics = metrics_->results();
  s.resultQuerableVariables = resultKeysOf(metrics_->results());
  if (!metrics_->preCalculated().isEmpty()) s.preCalculatedMetrics = metrics_->preCalculated();
  return s;
}

void CustomScriptTextField::saveScript() {
  if (nameError_ || saving_ || !services_.save) return;
  saving_ = true;
  updateValidation();
  const QString id = selected_ ? selected_->id : Uuid().v4();
  try {
    const CustomVadavuvScript stored = services_.save(buildRecord(id));
    selected_ = stored;
    const auto it = std::find_if(saved_.begin(), saved_.end(), [&](const auto& s) { return s.id == stored.id; });
    if (it != saved_.end()) savedChoice_->setCurrentIndex(static_cast<int>(it - saved_.begin()));
    showFileProblem();
    toast(true, l10n::uiText(l10n::ScriptText::scriptSaved));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Could not save script: ") + QString::fromUtf8(e.what()));
    toast(false, l10n::uiText(l10n::ScriptText::scriptSaveFailed) + QString::fromUtf8(e.what()));
  }
  saving_ = false;
  updateValidation();
}

void CustomScriptTextField::deleteScript() {
  if (!selected_ || !services_.remove) return;
  try {
    services_.remove(selected_->id);
    resetToDefault();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Could not delete script: ") + QString::fromUtf8(e.what()));
    toast(false, l10n::uiText(l10n::ScriptText::scriptDeleteFailed) + QString::fromUtf8(e.what()));
  }
}

void CustomScriptTextField::formatCode() {
  try {
    code_->setText(formatLuaCode(code_->text()));
    toast(true, l10n::uiText(l10n::ScriptText::scriptFormatted));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error formatting code: ") + QString::fromUtf8(e.what()));
    toast(false, l10n::uiText(l10n::ScriptText::scriptFormatFailed) + QString::fromUtf8(e.what()));
  }
}

void CustomScriptTextField::executeScript() {
  if (run_->isRunning()) {
    run_->stop();
    updateValidation();
    return;
  }
  if (nameError_ || !services_.execute) return;
  run_->start(services_.execute, buildRecord(QString()), output_->testInputs(type_), used_);
  code_->clearErrorMarks();
  renderOutput();
  updateValidation();
}

void CustomScriptTextField::openHelp() {
  if (services_.openHelp) services_.openHelp(createCustomScriptHelpWidget(), l10n::uiText(l10n::ScriptText::scriptHelpTitle));
}

void CustomScriptTextField::renderOutput() {
  output_->render(type_, *run_);
  if (run_->isRunning() || !run_->result() || run_->result()->errors.isEmpty()) return;
  // The first error's line, if it names one in the script, gets a marker in the gutter.
  static const QRegularExpression line(QStringLiteral("script:(\\d+):"));
  if (const auto m = line.match(run_->result()->errors.first()); m.hasMatch()) code_->markErrorLine(m.captured(1).toInt() - 1);
}

}  // namespace vadavuv::custom_scripting
