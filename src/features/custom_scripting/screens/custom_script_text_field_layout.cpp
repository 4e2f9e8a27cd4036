#include "features/custom_scripting/screens/custom_script_text_field.h"
#include "features/custom_scripting/screens/custom_script_field_parts.h"

#include "common_components/snackbar/app_snackbar.h"
#include "core/query_row.h"
#include "features/custom_scripting/editor/lua_formatter.h"
#include "features/custom_scripting/screens/custom_script_json_result_widget.h"
#include "features/custom_scripting/screens/custom_vadavuv_script_help_widget.h"
#include "features/metrics/custom_metrics/custom_metric.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/script_texts.h"
#include "l10n/texts/settings_texts.h"
#include "utils/date_time.h"
#include "utils/name_validation.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "widget_spec/vadavuv_variable_string.h"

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

// The editor in the order its parts are made: the header, the script's properties, the preview,
// the two columns that hold them and the code field (the order the keyboard follows).
void CustomScriptTextField::buildUi() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 12, 12, 12);
  outer->addWidget(buildHeader());
  fileNotice_ = new QLabel(this);
  fileNotice_->setObjectName(QStringLiteral("scriptsFileNotice"));
  fileNotice_->setWordWrap(true);
  fileNotice_->setTextFormat(Qt::PlainText);
  fileNotice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileNotice_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  fileNotice_->hide();
  outer->addWidget(fileNotice_);
  QWidget* props = buildPropertiesColumn();
  QWidget* output = buildOutputColumn();

  auto* body = new QWidget(this);
  columns_ = new QBoxLayout(QBoxLayout::LeftToRight, body);
  columns_->setContentsMargins(0, 0, 0, 0);
  columns_->addWidget(titledSection(l10n::uiText(l10n::ScriptText::scriptPropertiesSection), props), 1);
  columns_->addWidget(titledSection(l10n::uiText(l10n::ScriptText::scriptOutputSection), output), 1);
  outer->addWidget(body);
  outer->addWidget(titledSection(l10n::uiText(l10n::ScriptText::scriptEditorSection), buildCodeEditor()), 1);
}

// Title and actions: Run, Save, Help, New Script, Format Code, Delete Script.
QWidget* CustomScriptTextField::buildHeader() {
  auto* header = new QWidget(this);
  auto* hl = new QHBoxLayout(header);
  hl->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(l10n::uiText(l10n::SettingsText::settingsCustomScripts), header);
  QFont tf = title->font();
  tf.setBold(true);
  if (tf.pointSizeF() > 0) tf.setPointSizeF(tf.pointSizeF() * 1.3);
  title->setFont(tf);
  // On a phone's width the title wraps rather than push the actions past the edge.
  title->setWordWrap(true);
  title->setMinimumWidth(0);
  hl->addWidget(title, 1);
  run_ = new QPushButton(l10n::uiText(l10n::ScriptText::scriptRun), header);
  save_ = new QPushButton(l10n::uiText(l10n::CommonText::saveLabel), header);
  save_->setDefault(true);
  auto* help = new QPushButton(l10n::uiText(l10n::ScriptText::scriptHelp), header);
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
  auto* newScript = tool(l10n::uiText(l10n::ScriptText::scriptNew), QStringLiteral("+"));
  auto* format = tool(l10n::uiText(l10n::ScriptText::scriptFormatCode), QStringLiteral("{}"));
  delete_ = tool(l10n::uiText(l10n::ScriptText::scriptDelete), QStringLiteral("✕"));
  delete_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  connect(run_, &QPushButton::clicked, this, &CustomScriptTextField::executeScript);
  connect(save_, &QPushButton::clicked, this, &CustomScriptTextField::saveScript);
  connect(help, &QPushButton::clicked, this, &CustomScriptTextField::openHelp);
  connect(newScript, &QToolButton::clicked, this, &CustomScriptTextField::resetToDefault);
  connect(format, &QToolButton::clicked, this, &CustomScriptTextField::formatCode);
  connect(delete_, &QToolButton::clicked, this, &CustomScriptTextField::deleteScript);
  return header;
}

