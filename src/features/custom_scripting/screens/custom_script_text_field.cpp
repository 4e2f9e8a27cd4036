#include "features/custom_scripting/screens/custom_script_text_field.h"

#include "common_components/snackbar/app_snackbar.h"
#include "core/query_row.h"
#include "features/custom_scripting/editor/lua_formatter.h"
#include "features/custom_scripting/screens/custom_script_json_result_widget.h"
#include "features/custom_scripting/screens/custom_vadavuv_script_help_widget.h"
#include "features/metrics/custom_metrics/custom_metric.h"
#include "utils/date_time.h"
#include "utils/name_validation.h"
#include "utils/uuid.h"
#include "widget_spec/vadavuv_variable_string.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

// QScintilla's headers use the Qt keywords this build turns off.
#define slots Q_SLOTS
#define signals Q_SIGNALS
#include <Qsci/qscilexerlua.h>
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QFrame>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSet>
#include <QThreadPool>
#include <QToolButton>
#include <QScrollArea>
#include <QtConcurrent/QtConcurrentRun>

namespace vadavuv::custom_scripting {

namespace {

constexpr int kErrorMarker = 1;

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

QFont monospace() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

QLabel* wrapped(const QString& text, QWidget* parent = nullptr) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  return l;
}

void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();  // gone at once, though deleted later (a row's own button may be what was pressed)
      w->deleteLater();
    }
    delete item;
  }
}

// A session run hands back the session's own map, with the test run's two marks, the metrics
// the script reads and the script's values merged in: what the script returned is what else it
// added or changed.
Json scriptReturnedValue(const Json& result, const Json& inputs, const QStringList& read) {
  const auto session = inputs.find("selectedSession");
  if (session == inputs.end() || !session->is_object()) return result;
  auto own = [&](const Json& merged) {
    if (!merged.is_object()) return merged;
    Json out = Json::object();
    for (auto it = merged.begin(); it != merged.end(); ++it) {
      if (it.key() == "test_mode" || it.key() == "execution_time") continue;
      if (read.contains(QString::fromStdString(it.key()))) continue;
      const auto was = session->find(it.key());
      if (was == session->end() || *was != it.value()) out[it.key()] = it.value();
    }
    return out;
  };
  if (result.is_array() && result.size() == 1) return own(result.front());
  if (result.is_array()) {
    Json out = Json::array();
    for (const Json& element : result) out.push_back(own(element));
    return out;
  }
  return own(result);
}

