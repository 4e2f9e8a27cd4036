/*
 * Draws the settings form for the local HTTP API over a shared controller and keeps no setting
 * values of its own. Text typed into a field goes straight to the controller, whose changed signal
 * runs refresh(), which writes the controller's values, problems and state text back into the
 * widgets. The refreshing_ flag cuts the loop between those two directions. Save only calls the
 * controller's save(). The constructor builds every widget first, then connects them, then fills
 * them with a first refresh().
 */
#include "features/settings_pages/local_http_api_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "features/settings_pages/advanced_settings_controller.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/fonts.h"

namespace vadavuv::settings {
namespace {

// The one label text serves both as the visible label and as the accessible name, so a screen
// reader announces what is shown. The returned field belongs to `parent`.
ui::VadavuvTextField* field(const QString& name, const QString& label, bool obscure, QWidget* parent) {
  ui::TextFieldOptions options;
  options.label = label;
  options.obscure = obscure;
  auto* edit = new ui::VadavuvTextField(options, parent);
  edit->setObjectName(name);
  edit->setAccessibleName(label);
  return edit;
}

// Only a value that differs is put back, so the cursor of the field being typed in stays.
void setTextKeepingCursor(ui::VadavuvTextField* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

}  // namespace

// `controller` must not be null: the constructor already connects to it and reads it through
// refresh().
LocalHttpApiForm::LocalHttpApiForm(std::shared_ptr<AdvancedSettingsController> controller,
                                   std::function<void()> openRequestLog, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
  setObjectName(QStringLiteral("localHttpApiForm"));
  auto* column = new QVBoxLayout(this);
  auto* title = new QLabel(l10n::uiText(l10n::SettingsText::httpApiTitle), this);
  QFont heading = ui::scaledFont(title->font(), 1.2);
  heading.setWeight(QFont::DemiBold);
  title->setFont(heading);
  column->addWidget(title);
  auto* about = new QLabel(
      l10n::uiText(l10n::SettingsText::httpApiAbout), this);
  about->setWordWrap(true);
  about->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(about);

  auto* switchRow = new QHBoxLayout;
  switchRow->addWidget(new QLabel(l10n::uiText(l10n::SettingsText::httpApiEnable), this), 1);
  enabled_ = new ui::IosSwitch(this);
  enabled_->setObjectName(QStringLiteral("httpApiEnabled"));
  enabled_->setAccessibleName(l10n::uiText(l10n::SettingsText::httpApiEnable));
  enabled_->setCheckable(true);
  switchRow->addWidget(enabled_);
  column->addLayout(switchRow);

  port_ = field(QStringLiteral("httpApiPort"), l10n::uiText(l10n::SettingsText::httpApiPort), false, this);
  userName_ = field(QStringLiteral("httpApiUserName"), l10n::uiText(l10n::SettingsText::httpApiUserName), false, this);
  password_ = field(QStringLiteral("httpApiPassword"), l10n::uiText(l10n::SettingsText::httpApiPassword), true, this);
  origins_ = field(QStringLiteral("httpApiAllowedOrigins"), l10n::uiText(l10n::SettingsText::httpApiAllowedOrigins), false, this);
  origins_->setToolTip(l10n::uiText(l10n::SettingsText::httpApiAllowedOriginsHint));
  modelUrl_ = field(QStringLiteral("customModelUrl"), l10n::uiText(l10n::SettingsText::httpApiModelUrl), false, this);
  // An initializer list needs one element type, hence the casts. The order here is the order on
  // screen.
  for (QWidget* f : {static_cast<QWidget*>(port_), static_cast<QWidget*>(userName_), static_cast<QWidget*>(password_),
                     static_cast<QWidget*>(origins_), static_cast<QWidget*>(modelUrl_)})
    column->addWidget(f);

  problem_ = new QLabel(this);
  // QLabel guesses between plain and rich text by default; fixing it to plain shows characters
  // such as < and & literally instead of reading them as markup.
  problem_->setTextFormat(Qt::PlainText);
  problem_->setObjectName(QStringLiteral("httpApiProblem"));
  problem_->setWordWrap(true);
  QPalette red = problem_->palette();
  red.setColor(QPalette::WindowText, QColor(0xE5, 0x39, 0x35));
  problem_->setPalette(red);
  column->addWidget(problem_);
  saveNotice_ = new QLabel(this);
  saveNotice_->setObjectName(QStringLiteral("httpApiSaveNotice"));
  saveNotice_->setWordWrap(true);
  column->addWidget(saveNotice_);
  running_ = new QLabel(this);
  running_->setTextFormat(Qt::PlainText);
  running_->setWordWrap(true);
  running_->setObjectName(QStringLiteral("httpApiRunningState"));
  column->addWidget(running_);
  auto* note = new QLabel(l10n::uiText(l10n::SettingsText::httpApiRestartNote), this);
  note->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(note);
  auto* save = new ui::VadavuvButton(l10n::uiText(l10n::CommonText::saveLabel), this);
  save->setObjectName(QStringLiteral("httpApiSave"));
  auto* actions = new QHBoxLayout;
  actions->addWidget(save);
  // An empty function means the caller has no log to show, so the button is left out altogether.
  // The test has to come before the move below, which gives the function away to the button.
  if (openRequestLog) {
    auto* log = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::SettingsText::httpApiRequestLog), this);
    log->setObjectName(QStringLiteral("httpApiRequestLog"));
    log->setOnPressed(std::move(openRequestLog));
    actions->addWidget(log);
  }
  actions->addStretch(1);
  column->addLayout(actions);
  // On a pushed phone page the form keeps to the top.
  column->addStretch(1);

