/*
 * Runs the e-mail sign-in, from the form and its state to the window that shows it. Input flows
 * one way: the fields write into LoginViewController, whose setters emit changed only on a real
 * difference, and LoginView::refresh then brings the widgets in line with the controller. A login
 * goes from runLogin through attemptEmailLogin to the notifier, which signs out first and then
 * signs in. On success the view emits closeRequested, and showLoginView has connected that to
 * removing the page or accepting the dialog.
 */
#include "authentication/screens/login_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "authentication/auth_notifier.h"
#include "authentication/screens/register_view.h"
#include "l10n/texts/account_texts.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/page_navigator.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

namespace vadavuv::authentication {
namespace {

constexpr int kLoginFormWidth = 400;

}  // namespace

// The path must bring its own leading slash. Trailing slashes of the base are cut, so "host//" and
// "/sign-in" give "host/sign-in".
QUrl webPageUrl(const QString& webBaseUrl, const QString& path) {
  QString base = webBaseUrl;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return QUrl(base + path);
}

// Finds a user text by looking for known phrases or error codes inside the message. The text is
// lowered first, so the words listed here must be lower case. The first matching group wins: "Too
// many requests on this connection" reports too many attempts, not a network error. Anything
// unmatched gets the general text.
QString mapLoginError(const QString& text) {
  const QString lower = text.toLower();
  auto any = [&lower](std::initializer_list<const char*> words) {
    for (const char* w : words)
      if (lower.contains(QLatin1String(w))) return true;
    return false;
  };
  if (any({"invalid email", "invalid_credentials", "invalid email or password"})) return l10n::uiText(l10n::AccountText::authInvalidCredentials);
  if (any({"email_not_confirmed", "email not confirmed"})) return l10n::uiText(l10n::AccountText::authVerifyEmailFirst);
  if (any({"user_disabled", "user disabled", "account disabled"}))
    return l10n::uiText(l10n::AccountText::authAccountDisabledContact);
  if (any({"rate_limit", "too many requests"})) return l10n::uiText(l10n::AccountText::authTooManyAttempts);
  if (any({"network", "connection", "timeout"})) return l10n::uiText(l10n::AccountText::authNetworkError);
  return l10n::uiText(l10n::AccountText::authLoginWentWrong);
}

LoginViewController::LoginViewController(std::shared_ptr<AuthNotifier> notifier, QObject* parent)
    : QObject(parent), notifier_(std::move(notifier)) {}

// Editing a field takes away the error of the last attempt; setting the same text again leaves it
// standing.
void LoginViewController::setEmail(const QString& email) {
  if (email == email_) return;
  email_ = email;
  setErrorMessage(std::nullopt);
}

void LoginViewController::setPassword(const QString& password) {
  if (password == password_) return;
  password_ = password;
  setErrorMessage(std::nullopt);
}

void LoginViewController::setLoading(bool loading) {
  if (loading == loading_) return;
  loading_ = loading;
  Q_EMIT changed();
}

// Emits only on a difference, so clearing an error that isn't there causes no refresh.
void LoginViewController::setErrorMessage(std::optional<QString> message) {
  if (message == error_) return;
  error_ = std::move(message);
  Q_EMIT changed();
}

void LoginViewController::setShowRegistration(bool show) {
  if (show == showRegistration_) return;
  showRegistration_ = show;
  Q_EMIT changed();
}

// Calls done(false) when an attempt is already running or this one fails, and done(true) when the
// answer names a user. After a successful answer loading stays on, so the callback has to switch
// it off. If the controller is destroyed on the way, done isn't called at all.
void LoginViewController::attemptEmailLogin(std::function<void(bool)> done) {
  // One attempt at a time: a second one would open a second session and leave the first behind.
  if (loading_) {
    done(false);
    return;
  }
  setErrorMessage(std::nullopt);
  setLoading(true);
  QPointer<LoginViewController> self(this);
  // Shared end of every failed attempt. It is copied into the later callbacks, so it checks self
  // before touching the controller.
  auto fail = [self, done](const QString& cause) {
    if (!self) return;
    // The cause is the service's message; it holds no credential.
    getLogger().error(QStringLiteral("Failed to login, cause: ") + cause);
    self->setErrorMessage(mapLoginError(cause));
    self->setLoading(false);
    done(false);
  };
  // Takes the normal failure path: this cause matches no group in mapLoginError, so the user sees
  // the general text.
  if (!notifier_) {
    fail(QStringLiteral("Auth not available"));
    return;
  }
  // Copies for the callbacks: text typed while the sign-out is running doesn't change this
  // attempt, and the captured notifier stays alive until the answer.
  auto notifier = notifier_;
  const QString email = email_;
  const QString password = password_;
  // Sign-in starts only once the sign-out has called back, so the two can't overlap. The callback
  // gets no result, so a failed sign-out wouldn't stop the login.
  notifier->signOut([self, notifier, email, password, done, fail] {
    if (!self) return;
    notifier->signInWithEmailAndPassword(email, password, [self, done, fail](Result<AuthResponse, QString> result) {
      if (!self) return;
      if (result.isFailure()) {
        fail(result.error());
        return;
      }
      getLogger().debug(QStringLiteral("Login succeeded"));
      done(result.value().user.has_value());
    });
  });
}

LoginView::LoginView(LoginServices services, bool dialogMode, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      dialogMode_(dialogMode),
      controller_(new LoginViewController(services_.notifier, this)) {
  setObjectName(QStringLiteral("loginView"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  stack_ = new QStackedWidget;
  loginForm_ = buildLoginForm();
  stack_->addWidget(loginForm_);

  QWidget* area = stack_;
  // Only the dialog gets a scroll area of its own here; as a page the stack goes straight into the
  // layout.
  if (dialogMode_) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("loginScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(stack_);
    area = scroll;
  }
  outer->addWidget(area);
  // Comes after the form is built, because refresh uses the title, both fields and the submit
  // stack without checking them.
  connect(controller_, &LoginViewController::changed, this, &LoginView::refresh);
  refresh();
}

QWidget* LoginView::buildLoginForm() {
  auto* page = new QWidget;
  auto* centre = new QVBoxLayout(page);
  centre->setContentsMargins(16, 16, 16, 16);
  centre->addStretch(1);
  auto* form = new QWidget;
  form->setObjectName(QStringLiteral("loginForm"));
  form->setFixedWidth(kLoginFormWidth);
  form->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  const ui::VadavuvThemeData& theme = ui::currentTheme();
  title_ = new QLabel(l10n::uiText(l10n::AccountText::authSignInTitle));
  title_->setTextFormat(Qt::PlainText);
  title_->setObjectName(QStringLiteral("loginTitle"));
  title_->setFont(theme.titleLarge.withSize(theme.titleLarge.size * 1.4).font());
  title_->setAlignment(Qt::AlignHCenter);
  column->addWidget(title_);

  ui::TextFieldOptions emailOptions;
  emailOptions.label = l10n::uiText(l10n::AccountText::authEmail);
  emailOptions.keyboardType = ui::VadavuvKeyboardType::email;
  emailOptions.maxLines = 1;
  email_ = new ui::VadavuvTextField(emailOptions);
  email_->setObjectName(QStringLiteral("email_field"));
  column->addWidget(email_);

  ui::TextFieldOptions passwordOptions;
  passwordOptions.label = l10n::uiText(l10n::AccountText::authPassword);
  passwordOptions.hint = QStringLiteral("***");
  passwordOptions.obscure = true;
  passwordOptions.maxLines = 1;
  password_ = new ui::VadavuvTextField(passwordOptions);
  password_->setObjectName(QStringLiteral("password_field"));
  column->addWidget(password_);
  // The controller keeps its own copy of both texts, and a login reads that copy, not the fields.
  connect(email_, &ui::OutlinedTextFieldBase::textChanged, controller_, &LoginViewController::setEmail);
  connect(password_, &ui::OutlinedTextFieldBase::textChanged, controller_, &LoginViewController::setPassword);
  connect(email_, &ui::OutlinedTextFieldBase::submitted, this, [this] { runLogin(); });
  connect(password_, &ui::OutlinedTextFieldBase::submitted, this, [this] { runLogin(); });

  // The busy bike stands in the button's place while signing in.
  submit_ = new QStackedWidget;
  submit_->setObjectName(QStringLiteral("sign_in_submit_area"));
  submitButton_ = new ui::VadavuvButton(l10n::uiText(l10n::AccountText::authSignInTitle));
  submitButton_->setObjectName(QStringLiteral("sign_in_submit_button"));
  submitButton_->setOnPressed([this] { runLogin(); });
  // The order matters: refresh picks index 0 for the button and index 1 for the busy picture.
  submit_->addWidget(submitButton_);
  auto* busy = new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike);
  busy->setObjectName(QStringLiteral("sign_in_busy"));
  submit_->addWidget(busy);
  // Fixed to the button's height, so swapping the two doesn't move the widgets below.
  submit_->setFixedHeight(submitButton_->sizeHint().height());
  column->addWidget(submit_);

  auto* create = new ui::VadavuvTextButton(l10n::uiText(l10n::AccountText::authCreateAnAccount));
  create->setObjectName(QStringLiteral("create_account_button"));
  create->setOnPressed([this] { controller_->setShowRegistration(true); });
  column->addWidget(create, 0, Qt::AlignHCenter);

  auto* forgot = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::AccountText::authForgotPassword));
  forgot->setObjectName(QStringLiteral("forgot_password_button"));
  forgot->setOnPressed([this] {
    if (services_.openUrl) services_.openUrl(webPageUrl(services_.webBaseUrl, QStringLiteral("/sign-in")));
  });
  column->addWidget(forgot, 0, Qt::AlignHCenter);

  // Tells the user beforehand that the sign-in won't outlast this run. It is decided once, when
  // the form is built.
  if (services_.notifier && !services_.notifier->keepsSessionBetweenRuns()) {
    auto* note = new QLabel(l10n::uiText(l10n::AccountText::authNoKeyringNote));
    note->setObjectName(QStringLiteral("session_keyring_note"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignHCenter);
    note->setFont(theme.bodySmall.font());
    note->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(note);
  }

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(form);
  row->addStretch(1);
  centre->addLayout(row);
  centre->addStretch(1);
  return page;
}

void LoginView::runLogin() {
  // The field's own Enter and the view's both come here for one press.
  if (controller_->showRegistration() || controller_->isLoading()) return;
  // The answer can arrive after the view has been closed, so the callback holds it weakly.
  QPointer<LoginView> self(this);
  controller_->attemptEmailLogin([self](bool signedIn) {
    if (!self || !signedIn) return;
    self->email_->setText(QString());
    // attemptEmailLogin leaves loading on after a success, so it ends here.
    self->controller_->setLoading(false);
    self->password_->setText(QString());
    // Last, because its receivers remove the page or close the dialog that holds this view.
    Q_EMIT self->closeRequested();
  });
}

// Does nothing when the wanted form is already showing, so refresh may call it on every change.
// The registration form is built on demand and thrown away on the way back, so each visit starts
// with a new one.
void LoginView::showForm(bool registration) {
  if (registration && !registerView_) {
    registerView_ = new RegisterView(services_, [this] { controller_->setShowRegistration(false); });
    connect(registerView_, &RegisterView::registered, this, &LoginView::closeRequested);
    stack_->addWidget(registerView_);
    stack_->setCurrentWidget(registerView_);
  } else if (!registration && registerView_) {
    stack_->setCurrentWidget(loginForm_);
    // The way back starts from a callback handed to the register view, which may still be running;
    // deleting it directly would pull it away under its own call.
    registerView_->deleteLater();
    registerView_ = nullptr;
  }
}

// Sets every state-dependent part from the controller, whichever value changed, so calling it
// repeatedly does no harm.
void LoginView::refresh() {
  showForm(controller_->showRegistration());
  const QString error = controller_->errorMessage().value_or(QString());
  // Both fields show the same error, as the message doesn't say which of them was wrong.
  email_->setErrorText(error);
  password_->setErrorText(error);
  submit_->setCurrentIndex(controller_->isLoading() ? 1 : 0);
  // The title only on wide windows (the dialog opens only on those).
  const QWidget* top = window();
  title_->setVisible(dialogMode_ || !ui::app_layout::isMobileSize(top ? top->width() : width()));
}

// Catches an Enter that no child widget has consumed. It isn't passed on to the base class, so it
// stops here.
void LoginView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    runLogin();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The title depends on the window's width, so a resize can show or hide it.
void LoginView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  refresh();
}

// Narrow windows get the view as a page of the navigator, wider ones as a dialog. Without a
// context the active window decides, and without any window the width counts as 0.
void showLoginView(QWidget* context, const LoginServices& services) {
  const QWidget* top = context ? context->window() : QApplication::activeWindow();
  if (ui::app_layout::isMobileSize(top ? top->width() : 0.0)) {
    auto* view = new LoginView(services, false);
    navigation::PageNavigator* navigator = navigation::PageNavigator::ofWindow(context);
    // The navigator may be gone before the view asks to close.
    QPointer<navigation::PageNavigator> guard(navigator);
    QObject::connect(view, &LoginView::closeRequested, view, [guard, view] {
      if (guard) guard->removePage(guard->pageHolding(view));
    });
    navigation::MobileNavigationHelper::push(navigator, view, l10n::uiText(l10n::AccountText::authSignInTitle));
    return;
  }
  auto* view = new LoginView(services, true);
  ui::VadavuvDialogConfig config;
  // An alpha of 102 out of 255 darkens the window behind by 40 percent.
  config.barrierColor = QColor(0, 0, 0, 102);
  config.barrierDismissible = true;
  config.maxWidth = 600;
  ui::VadavuvDialog dialog(context, view, config);
  dialog.setObjectName(QStringLiteral("loginDialog"));
  // Gives 452, enough for the form's 400 plus its margins of 16 on each side, 432 together.
  view->setMinimumWidth(500 - 48);
  // The dialog is a local object, captured by reference. Naming it as the connection's context
  // drops the connection when it is destroyed, so the reference can't be used afterwards.
  QObject::connect(view, &LoginView::closeRequested, &dialog, [&dialog] { dialog.accept(); });
  dialog.run();
}

}  // namespace vadavuv::authentication

#include "moc_login_view.cpp"