// A few plain values read best as lines of "key: value"; anything larger gets the tree.
std::optional<QString> compactResultText(const Json& value) {
  constexpr std::size_t kMostLines = 12;
  const Json* map = &value;
  if (value.is_array() && value.size() == 1) map = &value.front();
  if (!map->is_object() || map->size() > kMostLines) return std::nullopt;
  if (map->empty()) return QStringLiteral("{}");
  QStringList lines;
  for (auto it = map->begin(); it != map->end(); ++it) {
    if (it->is_structured()) return std::nullopt;
    const QString text = it->is_string() ? QString::fromStdString(it->get<std::string>()) : core::valueText(*it);
    lines << QStringLiteral("%1: %2").arg(QString::fromStdString(it.key()), text);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

void CustomScriptTextField::applyFieldFrames() {
  const auto& scheme = ui::currentTheme().colorScheme;
  const QColor fill = scheme.surfaceContainer.isValid() ? scheme.surfaceContainer : scheme.surface;
  const QColor edge = scheme.outline;
  setStyleSheet(QStringLiteral("QLineEdit{border:1px solid rgba(%1,%2,%3,150);border-radius:6px;padding:4px 8px;"
                               "background:%4;color:%5;}QLineEdit:focus{border:1px solid %6;}")
                    .arg(edge.red())
                    .arg(edge.green())
                    .arg(edge.blue())
                    .arg(fill.name(), scheme.onSurface.name(), scheme.primary.name()));
}

CustomScriptTextField::CustomScriptTextField(CustomScriptEditorServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("customScriptTextField"));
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
      toast(false, QStringLiteral("Could not load saved scripts: ") + QString::fromUtf8(e.what()));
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

QStringList CustomScriptTextField::parseUsedMetrics(const QString& text, const std::vector<ui::VadavuvQuerableMetric>& results) {
  static const QRegularExpression pattern(QStringLiteral(R"re(\['([^']+)'\]|\["([^"]+)"\])re"));
  QStringList found;
  auto it = pattern.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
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
  if (name.isEmpty()) return QStringLiteral("Script name cannot be empty");
  if (const auto error = NameValidation::getUrlSafeNameValidationError(name, QStringLiteral("Script name"))) return error;
  const QRegularExpression call(QStringLiteral("\\b") + QRegularExpression::escape(name) + QStringLiteral("\\s*\\("));
  if (!call.match(text).hasMatch())
    return QStringLiteral("Script name \"%1\" must appear as a function name in the script content").arg(name);
  return std::nullopt;
}

QWidget* CustomScriptTextField::codeField() const { return code_; }
QString CustomScriptTextField::scriptText() const { return code_->text(); }
void CustomScriptTextField::setScriptText(const QString& text) { code_->setText(text); }

QWidget* CustomScriptTextField::titledSection(const QString& title, QWidget* content) {
  auto* box = new QFrame(this);
  box->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(box);
  auto* heading = new QLabel(title, box);
  QFont f = heading->font();
  f.setBold(true);
  heading->setFont(f);
  layout->addWidget(heading);
  layout->addWidget(content);
  return box;
}

void CustomScriptTextField::buildUi() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 12, 12, 12);

  // Header: title and actions.
  auto* header = new QWidget(this);
  auto* hl = new QHBoxLayout(header);
  hl->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(QStringLiteral("Custom Scripts"), header);
  QFont tf = title->font();
  tf.setBold(true);
  if (tf.pointSizeF() > 0) tf.setPointSizeF(tf.pointSizeF() * 1.3);
  title->setFont(tf);
  hl->addWidget(title, 1);
  run_ = new QPushButton(QStringLiteral("Run"), header);
  save_ = new QPushButton(QStringLiteral("Save"), header);
  save_->setDefault(true);
  auto* help = new QPushButton(QStringLiteral("Help"), header);
  auto tool = [&](const QString& tip, const QString& glyph) {
    auto* b = new QToolButton(header);
    b->setText(glyph);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    hl->addWidget(b);
    return b;
  };
  hl->addWidget(run_);
  hl->addWidget(save_);
  hl->addWidget(help);
  auto* newScript = tool(QStringLiteral("New Script"), QStringLiteral("+"));
  auto* format = tool(QStringLiteral("Format Code"), QStringLiteral("{}"));
  delete_ = tool(QStringLiteral("Delete Script"), QStringLiteral("✕"));
  delete_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  outer->addWidget(header);
  connect(run_, &QPushButton::clicked, this, &CustomScriptTextField::executeScript);
  connect(save_, &QPushButton::clicked, this, &CustomScriptTextField::saveScript);
  connect(help, &QPushButton::clicked, this, &CustomScriptTextField::openHelp);
  connect(newScript, &QToolButton::clicked, this, &CustomScriptTextField::resetToDefault);
  connect(format, &QToolButton::clicked, this, &CustomScriptTextField::formatCode);
  connect(delete_, &QToolButton::clicked, this, &CustomScriptTextField::deleteScript);

  // Script Properties.
  auto* props = new QWidget(this);
  auto* pl = new QVBoxLayout(props);
  pl->setContentsMargins(0, 0, 0, 0);
  savedChoice_ = new QComboBox(props);
  savedChoice_->setPlaceholderText(QStringLiteral("Load Saved Script"));
  savedChoice_->setAccessibleName(QStringLiteral("Load Saved Script"));
  pl->addWidget(savedChoice_);
  connect(savedChoice_, qOverload<int>(&QComboBox::activated), this, &CustomScriptTextField::loadScript);
  name_ = new QLineEdit(props);
  name_->setPlaceholderText(QStringLiteral("Script Name"));
  name_->setAccessibleName(QStringLiteral("Script Name"));
  pl->addWidget(name_);
  nameErrorLabel_ = wrapped(QString(), props);
  nameErrorLabel_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  pl->addWidget(nameErrorLabel_);
  connect(name_, &QLineEdit::textEdited, this, &CustomScriptTextField::onNameChanged);
  typeChoice_ = new QComboBox(props);
  typeChoice_->setAccessibleName(QStringLiteral("Script Type"));
  typeChoice_->addItem(QStringLiteral("session"));
  typeChoice_->addItem(QStringLiteral("date"));
  pl->addWidget(typeChoice_);
  connect(typeChoice_, qOverload<int>(&QComboBox::activated), this, &CustomScriptTextField::changeType);
  fixNote_ = new QLabel(QStringLiteral("Fix script name errors to run/save"), props);
  fixNote_->setTextFormat(Qt::PlainText);
  pl->addWidget(fixNote_);

  // Result queryable metrics.
  auto* resultsTitle = new QHBoxLayout();
  resultsTitle->addWidget(new QLabel(QStringLiteral("Result Queryable Metrics"), props), 1);
  auto* addVariable = new QToolButton(props);
  addVariable->setText(QStringLiteral("+"));
  addVariable->setToolTip(QStringLiteral("Add Variable"));
  addVariable->setAccessibleName(QStringLiteral("Add Variable"));
  resultsTitle->addWidget(addVariable);
  pl->addLayout(resultsTitle);
  variablesBox_ = new QFrame(props);
  auto* vf = new QVBoxLayout(variablesBox_);
  auto* nameRow = new QHBoxLayout();
  nameRow->addWidget(new QLabel(QStringLiteral("custom."), variablesBox_));
  variableName_ = new QLineEdit(variablesBox_);
  variableName_->setPlaceholderText(QStringLiteral("Variable Name"));
  variableName_->setAccessibleName(QStringLiteral("Variable Name"));
  nameRow->addWidget(variableName_, 1);
  variableDescription_ = new QLineEdit(variablesBox_);
  variableDescription_->setPlaceholderText(QStringLiteral("Description"));
  variableDescription_->setAccessibleName(QStringLiteral("Description"));
  nameRow->addWidget(variableDescription_, 2);
  vf->addLayout(nameRow);
  auto* checks = new QHBoxLayout();
  intraDay_ = new QCheckBox(QStringLiteral("Is Intra-Day"), variablesBox_);
  categorizable_ = new QCheckBox(QStringLiteral("Is Categorizable"), variablesBox_);
  checks->addWidget(intraDay_);
  checks->addWidget(categorizable_);
  checks->addStretch();
  auto* cancelVariable = new QPushButton(QStringLiteral("Cancel"), variablesBox_);
  auto* saveVariable = new QPushButton(QStringLiteral("Save Variable"), variablesBox_);
  checks->addWidget(cancelVariable);
  checks->addWidget(saveVariable);
  vf->addLayout(checks);
  variableError_ = new QLabel(variablesBox_);
  variableError_->setTextFormat(Qt::PlainText);
  variableError_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  vf->addWidget(variableError_);
  variablesBox_->hide();
  pl->addWidget(variablesBox_);
  variablesList_ = new QVBoxLayout();
  pl->addLayout(variablesList_);
  connect(addVariable, &QToolButton::clicked, this, [this] {
    variableName_->clear();
    variableDescription_->clear();
    intraDay_->setChecked(false);
    categorizable_->setChecked(false);
    variableError_->clear();
    variablesBox_->show();
  });
  connect(cancelVariable, &QPushButton::clicked, variablesBox_, &QWidget::hide);
  connect(saveVariable, &QPushButton::clicked, this, &CustomScriptTextField::saveVariable);

  // Pre-calculated metrics.
  pl->addWidget(new QLabel(QStringLiteral("Pre-calculated Metrics"), props));
  auto* preRow = new QHBoxLayout();
  preName_ = new QLineEdit(props);
  preName_->setPlaceholderText(QStringLiteral("e.g., training.distance or sleep.duration"));
  preName_->setAccessibleName(QStringLiteral("Metric Name"));
  preDays_ = new QLineEdit(QStringLiteral("1"), props);
  preDays_->setPlaceholderText(QStringLiteral("e.g., 1"));
  preDays_->setAccessibleName(QStringLiteral("Lookback Days"));
  auto* savePre = new QPushButton(QStringLiteral("Save Metric"), props);
  preRow->addWidget(preName_, 3);
  preRow->addWidget(preDays_, 1);
  preRow->addWidget(savePre);
  pl->addLayout(preRow);
  preError_ = new QLabel(props);
  preError_->setTextFormat(Qt::PlainText);
  preError_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  pl->addWidget(preError_);
  preList_ = new QVBoxLayout();
  pl->addLayout(preList_);
  connect(savePre, &QPushButton::clicked, this, &CustomScriptTextField::savePreCalculated);

  usedLabel_ = wrapped(QString(), props);
  pl->addWidget(usedLabel_);
  pl->addWidget(wrapped(QStringLiteral("Scripts are limited to 5 seconds execution time. Complex calculations may timeout."), props));
  pl->addStretch();

  // Preview / Output.
  auto* output = new QWidget(this);
  auto* ol = new QVBoxLayout(output);
  ol->setContentsMargins(0, 0, 0, 0);
  sessionBox_ = new QWidget(output);
  auto* sl = new QVBoxLayout(sessionBox_);
  sl->setContentsMargins(0, 0, 0, 0);
  sl->addWidget(new QLabel(QStringLiteral("Test Session Selection"), sessionBox_));
  sl->addWidget(wrapped(QStringLiteral("Search and select a training session to test your script against:"), sessionBox_));
  if (services_.makeSessionPicker) {
    sessionPicker_ = services_.makeSessionPicker(sessionBox_, [this](std::optional<QString> id) { testSessionId_ = id.value_or(QString()); });
    if (sessionPicker_) sl->addWidget(sessionPicker_);
  }
  ol->addWidget(sessionBox_);
  dateBox_ = new QWidget(output);
  auto* dl = new QVBoxLayout(dateBox_);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(new QLabel(QStringLiteral("Test Date Range Selection"), dateBox_));
  dl->addWidget(new QLabel(QStringLiteral("Configure the date range for testing:"), dateBox_));
  auto* dates = new QHBoxLayout();
  const QDate yesterday = QDate::currentDate().addDays(-1);
  startDate_ = new QDateEdit(yesterday.addDays(-30), dateBox_);
  endDate_ = new QDateEdit(yesterday, dateBox_);
  const std::pair<QDateEdit*, const char*> dateFields[] = {{startDate_, "Start Date"}, {endDate_, "End Date"}};
  for (const auto& [edit, label] : dateFields) {
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setMinimumDate(QDate(2020, 1, 1));
    edit->setMaximumDate(QDate::currentDate());
    edit->setAccessibleName(QString::fromUtf8(label));
    auto* col = new QVBoxLayout();
    col->addWidget(new QLabel(QString::fromUtf8(label), dateBox_));
    col->addWidget(edit);
    dates->addLayout(col);
  }
  dl->addLayout(dates);
  auto* note = wrapped(QStringLiteral("Note: Historical data from Start Date to End Date will be provided to the script."), dateBox_);
  QFont nf = note->font();
  nf.setItalic(true);
  note->setFont(nf);
  dl->addWidget(note);
  ol->addWidget(dateBox_);
  auto* outputRow = new QHBoxLayout();
  outputRow->addWidget(new QLabel(QStringLiteral("Output"), output), 1);
  outputBusy_ = new QLabel(QStringLiteral("Running…"), output);
  outputBusy_->setTextFormat(Qt::PlainText);
  outputRow->addWidget(outputBusy_);
  ol->addLayout(outputRow);
  errorsLabel_ = wrapped(QString(), output);
  errorsLabel_->setTextFormat(Qt::RichText);  // its errors are escaped
  errorsLabel_->setStyleSheet(QStringLiteral("background: #fdecea; color: #b71c1c; padding: 6px;"));
  errorsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ol->addWidget(errorsLabel_);
  logsLabel_ = new QLabel(output);
  logsLabel_->setFont(monospace());
  logsLabel_->setTextFormat(Qt::PlainText);
  logsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  logsLabel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  auto* logsBox = new QFrame(output);
  logsBox->setObjectName(QStringLiteral("scriptLogs"));
  logsBox->setFrameShape(QFrame::StyledPanel);
  auto* logsColumn = new QVBoxLayout(logsBox);
  logsColumn->setContentsMargins(8, 6, 8, 6);
  auto* logsTitle = new QLabel(QStringLiteral("🐞 <b>Script Logs:</b>"), logsBox);
  logsColumn->addWidget(logsTitle);
  // Long logs scroll inside their box, at most 200 px high.
  logsScroll_ = new QScrollArea(logsBox);
  logsScroll_->setWidgetResizable(true);
  logsScroll_->setFrameShape(QFrame::NoFrame);
  logsScroll_->setMaximumHeight(200);
  logsScroll_->setWidget(logsLabel_);
  logsColumn->addWidget(logsScroll_);
  ol->addWidget(logsBox);
  resultHolder_ = new QVBoxLayout();
  resultHolder_->setContentsMargins(0, 0, 0, 0);
  ol->addLayout(resultHolder_);
  resultText_ = wrapped(QString(), output);
  resultText_->setObjectName(QStringLiteral("scriptResultText"));
  resultText_->setFont(monospace());
  resultText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  resultText_->hide();
  ol->addWidget(resultText_);
  ol->addStretch();

  auto* body = new QWidget(this);
  columns_ = new QBoxLayout(QBoxLayout::LeftToRight, body);
  columns_->setContentsMargins(0, 0, 0, 0);
  columns_->addWidget(titledSection(QStringLiteral("Script Properties"), props), 1);
  columns_->addWidget(titledSection(QStringLiteral("Preview / Output"), output), 1);
  outer->addWidget(body);

  code_ = new QsciScintilla(this);
  code_->setObjectName(QStringLiteral("scriptCode"));
  code_->setAccessibleName(QStringLiteral("Script Code"));
  auto* lexer = new QsciLexerLua(code_);
  lexer->setDefaultFont(monospace());
  lexer->setFont(monospace());
  // The a11y themes: dark on a dark window, light otherwise.
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  const QColor paper = dark ? QColor(0x2b, 0x2b, 0x2b) : QColor(0xfe, 0xfe, 0xfe);
  const QColor text = dark ? QColor(0xf8, 0xf8, 0xf2) : QColor(0x54, 0x54, 0x54);
  lexer->setDefaultPaper(paper);
  lexer->setDefaultColor(text);
  lexer->setPaper(paper, -1);
  lexer->setColor(text, -1);
  const QColor comment = dark ? QColor(0xd4, 0xd0, 0xab) : QColor(0x69, 0x69, 0x69);
  const QColor keyword = dark ? QColor(0xdc, 0xc6, 0xe0) : QColor(0x72, 0x00, 0x72);
  const QColor string = dark ? QColor(0xab, 0xe3, 0x38) : QColor(0x00, 0x80, 0x00);
  const QColor number = dark ? QColor(0xf5, 0xab, 0x35) : QColor(0xaa, 0x5d, 0x00);
  for (int style : {QsciLexerLua::Comment, QsciLexerLua::LineComment}) lexer->setColor(comment, style);
  lexer->setColor(keyword, QsciLexerLua::Keyword);
  lexer->setColor(keyword, QsciLexerLua::BasicFunctions);
  for (int style : {QsciLexerLua::String, QsciLexerLua::Character, QsciLexerLua::LiteralString}) lexer->setColor(string, style);
  lexer->setColor(number, QsciLexerLua::Number);
  code_->setLexer(lexer);
  code_->setCaretForegroundColor(text);
  code_->setMarginsBackgroundColor(dark ? QColor(0x22, 0x22, 0x22) : QColor(0xf0, 0xf0, 0xf0));
  code_->setMarginsForegroundColor(dark ? QColor(0x99, 0x99, 0x99) : QColor(0x66, 0x66, 0x66));
  code_->setFoldMarginColors(paper, paper);
  code_->setUtf8(true);
  code_->setMarginType(0, QsciScintilla::NumberMargin);
  code_->setMarginWidth(0, QStringLiteral("00000"));
  code_->setMarginLineNumbers(0, true);
  code_->setFolding(QsciScintilla::BoxedTreeFoldStyle);
  code_->setAutoIndent(true);
  code_->setIndentationsUseTabs(false);
  code_->setIndentationWidth(2);
  code_->setBraceMatching(QsciScintilla::SloppyBraceMatch);
  code_->markerDefine(QsciScintilla::Circle, kErrorMarker);
  code_->setMarkerBackgroundColor(QColor(0xd3, 0x2f, 0x2f), kErrorMarker);
  code_->setMinimumHeight(420);
  connect(code_, &QsciScintilla::textChanged, this, &CustomScriptTextField::onTextChanged);
  outer->addWidget(titledSection(QStringLiteral("Script Editor"), code_), 1);
}

void CustomScriptTextField::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  columns_->setDirection(event->size().width() >= 1000 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // The page scrolls rather than squeezing wrapped texts and fields below their height.
  const int wanted = layout()->hasHeightForWidth() ? layout()->heightForWidth(event->size().width()) : layout()->sizeHint().height();
  if (wanted > 0 && wanted != minimumHeight()) setMinimumHeight(wanted);
}

void CustomScriptTextField::toast(bool ok, const QString& message) {
  ui::components::showVadavuvSnackbar(this, ok ? QStringLiteral("Success") : QStringLiteral("Error"), message,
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
  updateValidation();
}

void CustomScriptTextField::updateValidation() {
  nameError_ = validateName(name_->text(), code_->text());
  nameErrorLabel_->setText(nameError_.value_or(QString()));
  const bool showError = nameError_ && (nameTouched_ || !name_->text().trimmed().isEmpty());
  nameErrorLabel_->setVisible(showError);
  fixNote_->setVisible(showError);
  run_->setToolTip(nameError_.value_or(QString()));
  save_->setToolTip(nameError_.value_or(QString()));
  // While a run goes on, Run offers to stop it.
  run_->setText(executing_ ? QStringLiteral("Stop") : QStringLiteral("Run"));
  run_->setEnabled(executing_ ? !(stop_ && *stop_) : !nameError_);
  save_->setEnabled(!nameError_ && !saving_);
  delete_->setEnabled(selected_.has_value());
}

void CustomScriptTextField::parseVariables() {
  const QStringList found = parseUsedMetrics(code_->text(), results_);
  if (QSet<QString>(found.begin(), found.end()) != QSet<QString>(used_.begin(), used_.end())) used_ = found;
  usedLabel_->setText(used_.isEmpty() ? QString() : QStringLiteral("Used metrics: ") + used_.join(QStringLiteral(", ")));
  usedLabel_->setVisible(!used_.isEmpty());
}

void CustomScriptTextField::resetToDefault() {
  selected_.reset();
  savedChoice_->setCurrentIndex(-1);
  name_->clear();
  nameTouched_ = false;
  results_.clear();
  preCalculated_.clear();
  variablesBox_->hide();
  result_.reset();
  executionError_.reset();
  loading_ = true;
  code_->setText(defaultScript(type_));
  loading_ = false;
  code_->markerDeleteAll(kErrorMarker);
  parseVariables();
  renderVariables();
  renderOutput();
  updateValidation();
}

void CustomScriptTextField::refreshSavedScripts(const std::vector<CustomVadavuvScript>& scripts) {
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
  type_ = script.scriptType;
  typeChoice_->setCurrentIndex(type_ == ScriptType::date ? 1 : 0);
  selected_ = script;
  results_.clear();
  for (auto r : script.resultMetrics) {
    if (r.variable.startsWith(metrics::kCustomPrefix)) r.variable = r.variable.mid(7);
    r.supportedIntegrations.clear();
    results_.push_back(r);
  }
  preCalculated_ = script.preCalculatedMetrics.value_or(QStringList{});
  variablesBox_->hide();
  code_->setText(script.script);
  loading_ = false;
  parseVariables();
  renderVariables();
  renderOutput();
  updateValidation();
}

void CustomScriptTextField::changeType(int index) {
  if (index < 0) return;
  type_ = index == 1 ? ScriptType::date : ScriptType::session;
  code_->setText(defaultScript(type_));
  const QDate yesterday = QDate::currentDate().addDays(-1);
  endDate_->setDate(yesterday);
  startDate_->setDate(yesterday.addDays(-30));
  renderOutput();
}

CustomVadavuvScript CustomScriptTextField::buildRecord(const QString& id) const {
  CustomVadavuvScript s;
  s.id = id;
  s.name = name_->text().trimmed();
  s.script = code_->text();
  s.scriptType = type_;
  s.usedMetrics = used_;
  s.resultMetrics = results_;
  s.resultQuerableVariables = resultKeysOf(results_);
  if (!preCalculated_.isEmpty()) s.preCalculatedMetrics = preCalculated_;
  return s;
}

Json CustomScriptTextField::testInputs() const {
  Json inputs = Json::object();
  if (type_ == ScriptType::session) {
    if (!testSessionId_.isEmpty() && services_.sessionMap) {
      if (auto map = services_.sessionMap(testSessionId_)) inputs["selectedSession"] = *map;
    }
  } else {
    inputs["startDate"] = core::dateTimeValue(DateTime::fromQDateTime(startDate_->date().startOfDay()));
    inputs["endDate"] = core::dateTimeValue(DateTime::fromQDateTime(endDate_->date().startOfDay()));
  }
  return inputs;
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
    toast(true, QStringLiteral("Script saved successfully"));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Could not save script: ") + QString::fromUtf8(e.what()));
    toast(false, QStringLiteral("Could not save script: ") + QString::fromUtf8(e.what()));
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
    toast(false, QStringLiteral("Could not delete script: ") + QString::fromUtf8(e.what()));
  }
}

void CustomScriptTextField::formatCode() {
  try {
    code_->setText(formatLuaCode(code_->text()));
    toast(true, QStringLiteral("Code formatted successfully"));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error formatting code: ") + QString::fromUtf8(e.what()));
    toast(false, QStringLiteral("Failed to format code: ") + QString::fromUtf8(e.what()));
  }
}

void CustomScriptTextField::executeScript() {
  if (executing_) {
    if (stop_) *stop_ = true;
    updateValidation();
    return;
  }
  if (nameError_ || !services_.execute) return;
  executing_ = true;
  stop_ = std::make_shared<std::atomic<bool>>(false);
  result_.reset();
  executionError_.reset();
  code_->markerDeleteAll(kErrorMarker);
  renderOutput();
  updateValidation();
  const CustomVadavuvScript record = buildRecord(QString());
  const Json inputs = testInputs();
  runInputs_ = inputs;
  runReads_ = used_;
  auto execute = services_.execute;
  auto* watcher = new QFutureWatcher<metrics::CustomScriptEvaluateResult>(this);
  connect(watcher, &QFutureWatcher<metrics::CustomScriptEvaluateResult>::finished, this, [this, watcher] {
    try {
      result_ = watcher->result();
      getLogger().debug(QStringLiteral("Script result logs: ") + result_->logs.join(QStringLiteral(", ")));
    } catch (const std::exception& e) {
      executionError_ = QString::fromUtf8(e.what());
    }
    executing_ = false;
    stop_.reset();
    watcher->deleteLater();
    renderOutput();
    updateValidation();
  });
  // The run goes to the worker pool: an endless script never holds up the window.
  watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                       [execute, record, inputs, stop = stop_] { return execute(record, inputs, stop.get()); }));
}

