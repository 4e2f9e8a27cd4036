/*
 * Runs account registration: a controller that keeps the typed values and checks them, and a view
 * that draws the form. Text edits and the terms tick flow from the widgets into the controller;
 * its `changed` signal leads back to `refresh`, which shows the error, the busy state and the
 * Retry button. Submitting goes through `runRegister` to `attemptRegister`, then to the notifier,
 * and a yes ends in `finishRegistered`. When sign-up worked but the backend record is missing, the
 * form stays open and `retryCreateRecord` finishes the job. Answers can arrive late, so callbacks
 * hold a QPointer and do nothing once their object is gone.
 */
#include "authentication/screens/register_view.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "authentication/auth_notifier.h"
#include "authentication/repository/auth_repository.h"
#include "authentication/repository/hosted_auth_client.h"
#include "common_components/snackbar/app_snackbar.h"
#include "l10n/texts/account_texts.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

namespace vadavuv::authentication {
namespace {

constexpr int kRegisterFormWidth = 400;

}  // namespace

// Goes from exact to vague: first the error code, then words of the message, last a general text
// that carries the code. The codes must be tested first, because a message may hold matching words
// by chance.
QString mapRegisterError(const std::exception& error) {
  const auto* auth = dynamic_cast<const AuthException*>(&error);
  if (!auth) return l10n::uiText(l10n::AccountText::authRegisterUnexpected);
  // A missing code becomes an empty string, which matches none of the codes below, so the message
  // decides.
  const QString code = auth->errorCode().value_or(QString());
  if (code == QLatin1String("user_already_exists")) return l10n::uiText(l10n::AccountText::authUserExists);
  if (code == QLatin1String("weak_password")) return l10n::uiText(l10n::AccountText::authWeakPassword);
  if (code == QLatin1String("email_not_allowed"))
    return l10n::uiText(l10n::AccountText::authEmailNotAllowed);
  if (code == QLatin1String("signup_disabled")) return l10n::uiText(l10n::AccountText::authSignupDisabled);
  // Lower-casing lets "Invalid Email" and "email is invalid" both match. Two words are needed
  // together, so a message that has "email" alone falls through.
  const QString lower = auth->message().toLower();
  if (lower.contains(QLatin1String("email")) && lower.contains(QLatin1String("invalid")))
    return l10n::uiText(l10n::AccountText::authInvalidEmail);
  if (lower.contains(QLatin1String("password")) && lower.contains(QLatin1String("character")))
    return l10n::uiText(l10n::AccountText::authPasswordTooShort);
  // Reached with an unknown code or none; the text then shows that code, or the word "null" when
  // there is none.
  return l10n::uiText(l10n::AccountText::authRegisterStatus).arg(auth->errorCode().value_or(QStringLiteral("null")));
}

RegisterViewController::RegisterViewController(std::shared_ptr<AuthNotifier> notifier, QObject* parent)
    : QObject(parent), notifier_(std::move(notifier)) {}

QString RegisterViewController::confirmEmailText() {
  return l10n::uiText(l10n::AccountText::authConfirmEmail);
}

QString RegisterViewController::recordNotCreatedText() {
  return l10n::uiText(l10n::AccountText::authRecordNotCreated);
}

// The outcome is kept as an int because the header only forward-declares AuthNotifier, and a
// nested enum of an incomplete class cannot be named there. Before an attempt has ended the
// optional is empty, which compares unequal to any int, so the answer is false.
bool RegisterViewController::awaitsConfirmation() const {
  return outcome_ == static_cast<int>(AuthNotifier::SignUpOutcome::confirmationPending);
}

// Emits only on a real change, so typing while no error is shown causes no refresh.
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

// Ticking the box clears the error, while unticking keeps it. The error is reset directly instead
// of through `setError`, so that `changed` goes out exactly once, even when there was no error to
// clear.
void RegisterViewController::setTermsAccepted(bool accepted) {
  if (accepted == termsAccepted_) return;
  termsAccepted_ = accepted;
  if (accepted) error_.reset();
  Q_EMIT changed();
}

// Reports one problem at a time and sends nothing until the form passes. `done` is called at once
// on a refusal, otherwise after the notifier answers; if the controller has been destroyed by
// then, `done` is not called.
void RegisterViewController::attemptRegister(std::function<void(bool)> done) {
  if (loading_) {
    done(false);
    return;
  }
  std::optional<QString> invalid;
  // The order decides which message wins: differing passwords are reported even when the e-mail is
  // empty too. With an e-mail, "abc" typed twice passes the first two tests and stops at the
  // length test, as 3 is below 6; six characters are enough.
  if (password_ != confirmation_) {
    invalid = l10n::uiText(l10n::AccountText::authPasswordsDontMatch);
  } else if (email_.isEmpty()) {
    invalid = l10n::uiText(l10n::AccountText::authEmailRequired);
  } else if (password_.size() < 6) {
    invalid = l10n::uiText(l10n::AccountText::authPasswordTooShort);
  } else if (!termsAccepted_) {
    invalid = l10n::uiText(l10n::AccountText::authAcceptTerms);
  }
  if (invalid) {
    setError(invalid);
    done(false);
    return;
  }
  setError(std::nullopt);
  if (!notifier_) {
    setError(l10n::uiText(l10n::AccountText::authRegisterUnexpected));
    done(false);
    return;
  }
  // Set before the call, so a second attempt is refused even if the notifier answers much later.
  // The results of an earlier attempt are dropped here too, which hides Retry until this one has
  // its own outcome.
  loading_ = true;
  recordMissing_ = false;
  outcome_.reset();
  Q_EMIT changed();
  QPointer<RegisterViewController> self(this);
  notifier_->signUp(
      email_, password_,
      [self, done](AuthNotifier::SignUpOutcome outcome) {
        if (!self) return;
        self->loading_ = false;
        self->outcome_ = static_cast<int>(outcome);
        // With recordNotCreated, `done` gets false although the sign-up went through: the view
        // must stay open so that the user can press Retry.
        self->recordMissing_ = outcome == AuthNotifier::SignUpOutcome::recordNotCreated;
        if (self->recordMissing_) self->error_ = recordNotCreatedText();
        Q_EMIT self->changed();
        // Called last, after the state is complete and announced, because the receiver reads the
        // outcome through `awaitsConfirmation` and may close the view.
        done(outcome == AuthNotifier::SignUpOutcome::signedIn ||
             outcome == AuthNotifier::SignUpOutcome::confirmationPending);
      },
      [self, done](std::exception_ptr error) {
        if (!self) return;
        QString message = l10n::uiText(l10n::AccountText::authRegisterUnexpected);
        // An exception_ptr cannot be inspected directly; rethrowing it here gives back the
        // concrete type that `mapRegisterError` tests for. Anything not derived from
        // std::exception keeps the "unexpected" text set above.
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

// Does not sign up again: it asks only for the backend record. It is refused unless the last
// sign-up left the record missing, and it shares the loading flag with `attemptRegister`, so the
// two cannot overlap.
void RegisterViewController::retryCreateRecord(std::function<void(bool)> done) {
  if (loading_ || !recordMissing_ || !notifier_) {
    done(false);
    return;
  }
  loading_ = true;
  error_.reset();
  Q_EMIT changed();
  QPointer<RegisterViewController> self(this);
  notifier_->createBackendUser(email_, [self, done](bool created) {
    if (!self) return;
    self->loading_ = false;
    // A failed retry leaves the flag set, so the button comes back and the user can try again as
    // often as needed.
    self->recordMissing_ = !created;
    if (created) {
      self->outcome_ = static_cast<int>(AuthNotifier::SignUpOutcome::signedIn);
    } else {
      self->error_ = recordNotCreatedText();
    }
    Q_EMIT self->changed();
    done(created);
  });
}

// The controller takes its notifier from `services_`, not from the parameter, which has been moved
// from by then; this relies on `services_` being declared before `controller_`. The controller is
// a child of the view and is destroyed with it.
RegisterView::RegisterView(LoginServices services, std::function<void()> backToSignIn, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      backToSignIn_(std::move(backToSignIn)),
      controller_(new RegisterViewController(services_.notifier, this)) {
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

  auto* title = new QLabel(l10n::uiText(l10n::AccountText::authRegisterTitle));
  title->setObjectName(QStringLiteral("registerTitle"));
  // 1.4 times the theme's large title: a size of 20 gives 28.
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
  email_ = field(l10n::uiText(l10n::AccountText::authEmail), QString(), false, ui::VadavuvKeyboardType::email);
  email_->setObjectName(QStringLiteral("register_email_field"));
  password_ = field(l10n::uiText(l10n::AccountText::authPassword), QString(), true, ui::VadavuvKeyboardType::text);
  password_->setObjectName(QStringLiteral("register_password_field"));
  confirmation_ = field(l10n::uiText(l10n::AccountText::authConfirmPassword), QStringLiteral("***"), true, ui::VadavuvKeyboardType::text);
  confirmation_->setObjectName(QStringLiteral("register_confirm_password_field"));
  column->addWidget(email_);
  column->addWidget(password_);
  column->addWidget(confirmation_);
  connect(email_, &ui::OutlinedTextFieldBase::textChanged, controller_, &RegisterViewController::setEmail);
  connect(password_, &ui::OutlinedTextFieldBase::textChanged, controller_, &RegisterViewController::setPassword);
  connect(confirmation_, &ui::OutlinedTextFieldBase::textChanged, controller_, &RegisterViewController::setConfirmation);

  // Adds to the column's own spacing of 12, so the gap above the terms comes to 24.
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
  // Takes the colour by reference, so it may be used only inside this constructor.
  auto link = [&green](const QString& href, const QString& text) {
    return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration: underline;\">%3</a>").arg(href, green, text);
  };
  // The links fill the sentence in one pass, so a link's text holding "%2" is not read as a place.
  auto* termsText = new QLabel(l10n::uiText(l10n::AccountText::authTermsSentence)
                                   .arg(link(QStringLiteral("/privacy-policy"), l10n::uiText(l10n::AccountText::authTermsPrivacyLink)),
                                        link(QStringLiteral("/terms-of-service"), l10n::uiText(l10n::AccountText::authTermsServiceLink))));
  termsText->setObjectName(QStringLiteral("register_terms_text"));
  termsText->setTextFormat(Qt::RichText);
  termsText->setWordWrap(true);
  termsText->setFont(theme.bodySmall.font());
  // The palette colours the plain words of the sentence; the links bring their own colour in the
  // inline style.
  QPalette palette = termsText->palette();
  palette.setColor(QPalette::WindowText, textColor);
  termsText->setPalette(palette);
  termsText->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // The hrefs are bare paths such as "/privacy-policy", joined here to the configured web address.
  // Without an `openUrl` service a click does nothing.
  connect(termsText, &QLabel::linkActivated, this, [this](const QString& path) {
    // A browser that cannot open the page leaves the form as it is.
    if (services_.openUrl) services_.openUrl(webPageUrl(services_.webBaseUrl, path));
  });
  termsRow->addWidget(termsText, 1);
  column->addLayout(termsRow);

  // Page 0 is the button and page 1 the animation; `refresh` picks by these indexes, so the order
  // of the two addWidget calls matters.
  submit_ = new QStackedWidget;
  auto* submit = new ui::VadavuvButton(l10n::uiText(l10n::AccountText::authRegisterTitle));
  submit->setObjectName(QStringLiteral("register_submit_button"));
  submit->setOnPressed([this] { runRegister(); });
  submit_->addWidget(submit);
  submit_->addWidget(new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike));
  // The height is pinned to the button's, so the form does not jump when the animation takes its
  // place.
  submit_->setFixedHeight(submit->sizeHint().height());
  column->addWidget(submit_);

  retry_ = new ui::VadavuvButton(l10n::uiText(l10n::CommonText::commonRetry));
  retry_->setObjectName(QStringLiteral("register_retry_button"));
  retry_->setOnPressed([this] {
    QPointer<RegisterView> self(this);
    controller_->retryCreateRecord([self](bool created) {
      if (self && created) self->finishRegistered();
    });
  });
  column->addWidget(retry_);

  auto* back = new ui::VadavuvTextButton(l10n::uiText(l10n::AccountText::authBackToSignIn));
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
  // Nothing has emitted `changed` yet, so the first state is applied by hand; without this Retry
  // would be visible on a fresh form.
  refresh();
}

// Copies the controller's state into the widgets. It can run at any time and as often as wanted,
// as it depends on nothing but that state.
void RegisterView::refresh() {
  // The form has one place for errors, under the confirmation field, whichever field is at fault.
  // An empty string stands for no error.
  confirmation_->setErrorText(controller_->errorMessage().value_or(QString()));
  submit_->setCurrentIndex(controller_->isLoading() ? 1 : 0);
  retry_->setVisible(controller_->canRetryRecord() && !controller_->isLoading());
  // Written only when different, so a tick that came from the checkbox itself is not set on it a
  // second time.
  if (terms_->value() != controller_->termsAccepted()) terms_->setValue(controller_->termsAccepted());
}

void RegisterView::runRegister() {
  QPointer<RegisterView> self(this);
  controller_->attemptRegister([self](bool registered) {
    if (self && registered) self->finishRegistered();
  });
}

// Shared end of a successful sign-up and a successful retry. The extra line about confirming the
// address appears only when the outcome is confirmationPending.
void RegisterView::finishRegistered() {
  const QString message = controller_->awaitsConfirmation() ? RegisterViewController::confirmEmailText() : QString();
  ui::components::showVadavuvSnackbar(window(), l10n::uiText(l10n::AccountText::authRegistrationSuccessful), message,
                                      ui::components::SnackbarType::success);
  // Empties the fields before leaving, so the passwords do not stay in the form.
  email_->setText(QString());
  password_->setText(QString());
  confirmation_->setText(QString());
  Q_EMIT registered();
  if (backToSignIn_) backToSignIn_();
}

}  // namespace vadavuv::authentication

#include "moc_register_view.cpp"
