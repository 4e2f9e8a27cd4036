/*
 * Lays out the title and action buttons of the script editor and passes each click on as a signal
 * of its own. It holds no state of the script or the run: the owner reacts to the signals and
 * calls setState whenever the name, the run, the saving or the selection changes. Until the first
 * such call the buttons are all enabled.
 */
#include "features/custom_scripting/screens/script_editor_actions.h"

#include "l10n/texts/common_texts.h"
#include "l10n/texts/script_texts.h"
#include "l10n/texts/settings_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace vadavuv::custom_scripting {

ScriptEditorActions::ScriptEditorActions(QWidget* parent) : QWidget(parent) {
  auto* hl = new QHBoxLayout(this);
  hl->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(l10n::uiText(l10n::SettingsText::settingsCustomScripts), this);
  QFont tf = title->font();
  tf.setBold(true);
  // A font sized in pixels reports -1 here and is left at its size; 10 pt becomes 13 pt.
  if (tf.pointSizeF() > 0) tf.setPointSizeF(tf.pointSizeF() * 1.3);
  title->setFont(tf);
  // On a phone's width the title wraps rather than push the actions past the edge.
  title->setWordWrap(true);
  title->setMinimumWidth(0);
  hl->addWidget(title, 1);
  run_ = new QPushButton(l10n::uiText(l10n::ScriptText::scriptRun), this);
  save_ = new QPushButton(l10n::uiText(l10n::CommonText::saveLabel), this);
  save_->setDefault(true);
  auto* help = new QPushButton(l10n::uiText(l10n::ScriptText::scriptHelp), this);
  // Adds the button to the row straight away, so Run, Save and Help must be added before the first
  // call to stand left of the glyphs.
  auto tool = [&](const QString& tip, const QString& glyph) {
    auto* b = new QToolButton(this);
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
  connect(run_, &QPushButton::clicked, this, &ScriptEditorActions::runPressed);
  connect(save_, &QPushButton::clicked, this, &ScriptEditorActions::savePressed);
  connect(help, &QPushButton::clicked, this, &ScriptEditorActions::helpPressed);
  connect(newScript, &QToolButton::clicked, this, &ScriptEditorActions::newPressed);
  connect(format, &QToolButton::clicked, this, &ScriptEditorActions::formatPressed);
  connect(delete_, &QToolButton::clicked, this, &ScriptEditorActions::deletePressed);
}

void ScriptEditorActions::setState(const std::optional<QString>& nameError, bool running, bool stopping, bool saving,
                                   bool canDelete) {
  // With no name error the empty text removes the tip left by an earlier one.
  run_->setToolTip(nameError.value_or(QString()));
  save_->setToolTip(nameError.value_or(QString()));
  // While a run goes on, Run offers to stop it.
  run_->setText(running ? l10n::uiText(l10n::ScriptText::scriptStop) : l10n::uiText(l10n::ScriptText::scriptRun));
  // During a run the button means Stop, so a bad name does not disable it; a stop already asked
  // for does. With a name error it is enabled while running is true and stopping false, and
  // disabled once running is false.
  run_->setEnabled(running ? !stopping : !nameError);
  save_->setEnabled(!nameError && !saving);
  delete_->setEnabled(canDelete);
}

}  // namespace vadavuv::custom_scripting

#include "moc_script_editor_actions.cpp"