// The saved scripts, name, type, result metrics and pre-calculated metrics.
QWidget* CustomScriptTextField::buildPropertiesColumn() {
  auto* props = new QWidget(this);
  auto* pl = new QVBoxLayout(props);
  pl->setContentsMargins(0, 0, 0, 0);
  savedChoice_ = new QComboBox(props);
  savedChoice_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptLoadSaved));
  savedChoice_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptLoadSaved));
  pl->addWidget(savedChoice_);
  connect(savedChoice_, qOverload<int>(&QComboBox::activated), this, &CustomScriptTextField::loadScript);
  name_ = new QLineEdit(props);
  name_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptName));
  name_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptName));
  pl->addWidget(name_);
  nameErrorLabel_ = script_field_parts::wrapped(QString(), props);
  nameErrorLabel_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  pl->addWidget(nameErrorLabel_);
  connect(name_, &QLineEdit::textEdited, this, &CustomScriptTextField::onNameChanged);
  typeChoice_ = new QComboBox(props);
  typeChoice_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptType));
  typeChoice_->addItem(l10n::uiText(l10n::ScriptText::scriptTypeSession));
  typeChoice_->addItem(l10n::uiText(l10n::ScriptText::scriptTypeDate));
  pl->addWidget(typeChoice_);
  connect(typeChoice_, qOverload<int>(&QComboBox::activated), this, &CustomScriptTextField::changeType);
  fixNote_ = new QLabel(l10n::uiText(l10n::ScriptText::scriptFixNameErrors), props);
  fixNote_->setTextFormat(Qt::PlainText);
  pl->addWidget(fixNote_);
  addResultMetricsForm(props, pl);
  addPreCalculatedMetricsForm(props, pl);

  usedLabel_ = script_field_parts::wrapped(QString(), props);
  pl->addWidget(usedLabel_);
  pl->addWidget(script_field_parts::wrapped(l10n::uiText(l10n::ScriptText::scriptTimeLimitNote), props));
  pl->addStretch();
  return props;
}

void CustomScriptTextField::addResultMetricsForm(QWidget* props, QVBoxLayout* pl) {
  auto* resultsTitle = new QHBoxLayout();
  resultsTitle->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptResultMetrics), props), 1);
  auto* addVariable = new QToolButton(props);
  addVariable->setText(QStringLiteral("+"));
  addVariable->setToolTip(l10n::uiText(l10n::ScriptText::scriptAddVariable));
  addVariable->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptAddVariable));
  resultsTitle->addWidget(addVariable);
  pl->addLayout(resultsTitle);
  variablesBox_ = new QFrame(props);
  auto* vf = new QVBoxLayout(variablesBox_);
  auto* nameRow = new QHBoxLayout();
  nameRow->addWidget(new QLabel(QStringLiteral("custom."), variablesBox_));
  variableName_ = new QLineEdit(variablesBox_);
  variableName_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptVariableName));
  variableName_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptVariableName));
  nameRow->addWidget(variableName_, 1);
  variableDescription_ = new QLineEdit(variablesBox_);
  variableDescription_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptVariableDescription));
  variableDescription_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptVariableDescription));
  nameRow->addWidget(variableDescription_, 2);
  vf->addLayout(nameRow);
  auto* checks = new QHBoxLayout();
  intraDay_ = new QCheckBox(l10n::uiText(l10n::ScriptText::scriptIsIntraDay), variablesBox_);
  categorizable_ = new QCheckBox(l10n::uiText(l10n::ScriptText::scriptIsCategorizable), variablesBox_);
  checks->addWidget(intraDay_);
  checks->addWidget(categorizable_);
  checks->addStretch();
  auto* cancelVariable = new QPushButton(l10n::uiText(l10n::CommonText::cancelLabel), variablesBox_);
  auto* saveVariable = new QPushButton(l10n::uiText(l10n::ScriptText::scriptSaveVariable), variablesBox_);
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
}

void CustomScriptTextField::addPreCalculatedMetricsForm(QWidget* props, QVBoxLayout* pl) {
  pl->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptPreCalculatedMetrics), props));
  auto* preRow = new QHBoxLayout();
  preName_ = new QLineEdit(props);
  preName_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptMetricNameHint));
  preName_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptMetricName));
  preDays_ = new QLineEdit(QStringLiteral("1"), props);
  preDays_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptLookbackDaysHint));
  preDays_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptLookbackDays));
  auto* savePre = new QPushButton(l10n::uiText(l10n::ScriptText::scriptSaveMetric), props);
  // The name field gives up width first, so the button's text stays whole.
  preName_->setMinimumWidth(60);
  savePre->setMinimumWidth(savePre->sizeHint().width());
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
}