void CustomScriptTextField::openHelp() {
  if (services_.openHelp) services_.openHelp(createCustomScriptHelpWidget(), QStringLiteral("Vadavuv Scripting Help"));
}

void CustomScriptTextField::saveVariable() {
  QString name = variableName_->text().trimmed();
  const QString description = variableDescription_->text().trimmed();
  if (name.isEmpty()) {
    variableError_->setText(QStringLiteral("Variable name cannot be empty"));
    return;
  }
  if (description.isEmpty()) {
    variableError_->setText(QStringLiteral("Variable description cannot be empty"));
    return;
  }
  if (name.startsWith(metrics::kCustomPrefix)) name = name.mid(7);
  if (std::any_of(results_.begin(), results_.end(), [&](const auto& r) { return r.variable == name; })) {
    variableError_->setText(QStringLiteral("Variable with this name already exists"));
    return;
  }
  ui::VadavuvQuerableMetric v;
  v.variable = name;
  v.description = description;
  v.isIntraDay = intraDay_->isChecked();
  v.kind = categorizable_->isChecked() ? ui::MetricKind::dimension : ui::MetricKind::measure;
  results_.push_back(v);
  variablesBox_->hide();
  variableError_->clear();
  parseVariables();
  renderVariables();
}

void CustomScriptTextField::savePreCalculated() {
  const QString name = preName_->text().trimmed();
  bool ok = false;
  const int days = preDays_->text().trimmed().toInt(&ok);
  if (!ok || days < 1) {
    preError_->setText(QStringLiteral("Lookback days must be a positive number"));
    return;
  }
  const QString entry = QStringLiteral("%1.lookback(%2)").arg(name).arg(days);
  try {
    (void)ui::VadavuvVariableString::fromString(entry);
  } catch (const std::exception& e) {
    preError_->setText(QString::fromUtf8(e.what()));
    return;
  }
  if (!preCalculated_.contains(entry)) preCalculated_ << entry;
  preError_->clear();
  preName_->clear();
  renderVariables();
}

