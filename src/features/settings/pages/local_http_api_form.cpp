/*
 * Lays out the form and keeps it in step with a shared controller that holds the values. A user's
 * edit goes from the widget to a controller setter, the controller emits changed, and refresh
 * writes the controller's values back into the widgets. The loop ends there because clicked and
 * textEdited fire for user input, not for setChecked or setText. Showing the form starts the
 * controller's tracking of the stored settings.
 */
#include "features/settings/pages/local_http_api_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "features/settings/pages/advanced_settings_controller.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/theme/fonts.h"

namespace vadavuv::settings {
namespace {

QLineEdit* field(const QString& name, const QString& placeholder, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(placeholder);
  edit->setAccessibleName(placeholder);
  return edit;
}

// setText moves the cursor to the end, and refresh runs after each keystroke. Typing 9 between the
// digits of "10" gives "190" in both the field and the controller, so the text is left alone and
// the cursor stays behind the 9.
void setTextKeepingCursor(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

}  // namespace

LocalHttpApiForm::LocalHttpApiForm(std::shared_ptr<AdvancedSettingsController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
  setObjectName(QStringLiteral("localHttpApiForm"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(QStringLiteral("Local HTTP API"), this);
  QFont heading = ui::scaledFont(title->font(), 1.2);
  heading.setWeight(QFont::DemiBold);
  title->setFont(heading);
  column->addWidget(title);
  auto* about = new QLabel(
      QStringLiteral("Lets programs on this computer query your metrics over HTTP on the loopback address."), this);
  about->setWordWrap(true);
  about->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(about);

  enabled_ = new QCheckBox(QStringLiteral("Enable local HTTP API"), this);
  enabled_->setObjectName(QStringLiteral("httpApiEnabled"));
  column->addWidget(enabled_);

  auto* form = new QFormLayout;
  port_ = field(QStringLiteral("httpApiPort"), QStringLiteral("Port"), this);
  userName_ = field(QStringLiteral("httpApiUserName"), QStringLiteral("User name"), this);
  password_ = field(QStringLiteral("httpApiPassword"), QStringLiteral("Password"), this);
  password_->setEchoMode(QLineEdit::Password);
  modelUrl_ = field(QStringLiteral("customModelUrl"), QStringLiteral("Custom model address"), this);
  form->addRow(QStringLiteral("Port"), port_);
  form->addRow(QStringLiteral("User name"), userName_);
  form->addRow(QStringLiteral("Password"), password_);
  form->addRow(QStringLiteral("Custom model address"), modelUrl_);
  column->addLayout(form);

  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("httpApiProblem"));
  problem_->setWordWrap(true);
  QPalette red = problem_->palette();
  red.setColor(QPalette::WindowText, QColor(0xE5, 0x39, 0x35));
  problem_->setPalette(red);
  column->addWidget(problem_);
  running_ = new QLabel(this);
  running_->setObjectName(QStringLiteral("httpApiRunningState"));
  column->addWidget(running_);
  auto* note = new QLabel(QStringLiteral("Changes take effect at the next start"), this);
  note->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(note);
  auto* save = new ui::VadavuvButton(QStringLiteral("Save"), this);
  save->setObjectName(QStringLiteral("httpApiSave"));
  column->addWidget(save, 0, Qt::AlignLeft);

  // The box has already flipped itself when this runs. If the controller refuses to switch on,
  // enabled() stays false and the refresh that follows unticks the box again.
  connect(enabled_, &QCheckBox::clicked, this, [this](bool on) { controller_->setEnabled(on); });
  connect(port_, &QLineEdit::textEdited, this, [this](const QString& t) { controller_->setPortText(t); });
  connect(userName_, &QLineEdit::textEdited, this, [this](const QString& t) { controller_->setUserNameText(t); });
  connect(password_, &QLineEdit::textEdited, this, [this](const QString& t) { controller_->setPasswordText(t); });
  connect(modelUrl_, &QLineEdit::textEdited, this, [this](const QString& t) { controller_->setCustomModelUrlText(t); });
  save->setOnPressed([this] { controller_->save(); });
  connect(controller_.get(), &AdvancedSettingsController::changed, this, &LocalHttpApiForm::refresh);
  // The controller was filled at its own construction, before this connection existed, so the
  // first values have to be fetched by hand.
  refresh();
}

void LocalHttpApiForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Runs at every show, also after the form was hidden; the controller ignores the calls while it
  // is already listening to the settings.
  controller_->onReady();
}

void LocalHttpApiForm::refresh() {
  enabled_->setChecked(controller_->enabled());
  setTextKeepingCursor(port_, controller_->portText());
  setTextKeepingCursor(userName_, controller_->userNameText());
  setTextKeepingCursor(password_, controller_->passwordText());
  setTextKeepingCursor(modelUrl_, controller_->customModelUrlText());
  // Both problems can stand at once, a bad port and missing credentials, and then take a line
  // each. With none the label is hidden, so it leaves no gap in the column.
  QStringList problems;
  if (!controller_->portProblem().isEmpty()) problems << controller_->portProblem();
  if (!controller_->enableProblem().isEmpty()) problems << controller_->enableProblem();
  problem_->setText(problems.join(QLatin1Char('\n')));
  problem_->setVisible(!problems.isEmpty());
  running_->setText(controller_->running() ? QStringLiteral("Running on 127.0.0.1:%1").arg(controller_->port())
                                           : QStringLiteral("Not running"));
}

}  // namespace vadavuv::settings
