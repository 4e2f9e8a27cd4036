#include "authentication/screens/register_view.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "authentication/auth_notifier.h"
#include "authentication/repository/auth_repository.h"
#include "common_components/snackbar/app_snackbar.h"
#include "http/background_call.h"
#include "http/backend_client.h"
#include "http/http_client_error.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

namespace vadavuv::authentication {
namespace {

constexpr int kRegisterFormWidth = 400;

struct RegisterOutcome {
  bool succeeded = false;
};

// POST "/api/user" with the e-mail: yes for 200 or 201.
bool createUserRecord(const std::shared_ptr<http::BackendClient>& backend, const QString& email) {
  if (!backend) return false;
  try {
    const http::HttpResponse answer =
        backend->send(http::HttpRequest::post(QStringLiteral("/api/user"), Json{{"email", email.toStdString()}}));
    return answer.status == 200 || answer.status == 201;
  } catch (const http::HttpClientError& e) {
    getLogger().error(QStringLiteral("Failed to create the user record"), errorText(e));
    return false;
  }
}

}  // namespace

QString mapRegisterError(const std::exception& error) {
  const auto* auth = dynamic_cast<const AuthException*>(&error);
  if (!auth) return QStringLiteral("Failed to register, something unexpected happened");
  const QString code = auth->errorCode().value_or(QString());
  if (code == QLatin1String("user_already_exists")) return QStringLiteral("User already exists");
  if (code == QLatin1String("weak_password")) return QStringLiteral("Password is too weak. Please use a stronger password.");
  if (code == QLatin1String("email_not_allowed"))
    return QStringLiteral("This email is not allowed. Please use a different email.");
  if (code == QLatin1String("signup_disabled")) return QStringLiteral("Registration is currently disabled.");
  const QString lower = auth->message().toLower();
  if (lower.contains(QLatin1String("email")) && lower.contains(QLatin1String("invalid")))
    return QStringLiteral("Invalid email address");
  if (lower.contains(QLatin1String("password")) && lower.contains(QLatin1String("character")))
    return QStringLiteral("Password must be at least 6 characters");
  return QStringLiteral("Something went wrong during registration, status code: ") +
         auth->errorCode().value_or(QStringLiteral("null"));
}

RegisterViewController::RegisterViewController(std::shared_ptr<AuthRepository> repository,
                                               std::shared_ptr<http::BackendClient> backend, QObject* parent)
    : QObject(parent), repository_(std::move(repository)), backend_(std::move(backend)) {}

void RegisterViewController::setError(std::optional<QString> message) {
  if (message == error_) return;
  error_ = std::move(message);
  Q_EMIT changed();
}

void RegisterViewController::setEmail(const QString& email) {
  if (email == email_) return;
  email_ = email;
  setError(std::nullopt);
}

void RegisterViewController::setPassword(const QString& password) {
  if (password == password_) return;
  password_ = password;
  setError(std::nullopt);
}

void RegisterViewController::setConfirmation(const QString& confirmation) {
  if (confirmation == confirmation_) return;
  confirmation_ = confirmation;
  setError(std::nullopt);
}

void RegisterViewController::setTermsAccepted(bool accepted) {
  if (accepted == termsAccepted_) return;
  termsAccepted_ = accepted;
  if (accepted) error_.reset();
  Q_EMIT changed();
}

bool RegisterViewController::createUserToBackend() const { return createUserRecord(backend_, email_); }

void RegisterViewController::attemptRegister(std::function<void(bool)> done) {
  std::optional<QString> invalid;
  if (password_ != confirmation_) {
    invalid = QStringLiteral("Passwords don't match");
  } else if (email_.isEmpty()) {
    invalid = QStringLiteral("Email is required");
  } else if (password_.size() < 6) {
    invalid = QStringLiteral("Password must be at least 6 characters");
  } else if (!termsAccepted_) {
    invalid = QStringLiteral("You must accept the Privacy Policy and Terms of Service");
  }
  if (invalid) {
    setError(invalid);
    done(false);
    return;
  }
  setError(std::nullopt);
  loading_ = true;
  Q_EMIT changed();
  auto repository = repository_;
  auto backend = backend_;
  const QString email = email_;
  const QString password = password_;
  QPointer<RegisterViewController> self(this);
  http::callInBackground<RegisterOutcome>(
      this,
      [repository, backend, email, password]() -> RegisterOutcome {
        if (!repository) throw std::runtime_error("Registration is not available");
        const AuthResponse response = repository->signUp(email, password);
        // Without a session the service waits for the e-mail to be confirmed; the backend
        // record is then created at the first profile read.
        const bool created = response.session ? createUserRecord(backend, email) : true;
        return RegisterOutcome{response.user.has_value() && created};
      },
      [self, done](RegisterOutcome outcome) {
        if (!self) return;
        self->loading_ = false;
        Q_EMIT self->changed();
        done(outcome.succeeded);
      },
      [self, done](std::exception_ptr error) {
        if (!self) return;
        QString message = QStringLiteral("Failed to register, something unexpected happened");
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          message = mapRegisterError(e);
          getLogger().error(QStringLiteral("Failed to register"), errorText(e));
        } catch (...) {
          getLogger().error(QStringLiteral("Failed to register"));
        }
        self->loading_ = false;
        self->error_ = message;
        Q_EMIT self->changed();
        done(false);
      });
}