// The test input (a session, or a date range), the output with its errors and logs, the result.
QWidget* CustomScriptTextField::buildOutputColumn() {
  auto* output = new QWidget(this);
  auto* ol = new QVBoxLayout(output);
  ol->setContentsMargins(0, 0, 0, 0);
  addTestInputs(output, ol);
  addOutputViews(output, ol);
  return output;
}

void CustomScriptTextField::addTestInputs(QWidget* output, QVBoxLayout* ol) {
  sessionBox_ = new QWidget(output);
  auto* sl = new QVBoxLayout(sessionBox_);
  sl->setContentsMargins(0, 0, 0, 0);
  sl->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptTestSession), sessionBox_));
  sl->addWidget(script_field_parts::wrapped(l10n::uiText(l10n::ScriptText::scriptTestSessionHint), sessionBox_));
  if (services_.makeSessionPicker) {
    sessionPicker_ = services_.makeSessionPicker(sessionBox_, [this](std::optional<QString> id) { testSessionId_ = id.value_or(QString()); });
    if (sessionPicker_) sl->addWidget(sessionPicker_);
  }
  ol->addWidget(sessionBox_);
  dateBox_ = new QWidget(output);
  auto* dl = new QVBoxLayout(dateBox_);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptTestDateRange), dateBox_));
  dl->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptTestDateRangeHint), dateBox_));
  auto* dates = new QHBoxLayout();
  const QDate yesterday = QDate::currentDate().addDays(-1);
  startDate_ = new QDateEdit(yesterday.addDays(-30), dateBox_);
  endDate_ = new QDateEdit(yesterday, dateBox_);
  const std::pair<QDateEdit*, QString> dateFields[] = {{startDate_, l10n::uiText(l10n::ScriptText::scriptStartDate)}, {endDate_, l10n::uiText(l10n::ScriptText::scriptEndDate)}};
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
  ol->addWidget(dateBox_);
}

void CustomScriptTextField::addOutputViews(QWidget* output, QVBoxLayout* ol) {
  auto* outputRow = new QHBoxLayout();
  outputRow->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptOutput), output), 1);
  outputBusy_ = new QLabel(l10n::uiText(l10n::ScriptText::scriptRunning), output);
  outputBusy_->setTextFormat(Qt::PlainText);
  outputRow->addWidget(outputBusy_);
  ol->addLayout(outputRow);
  errorsLabel_ = script_field_parts::wrapped(QString(), output);
  errorsLabel_->setTextFormat(Qt::RichText);  // its errors are escaped
  errorsLabel_->setStyleSheet(QStringLiteral("background: #fdecea; color: #b71c1c; padding: 6px;"));
  errorsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ol->addWidget(errorsLabel_);
  logsLabel_ = new QLabel(output);
  logsLabel_->setFont(script_field_parts::monospace());
  logsLabel_->setTextFormat(Qt::PlainText);
  logsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  logsLabel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  auto* logsBox = new QFrame(output);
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
  logsScroll_->setWidget(logsLabel_);
  logsColumn->addWidget(logsScroll_);
  ol->addWidget(logsBox);
  resultHolder_ = new QVBoxLayout();
  resultHolder_->setContentsMargins(0, 0, 0, 0);
  ol->addLayout(resultHolder_);
  resultText_ = script_field_parts::wrapped(QString(), output);
  resultText_->setObjectName(QStringLiteral("scriptResultText"));
  resultText_->setFont(script_field_parts::monospace());
  resultText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  resultText_->hide();
  ol->addWidget(resultText_);
  ol->addStretch();
}

// The Lua code field: line numbers, folding, error markers and the theme's colours.
QsciScintilla* CustomScriptTextField::buildCodeEditor() {
  code_ = new QsciScintilla(this);
  code_->setObjectName(QStringLiteral("scriptCode"));
  code_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptCode));
  auto* lexer = new QsciLexerLua(code_);
  lexer->setDefaultFont(script_field_parts::monospace());
  lexer->setFont(script_field_parts::monospace());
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
  code_->markerDefine(QsciScintilla::Circle, script_field_parts::kErrorMarker);
  code_->setMarkerBackgroundColor(QColor(0xd3, 0x2f, 0x2f), script_field_parts::kErrorMarker);
  code_->setMinimumHeight(420);
  connect(code_, &QsciScintilla::textChanged, this, &CustomScriptTextField::onTextChanged);
  return code_;
}

}  // namespace vadavuv::custom_scripting
