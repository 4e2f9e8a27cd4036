/*
 * Builds the widgets of the script editor and connects their signals to the editor's handlers; no
 * script is read, stored or run here. buildUi is the way in: it asks for the header and the
 * properties column, sets the column beside the output panel in titled frames, and adds the code
 * field last. Widgets that other methods need are kept in members, and the rest live on through
 * Qt's parent ownership. So buildUi has to run once, before a handler that touches those members,
 * since a widget can hold only one top layout.
 */
#include "features/custom_scripting/screens/custom_script_text_field.h"
#include "features/custom_scripting/screens/custom_script_field_parts.h"

#include "features/custom_scripting/screens/script_code_field.h"
#include "features/custom_scripting/screens/script_metrics_form.h"
#include "features/custom_scripting/screens/script_output_panel.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/script_texts.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

namespace vadavuv::custom_scripting {

// The style sheet is set on the editor itself and Qt passes it down, so line edits made later get
// the frame too. The colours are read from the theme at the time of the call, so a theme change
// needs another call. The plain surface colour is used when the theme has no valid container
// colour.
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

// The frame starts as a child of the editor, and adding content to its layout moves content under
// the frame, whatever parent it was made with. The caller still has to put the returned frame into
// a layout.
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
  // Plain text keeps characters such as < literal in whatever message is shown here.
  fileNotice_->setTextFormat(Qt::PlainText);
  fileNotice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileNotice_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  fileNotice_->hide();
  outer->addWidget(fileNotice_);
  QWidget* props = buildPropertiesColumn();
  output_ = new ScriptOutputPanel(services_.makeSessionPicker, services_.sessionMap, this);

  auto* body = new QWidget(this);
  // A QBoxLayout can change its direction while in use, so the two sections can be stacked or set
  // side by side without being rebuilt. Equal stretch factors share the width evenly between them.
  columns_ = new QBoxLayout(QBoxLayout::LeftToRight, body);
  columns_->setContentsMargins(0, 0, 0, 0);
  columns_->addWidget(titledSection(l10n::uiText(l10n::ScriptText::scriptPropertiesSection), props), 1);
  columns_->addWidget(titledSection(l10n::uiText(l10n::ScriptText::scriptOutputSection), output_), 1);
  outer->addWidget(body);
  // The code field comes last, so the header, the properties and the output panel already exist
  // when its first textChanged reaches onTextChanged.
  code_ = new ScriptCodeField(this);
  connect(code_, &QsciScintilla::textChanged, this, &CustomScriptTextField::onTextChanged);
  // This is the one item in the outer layout with a stretch factor, so spare height goes to the
  // code.
  outer->addWidget(titledSection(l10n::uiText(l10n::ScriptText::scriptEditorSection), code_), 1);
}

// Title and actions: Run, Save, Help, New Script, Format Code, Delete Script.
QWidget* CustomScriptTextField::buildHeader() {
  auto* header = new QWidget(this);
  auto* hl = new QHBoxLayout(header);
  hl->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(l10n::uiText(l10n::SettingsText::settingsCustomScripts), header);
  QFont tf = title->font();
  tf.setBold(true);
  // A font sized in pixels reports a point size of -1, which must not be scaled. A 10 pt font
  // becomes 13 pt.
  if (tf.pointSizeF() > 0) tf.setPointSizeF(tf.pointSizeF() * 1.3);
  title->setFont(tf);
  // On a phone's width the title wraps rather than push the actions past the edge.
  title->setWordWrap(true);
  title->setMinimumWidth(0);
  hl->addWidget(title, 1);
  runButton_ = new QPushButton(l10n::uiText(l10n::ScriptText::scriptRun), header);
  save_ = new QPushButton(l10n::uiText(l10n::CommonText::saveLabel), header);
  save_->setDefault(true);
  auto* help = new QPushButton(l10n::uiText(l10n::ScriptText::scriptHelp), header);
  // The helper adds its button to the row at once, so the order of the calls is the order on
  // screen. The glyph says nothing to a screen reader, hence the tip is the accessible name as
  // well.
  auto tool = [&](const QString& tip, const QString& glyph) {
    auto* b = new QToolButton(header);
    b->setText(glyph);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    hl->addWidget(b);
    return b;
  };
  // These three go in before the first call of tool, which keeps them to the left of the glyph
  // buttons.
  hl->addWidget(runButton_);
  hl->addWidget(save_);
  hl->addWidget(help);
  auto* newScript = tool(l10n::uiText(l10n::ScriptText::scriptNew), QStringLiteral("+"));
  auto* format = tool(l10n::uiText(l10n::ScriptText::scriptFormatCode), QStringLiteral("{}"));
  delete_ = tool(l10n::uiText(l10n::ScriptText::scriptDelete), QStringLiteral("✕"));
  delete_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  connect(runButton_, &QPushButton::clicked, this, &CustomScriptTextField::executeScript);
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
  // activated fires only for a choice made by the user, so filling the list or setting its index
  // from code does not load a script.
  connect(savedChoice_, qOverload<int>(&QComboBox::activated), this, &CustomScriptTextField::loadScript);
  name_ = new QLineEdit(props);
  name_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptName));
  name_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptName));
  pl->addWidget(name_);
  nameErrorLabel_ = script_field_parts::wrapped(QString(), props);
  nameErrorLabel_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  pl->addWidget(nameErrorLabel_);
  // textEdited stays silent on setText, so a name written by code is not taken for the user's
  // typing.
  connect(name_, &QLineEdit::textEdited, this, &CustomScriptTextField::onNameChanged);
  typeChoice_ = new QComboBox(props);
  typeChoice_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptType));
  // The index of the chosen entry is what changeType receives: 0 for session, 1 for date.
  // Reordering the entries changes what it is told.
  typeChoice_->addItem(l10n::uiText(l10n::ScriptText::scriptTypeSession));
  typeChoice_->addItem(l10n::uiText(l10n::ScriptText::scriptTypeDate));
  pl->addWidget(typeChoice_);
  connect(typeChoice_, qOverload<int>(&QComboBox::activated), this, &CustomScriptTextField::changeType);
  fixNote_ = new QLabel(l10n::uiText(l10n::ScriptText::scriptFixNameErrors), props);
  fixNote_->setTextFormat(Qt::PlainText);
  pl->addWidget(fixNote_);
  metrics_ = new ScriptMetricsForm(props);
  // A changed result variable can change which names in the text count as used metrics, so the
  // text is parsed again.
  connect(metrics_, &ScriptMetricsForm::resultsChanged, this, &CustomScriptTextField::parseVariables);
  pl->addWidget(metrics_);

  usedLabel_ = script_field_parts::wrapped(QString(), props);
  pl->addWidget(usedLabel_);
  pl->addWidget(script_field_parts::wrapped(l10n::uiText(l10n::ScriptText::scriptTimeLimitNote), props));
  pl->addStretch();
  return props;
}

}  // namespace vadavuv::custom_scripting