RegisterView::RegisterView(LoginServices services, std::function<void()> backToSignIn, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      backToSignIn_(std::move(backToSignIn)),
      controller_(new RegisterViewController(services_.notifier ? services_.notifier->repository() : nullptr,
                                             services_.notifier ? services_.notifier->backendClient() : nullptr,
                                             this)) {
  setObjectName(QStringLiteral("registerView"));
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* centre = new QVBoxLayout(this);
  centre->setContentsMargins(16, 16, 16, 16);
  centre->addStretch(1);
  auto* form = new QWidget;
  form->setObjectName(QStringLiteral("registerForm"));
  form->setFixedWidth(kRegisterFormWidth);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto* title = new QLabel(QStringLiteral("Register"));
  title->setObjectName(QStringLiteral("registerTitle"));
  title->setFont(theme.titleLarge.withSize(theme.titleLarge.size * 1.4).font());
  title->setAlignment(Qt::AlignHCenter);
  column->addWidget(title);

  auto field = [](const QString& label, const QString& hint, bool obscure, ui::VadavuvKeyboardType type) {
    ui::TextFieldOptions o;
    o.label = label;
    o.hint = hint;
    o.obscure = obscure;
    o.keyboardType = type;
    o.maxLines = 1;
    return new ui::VadavuvTextField(o);
  };
  email_ = field(QStringLiteral("Email"), QString(), false, ui::VadavuvKeyboardType::email);
  email_->setObjectName(QStringLiteral("register_email_field"));
  password_ = field(QStringLiteral("Password"), QString(), true, ui::VadavuvKeyboardType::text);
  password_->setObjectName(QStringLiteral("register_password_field"));
  confirmation_ = field(QStringLiteral("Confirm Password"), QStringLiteral("***"), true, ui::VadavuvKeyboardType::text);
  confirmation_->setObjectName(QStringLiteral("register_confirm_password_field"));
  column->addWidget(email_);
  column->addWidget(password_);
  column->addWidget(confirmation_);
  connect(email_, &ui::OutlinedTextFieldBase::textChanged, controller_, &RegisterViewController::setEmail);
  connect(password_, &ui::OutlinedTextFieldBase::textChanged, controller_, &RegisterViewController::setPassword);
  connect(confirmation_, &ui::OutlinedTextFieldBase::textChanged, controller_, &RegisterViewController::setConfirmation);

  column->addSpacing(24 - column->spacing());
  auto* termsRow = new QHBoxLayout;
  termsRow->setSpacing(8);
  terms_ = new ui::VadavuvCheckbox(false);
  terms_->setObjectName(QStringLiteral("register_terms_checkbox"));
  terms_->setOnChanged([this](bool on) { controller_->setTermsAccepted(on); });
  termsRow->addWidget(terms_, 0, Qt::AlignTop);
  const bool dark = ui::ThemeController::instance().isDarkMode();
  const QColor textColor = dark ? QColor(0xBD, 0xBD, 0xBD) : QColor(0x61, 0x61, 0x61);  // grey 400 / 700
  const QString green = ui::getGreen().name();
  auto link = [&green](const QString& href, const QString& text) {
    return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration: underline;\">%3</a>").arg(href, green, text);
  };
  auto* termsText = new QLabel(QStringLiteral("I have read and accept the ") +
                               link(QStringLiteral("/privacy-policy"), QStringLiteral("Privacy Policy")) +
                               QStringLiteral(" and ") +
                               link(QStringLiteral("/terms-of-service"), QStringLiteral("Terms of Service")));
  termsText->setObjectName(QStringLiteral("register_terms_text"));
  termsText->setTextFormat(Qt::RichText);
  termsText->setWordWrap(true);
  termsText->setFont(theme.bodySmall.font());
  QPalette palette = termsText->palette();
  palette.setColor(QPalette::WindowText, textColor);
  termsText->setPalette(palette);
  termsText->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  connect(termsText, &QLabel::linkActivated, this, [this](const QString& path) {
    // A browser that cannot open the page leaves the form as it is.
    if (services_.openUrl) services_.openUrl(webPageUrl(services_.webBaseUrl, path));
  });
  termsRow->addWidget(termsText, 1);
  column->addLayout(termsRow);

  submit_ = new QStackedWidget;
  auto* submit = new ui::VadavuvButton(QStringLiteral("Register"));
  submit->setObjectName(QStringLiteral("register_submit_button"));
  submit->setOnPressed([this] { runRegister(); });
  submit_->addWidget(submit);
  submit_->addWidget(new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike));
  submit_->setFixedHeight(submit->sizeHint().height());
  column->addWidget(submit_);

  auto* back = new ui::VadavuvTextButton(QStringLiteral("Already have an account? Sign in"));
  back->setObjectName(QStringLiteral("register_back_button"));
  back->setOnPressed([this] {
    if (backToSignIn_) backToSignIn_();
  });
  column->addWidget(back, 0, Qt::AlignHCenter);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(form);
  row->addStretch(1);
  centre->addLayout(row);
  centre->addStretch(1);
  connect(controller_, &RegisterViewController::changed, this, &RegisterView::refresh);
  refresh();
}

void RegisterView::refresh() {
  confirmation_->setErrorText(controller_->errorMessage().value_or(QString()));
  submit_->setCurrentIndex(controller_->isLoading() ? 1 : 0);
  if (terms_->value() != controller_->termsAccepted()) terms_->setValue(controller_->termsAccepted());
}

void RegisterView::runRegister() {
  QPointer<RegisterView> self(this);
  controller_->attemptRegister([self](bool registered) {
    if (!self || !registered) return;
    ui::components::showVadavuvSnackbar(self->window(), QStringLiteral("Registration Successful"), QString(),
                                        ui::components::SnackbarType::success);
    self->email_->setText(QString());
    self->password_->setText(QString());
    self->confirmation_->setText(QString());
    Q_EMIT self->registered();
    if (self->backToSignIn_) self->backToSignIn_();
  });
}

}  // namespace vadavuv::authentication