void CustomScriptTextField::renderVariables() {
  clearLayout(variablesList_);
  if (results_.empty()) {
    variablesList_->addWidget(wrapped(QStringLiteral(
        "No result variables defined. Click + to add variables that this script will output. You can then use the metrics "
        "as custom metrics like \"custom.my_metric\".")));
  }
  for (std::size_t i = 0; i < results_.size(); ++i) {
    auto* row = new QWidget();
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(wrapped(QStringLiteral("custom.%1 — %2").arg(results_[i].variable, results_[i].description), row), 1);
    auto* remove = new QToolButton(row);
    remove->setText(QStringLiteral("✕"));
    remove->setToolTip(QStringLiteral("Remove Variable"));
    const QString variable = results_[i].variable;
    connect(remove, &QToolButton::clicked, this, [this, variable] {
      results_.erase(std::remove_if(results_.begin(), results_.end(), [&](const auto& r) { return r.variable == variable; }),
                     results_.end());
      parseVariables();
      renderVariables();
    });
    l->addWidget(remove);
    variablesList_->addWidget(row);
  }
  clearLayout(preList_);
  if (preCalculated_.isEmpty()) {
    preList_->addWidget(wrapped(QStringLiteral(
        "No pre-calculated metrics defined. Add metrics with optional lookback days. The metrics will be available in your "
        "script as a List where each item contains the metric data for different time periods.")));
  }
  for (const QString& entry : preCalculated_) {
    auto* row = new QWidget();
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(entry, row), 1);
    auto* remove = new QToolButton(row);
    remove->setText(QStringLiteral("✕"));
    remove->setToolTip(QStringLiteral("Remove Metric"));
    connect(remove, &QToolButton::clicked, this, [this, entry] {
      preCalculated_.removeAll(entry);
      renderVariables();
    });
    l->addWidget(remove);
    preList_->addWidget(row);
  }
}