  // clicked comes from the user's press and not from the setChecked() in refresh(), so unlike the
  // text fields this connection needs no refreshing_ check.
  connect(enabled_, &QAbstractButton::clicked, this, [this](bool on) { controller_->setEnabled(on); });
  using Field = ui::VadavuvTextField;
  // The text is passed on as typed, even half finished; whether it is a usable port is for the
  // controller to say through portProblem(). The same pattern serves the four fields below, and a
  // new field needs the same refreshing_ check.
  connect(port_, &Field::textChanged, this, [this](const QString& t) {
    if (!refreshing_) controller_->setPortText(t);
  });
  connect(userName_, &Field::textChanged, this, [this](const QString& t) {
    if (!refreshing_) controller_->setUserNameText(t);
  });
  connect(password_, &Field::textChanged, this, [this](const QString& t) {
    if (!refreshing_) controller_->setPasswordText(t);
  });
  connect(origins_, &Field::textChanged, this, [this](const QString& t) {
    if (!refreshing_) controller_->setAllowedOriginsText(t);
  });
  connect(modelUrl_, &Field::textChanged, this, [this](const QString& t) {
    if (!refreshing_) controller_->setCustomModelUrlText(t);
  });
  save->setOnPressed([this] { controller_->save(); });
  // The controller is shared and can outlive the form; with the form as receiver Qt drops the
  // connection when the form is destroyed.
  connect(controller_.get(), &AdvancedSettingsController::changed, this, &LocalHttpApiForm::refresh);
  // The member pointers have no initial values in the header, so this call must stay after the
  // last widget is created.
  refresh();
}

// Qt sends a show event each time the form appears, not just the first time, so onReady() has to
// tolerate repeated calls.
void LocalHttpApiForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  controller_->onReady();
}

// Pulls everything from the controller and can be run at any moment after construction. A new
// controller value that the form shows has to be read here, or it stays at its old text when the
// controller changes.
void LocalHttpApiForm::refresh() {
  // Putting the controller's values into the fields is not an edit.
  refreshing_ = true;
  enabled_->setChecked(controller_->enabled());
  setTextKeepingCursor(port_, controller_->portText());
  setTextKeepingCursor(userName_, controller_->userNameText());
  setTextKeepingCursor(password_, controller_->passwordText());
  setTextKeepingCursor(origins_, controller_->allowedOriginsText());
  setTextKeepingCursor(modelUrl_, controller_->customModelUrlText());
  refreshing_ = false;
  // The problems are gathered one per line: with a port and an origins problem but no enable
  // problem the label holds two lines in that order. With none it is hidden, so the layout leaves
  // no gap for it.
  QStringList problems;
  if (!controller_->portProblem().isEmpty()) problems << controller_->portProblem();
  if (!controller_->enableProblem().isEmpty()) problems << controller_->enableProblem();
  if (!controller_->originsProblem().isEmpty()) problems << controller_->originsProblem();
  problem_->setText(problems.join(QLatin1Char('\n')));
  problem_->setVisible(!problems.isEmpty());
  saveNotice_->setText(controller_->saveNotice());
  // Hidden when there is no notice, so an earlier notice does not leave an empty row behind.
  saveNotice_->setVisible(!controller_->saveNotice().isEmpty());
  running_->setText(controller_->stateText());
}

}  // namespace vadavuv::settings

#include "moc_local_http_api_form.cpp"