void CustomScriptTextField::renderOutput() {
  sessionBox_->setVisible(type_ == ScriptType::session);
  dateBox_->setVisible(type_ == ScriptType::date);
  outputBusy_->setVisible(executing_);
  errorsLabel_->hide();
  logsScroll_->parentWidget()->hide();
  resultText_->hide();
  // A tree stays while its result does, so what the user opened stays open across redraws; a
  // new run starts with every node collapsed.
  const Json shown = result_ ? scriptReturnedValue(result_->originalResult, runInputs_, runReads_) : Json();
  const bool sameResult = resultTree_ && result_ && !executing_ && resultTree_->data() == shown;
  if (resultTree_ && !sameResult) {
    resultTree_->hide();
    resultTree_->deleteLater();
    resultTree_ = nullptr;
  }
  if (executing_) return;
  if (result_) {
    if (!result_->errors.isEmpty()) {
      errorsLabel_->setText(QStringLiteral("<b>Script Errors:</b><br>") + result_->errors.join(QStringLiteral("<br>")).toHtmlEscaped());
      errorsLabel_->show();
      // The first error's line, if it names one in the script, gets a marker in the gutter.
      static const QRegularExpression line(QStringLiteral("script:(\\d+):"));
      if (const auto m = line.match(result_->errors.first()); m.hasMatch())
        code_->markerAdd(m.captured(1).toInt() - 1, kErrorMarker);
    }
    if (!result_->logs.isEmpty()) {
      logsLabel_->setText(result_->logs.join(QLatin1Char('\n')));
      logsScroll_->parentWidget()->show();
    }
    const Json& value = shown;
    if (const auto line = compactResultText(value)) {
      resultText_->setText(*line);
      resultText_->show();
    } else if (value.is_object() || value.is_array()) {
      if (!resultTree_) {
        resultTree_ = new JsonTreeWidget(value, QStringLiteral("Script Result"), resultText_->parentWidget());
        resultHolder_->addWidget(resultTree_);
        resultTree_->show();
      }
    } else {
      resultText_->setText(value.is_string() ? QString::fromStdString(value.get<std::string>()) : core::valueText(value));
      resultText_->show();
    }
  }
  if (executionError_) {
    errorsLabel_->setText(QStringLiteral("Error: ") + executionError_->toHtmlEscaped());
    errorsLabel_->show();
  }
}

QString customScriptHelpMarkdown() {
  return QStringLiteral(R"(# Vadavuv Scripting Help

Vadavuv scripts allow you to perform custom calculations and data transformations. Scripts are written in Lua 5.4 and operate on maps of data (Lua tables keyed by text).

## Script Structure

A script is a function that takes the data of one context (a training session, or the days of a date range). The function name must match the "Script Name" defined in the editor.

- **Session Scripts** get one training session as a map and the pre-calculated metrics: `function mySessionScript(session, preCalculatedMetrics)`.
- **Date Scripts** get the list of day maps of the range, earliest first: `function myDateScript(historicalData, preCalculatedMetrics)`.

```lua
function mySessionScript(session, preCalculatedMetrics)
  local distance = session["polar.training.distance"]
  if type(distance) ~= "number" then return {} end
  return {["custom.my_custom_distance"] = distance * 1.1}
end
```

## Available Data

The maps hold metrics whose keys depend on the data source, such as `session['polar.training.distance']`, `day['garmin.activity.steps']` or `day['oura.sleep.hr_average']`. A missing value is `nil`; inside a list it is `null`. Date-times offer `t:iso()` and `t:ms()`.

Helpers: `logger:log(value)`, `logger:logAll(list)`, `logger:logWithLabel(label, value)`, `copyMap(map)`, plain `string.find`, `string.split(text, separator)` and `string.replace(text, from, to)`. Files, the network, `load` and pattern matching are not available.

## Return Values

Return a map: the input with fields added (`copyMap(session)`) or a new map. A date script may return one map or a list of day maps, each with its `date`.

## Example Scripts

### Example 1: Custom rTSS (Heart Rate Training Stress Score)

```lua
function hr_tss(session)
  local duration = session["garmin.training.duration"]
  local average = session["garmin.training.hr_average"]
  if type(duration) ~= "number" or type(average) ~= "number" then return {} end
  local threshold = 155.0
  local maximum = 190.0
  local factor = average / threshold
  if factor <= 0.82 then factor = factor * 0.64
  elseif factor <= 0.89 then factor = factor * 0.76
  elseif factor <= 0.94 then factor = factor * 0.84
  else factor = factor * 0.92 end
  local hours = duration / 3600
  local score = hours * factor ^ 2 * 100
  logger:logWithLabel("share of maximum", average / maximum)
  return {["custom.hr_tss"] = score}
end
```

### Example 2: 42-day fitness (EWMA) over days

```lua
function fitness(historicalData)
  local results = {}
  local running = 50.0
  local alpha = 2.0 / 43.0
  for _, day in ipairs(historicalData) do
    running = alpha * (day["custom.hr_tss"] or 0.0) + (1.0 - alpha) * running
    results[#results + 1] = {date = day.date, ["custom.fitness"] = running}
  end
  return results
end
```

**Important Notes:**

- **Function Name**: must match the "Script Name".
- **Error Handling**: check for missing values and their types before using them.
- **Performance**: scripts run for each data point and stop after 5 seconds; keep them efficient.
- **Data Keys**: the keys depend on the connected integrations and the data processed.
)");
}

QWidget* createCustomScriptHelpWidget() { return new CustomVadavuvScriptHelpWidget(); }

}  // namespace vadavuv::custom_scripting
