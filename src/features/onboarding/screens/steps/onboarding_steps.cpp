/*
 * Builds the wizard's step pages and the small widgets they share. A step lays itself out in its
 * constructor, reads its starting values from the controller, and reports back through the
 * controller's calls; the page around it reacts to the resulting change and replaces the step.
 * Most steps are static after construction, while the sign-in step redraws itself through rebuild
 * and the integrations step through refresh when the state behind them changes. Choices made on
 * the zones and template steps stay in the step's widgets until its Next button hands them over,
 * so skipping leaves the controller's values alone.
 */
#include "features/onboarding/screens/steps/onboarding_steps.h"

#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

#include "authentication/auth_notifier.h"
#include "authentication/repository/hosted_auth_client.h"
#include "features/dashboard/screens/templates/premade_dashboards.h"
#include "features/onboarding/screens/onboarding_controller.h"
#include "features/onboarding/screens/widgets/onboarding_integration_flow_handler.h"
#include "features/onboarding/screens/widgets/onboarding_widgets.h"
#include "http/http_client_error.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/account_texts.h"
#include "l10n/texts/integration_texts.h"
#include "l10n/texts/onboarding_texts.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/checkbox/radio_style.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

namespace vadavuv::onboarding {

namespace {

using O = l10n::OnboardingText;


// A scrolling column filling the step; its layout is returned.
QVBoxLayout* scrollingColumn(QWidget* step, QVBoxLayout* outer) {
  // The resizable content takes the viewport's width, so long labels wrap instead of running off
  // to the side, where no scroll bar would reach them. Widgets that callers create with the step
  // as parent move under the content widget when they are added to the returned column.
  auto* scroll = new QScrollArea(step);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 8, 0);
  column->setSpacing(10);
  scroll->setWidget(content);
  outer->addWidget(scroll, 1);
  return column;
}

// Installs the one layout the widget may have, so it is called once for a widget. The sign-in and
// integrations steps call it a second time for an inner page, not for themselves.
QVBoxLayout* stepLayout(QWidget* step) {
  auto* layout = new QVBoxLayout(step);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  return layout;
}

ui::VadavuvDenseTextField* labelledField(const QString& label, ui::VadavuvKeyboardType keyboard, bool obscure,
                                        QWidget* parent) {
  ui::TextFieldOptions options;
  options.label = label;
  options.keyboardType = keyboard;
  options.obscure = obscure;
  auto* field = new ui::VadavuvDenseTextField(options, parent);
  field->setAccessibleName(label);
  return field;
}

// Plain text keeps a caption from being read as markup, whatever characters the text holds.
// Wrapping makes the label's height depend on its width, which the scrolling column provides.
QLabel* faint(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // The kit's small body style is its code face; a caption reads in the text face.
  label->setFont(ui::currentTheme().labelMedium.font());
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, ui::currentTheme().colorScheme.onSurfaceVariant);
  label->setPalette(p);
  return label;
}

// A wrapping label centred by its own alignment: one centred by the layout gets only its
// one-line width and loses its lower lines when it wraps.
QLabel* centred(QLabel* label) {
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

// A bordered box that selects its option when pressed anywhere.
class OptionBox : public QFrame {
 public:
  OptionBox(QRadioButton* radio, QWidget* parent) : QFrame(parent), radio_(radio) {
    setCursor(Qt::PointingHandCursor);
    // The kit's ring, so an option not chosen shows its radio on every theme.
    ui::styleRadioButton(radio);
    // In a button group a new choice toggles two radios, the one switched on and the one switched
    // off, so both boxes redraw their frames without knowing of each other.
    QObject::connect(radio, &QRadioButton::toggled, this, [this] { restyle(); });
    restyle();
  }
  // Draws the frame from the radio's state. The chosen box has a 2 px border in the primary colour
  // over a faint fill, the others a 1 px outline and no fill.
  void restyle() {
    const ui::VadavuvThemeData& theme = ui::currentTheme();
    QColor light = theme.colorScheme.primary;
    // An opacity of 0.08 is an alpha of 20 out of 255, hex 14, so the fill reads as #14rrggbb. The
    // HexArgb form below is needed for that, as the plain name of a colour leaves the alpha out.
    light.setAlphaF(0.08);
    const bool on = radio_->isChecked();
    setObjectName(QStringLiteral("onboardingOption"));
    // The selector names the box, so the border and fill stay off the labels and the radio inside
    // it; a bare rule would be inherited by the children.
    setStyleSheet(QStringLiteral("#onboardingOption { border: %1px solid %2; border-radius: 10px; background: %3; }")
                      .arg(on ? 2 : 1)
                      .arg(on ? theme.colorScheme.primary.name() : theme.colorScheme.outlineVariant.name(),
                           on ? light.name(QColor::HexArgb) : QStringLiteral("transparent")));
  }

 protected:
  // A press on the radio is handled by the radio itself; this covers the rest of the box. Choosing
  // an option that is already chosen changes nothing and emits no toggle.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) radio_->setChecked(true);
  }

 private:
  QRadioButton* radio_;
};

// Three texts for three cases: 0 widgets and 1 widget have wording of their own, and from 2 on the
// number is put into the general text, so 7 fills its placeholder with 7.
QString widgetCount(std::size_t n) {
  if (n == 0) return onboardingText(O::noWidgets);
  if (n == 1) return onboardingText(O::oneWidget);
  return onboardingText(O::manyWidgets).arg(n);
}

}  // namespace

// ---- welcome ----

WelcomeStep::WelcomeStep(OnboardingController& controller, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("welcomeStep"));
  auto* outer = stepLayout(this);
  auto* column = scrollingColumn(this, outer);
  // Equal stretches above and below centre the content when the window is tall; on a short one
  // they shrink away and the column scrolls.
  column->addStretch(1);
  auto* art = new ui::VadavuvIconSvg(ui::VadavuvSvgVariant::bike, this);
  art->setFixedSize(120, 120);
  column->addWidget(art, 0, Qt::AlignHCenter);
  auto* title = headline(onboardingText(O::welcomeTitle), this);
  title->setAlignment(Qt::AlignHCenter);
  column->addWidget(title);
  auto* text = bodyText(onboardingText(O::welcomeBody), this);
  text->setAlignment(Qt::AlignHCenter);
  column->addWidget(text);
  auto* start = new ui::VadavuvButton(onboardingText(O::getStarted), this);
  // The handler captures the controller itself by reference, not the constructor's parameter, so
  // it stays usable after the constructor returns. The controller has to outlive the step, which
  // holds because the page owns both.
  start->setOnPressed([&controller] { controller.nextStep(); });
  column->addWidget(start);
  auto* links = new QHBoxLayout;
  auto* skip = new ui::VadavuvTextButton(onboardingText(O::skipForNow), this);
  skip->setOnPressed([&controller] { controller.skipToEnd(); });
  auto* separator = faint(QStringLiteral("  •  "), this);
  auto* account = new ui::VadavuvTextButton(onboardingText(O::alreadyHaveAccount), this);
  account->setOnPressed([&controller] { controller.goToStep(); });
  links->addStretch(1);
  links->addWidget(skip);
  links->addWidget(separator);
  links->addWidget(account);
  links->addStretch(1);
  column->addLayout(links);
  column->addStretch(1);
}

// ---- value proposition ----

ValuePropositionStep::ValuePropositionStep(OnboardingController& controller, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("valuePropositionStep"));
  auto* outer = stepLayout(this);
  auto* column = scrollingColumn(this, outer);
  column->addWidget(headline(onboardingText(O::valueTitle), this));
  for (const auto text : {O::valueDashboards, O::valueConnect, O::valueTrack, O::valueTags, O::valueMetrics,
                          O::valueScripts, O::valuePlans}) {
    column->addWidget(capabilityRow(onboardingText(text), this));
  }
  column->addStretch(1);
  // The buttons go into the outer layout, below the scroll area, so they stay in view however long
  // the list is. Skipping here jumps to the end, whereas on the steps after it skipping moves on
  // by one.
  outer->addWidget(new StepNavigationButtons(
      false, [&controller] { controller.nextStep(); }, [&controller] { controller.skipToEnd(); }, this));
}

// ---- sign-in ----

SignInStep::SignInStep(OnboardingController& controller, QWidget* parent) : QWidget(parent), controller_(controller) {
  setObjectName(QStringLiteral("signInStep"));
  auto* outer = stepLayout(this);

  signedIn_ = new QWidget(this);
  auto* done = new QVBoxLayout(signedIn_);
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::circleCheck, 64, signedIn_);
  icon->setColor(ui::currentTheme().colorScheme.primary);
  done->addStretch(1);
  done->addWidget(icon, 0, Qt::AlignHCenter);
  auto* doneTitle = headline(onboardingText(O::signedInTitle), signedIn_);
  doneTitle->setAlignment(Qt::AlignHCenter);
  done->addWidget(doneTitle);
  auto* doneText =
      bodyText(onboardingText(O::signedInBody), signedIn_);
  doneText->setAlignment(Qt::AlignHCenter);
  done->addWidget(doneText);
  done->addStretch(1);
  outer->addWidget(signedIn_, 1);

  form_ = new QWidget(this);
  auto* formOuter = stepLayout(form_);
  auto* column = scrollingColumn(form_, formOuter);
  title_ = headline(QString(), form_);
  column->addWidget(title_);
  for (const auto text : {O::signInSync, O::signInDevices, O::signInAi}) {
    column->addWidget(capabilityRow(onboardingText(text), form_));
  }
  email_ = labelledField(onboardingText(O::email), ui::VadavuvKeyboardType::email, false, form_);
  password_ = labelledField(onboardingText(O::password), ui::VadavuvKeyboardType::text, true, form_);
  column->addWidget(email_);
  column->addWidget(password_);
  // An error speaks of what was typed before, so an edit to either field takes it away.
  for (auto* field : {email_, password_}) {
    connect(field, &ui::OutlinedTextFieldBase::textChanged, this, [this] { setError({}); });
  }
  error_ = new QLabel(form_);
  error_->setTextFormat(Qt::PlainText);
  error_->setObjectName(QStringLiteral("signInError"));
  error_->setWordWrap(true);
  QFont ef = error_->font();
  ef.setPixelSize(12);
  error_->setFont(ef);
  QPalette ep = error_->palette();
  ep.setColor(QPalette::WindowText, ui::currentTheme().colorScheme.error);
  error_->setPalette(ep);
  error_->hide();
  column->addWidget(error_);
  submit_ = new ui::VadavuvButton(QString(), form_);
  submit_->setOnPressed([this] { submit(); });
  column->addWidget(submit_);
  toggle_ = new ui::VadavuvTextButton(QString(), form_);
  // Switching between signing in and registering changes the words and which request submit sends;
  // the form stays the same widget, so the typed email and password are kept.
  toggle_->setOnPressed([this] {
    registerMode_ = !registerMode_;
    rebuild();
  });
  column->addWidget(toggle_, 0, Qt::AlignHCenter);
  column->addWidget(new OnboardingSkipForNowButton([this] { controller_.nextStep(); }, form_));
  column->addWidget(centred(faint(onboardingText(O::signInLater), form_)));
  column->addStretch(1);
  outer->addWidget(form_, 1);

  // Signing in or out may also happen outside this form, and the notifier's signal brings the step
  // in line. With no sign-in service there is nothing to listen to and the form stays usable up to
  // submit.
  if (auto auth = controller_.services().auth) {
    connect(auth.get(), &authentication::AuthNotifier::changed, this, &SignInStep::rebuild);
  }
  // Has to come last: rebuild writes to widgets created above and gives them their first texts.
  rebuild();
}

// Brings the step in line with the session, the mode and the loading flag. It can be called at any
// time and repeatedly: advanceScheduled_ lets a signed-in session queue one move to the next step,
// and a signed-out one clears the flag so that a later sign-in can move on again.
void SignInStep::rebuild() {
  const bool signedIn = controller_.isSignedIn();
  signedIn_->setVisible(signedIn);
  form_->setVisible(!signedIn);
  if (signedIn) {
    if (!advanceScheduled_) {
      advanceScheduled_ = true;
      QPointer<SignInStep> self(this);
      // The move waits for the event loop because rebuild also runs from the constructor, when the
      // page has not yet put this step in its column. By the time the timer fires the user, or the
      // sign-in callback, may already have moved on; the check of the current step then prevents
      // skipping a second one.
      QTimer::singleShot(0, this, [self] {
        if (self && self->controller_.currentStep() == OnboardingController::kSignInStep) self->controller_.nextStep();
      });
    }
    return;
  }
  advanceScheduled_ = false;
  title_->setText(registerMode_ ? onboardingText(O::createAccountTitle) : onboardingText(O::signInTitle));
  // While a request runs the button shows an ellipsis in either mode, since loading is tested
  // before the mode.
  submit_->setText(loading_ ? QStringLiteral("…") : registerMode_ ? onboardingText(O::createAccount) : onboardingText(O::signIn));
  toggle_->setText(registerMode_ ? onboardingText(O::toSignIn)
                                 : onboardingText(O::toRegister));
}

// Turns an error text from the service into words for the user by looking for a known fragment,
// ignoring case; the first match in the table wins. For example "Error: WEAK_PASSWORD" becomes
// "error: weak_password", which contains "weak_password" and gives the weak password message. A
// text with no known fragment, an empty one included, gives the general failure message, so raw
// service text never reaches the form.
QString SignInStep::mapErrorMessage(const QString& text) {
  const QString lower = text.toLower();
  using l10n::TextKey;
  using l10n::OnboardingText;
  using l10n::AccountText;
  // The fragments have to be written in lower case, as they are compared with the lowered text.
  // TextKey lets messages from two different text groups stand in one table.
  const std::pair<const char*, TextKey> table[] = {
      {"invalid email", AccountText::authInvalidCredentials},
      {"invalid_credentials", AccountText::authInvalidCredentials},
      {"email_not_confirmed", AccountText::authVerifyEmailFirst},
      {"user_disabled", OnboardingText::onboardingAccountDisabled},
      {"weak_password", OnboardingText::onboardingWeakPassword},
      {"email_already_in_use", OnboardingText::onboardingEmailInUse},
  };
  for (const auto& [fragment, message] : table) {
    if (lower.contains(QLatin1String(fragment))) return l10n::uiText(message);
  }
  return l10n::uiText(OnboardingText::onboardingAuthFailed);
}

// An empty text hides the label as well, so it takes no room in the column; passing {} is how the
// other methods clear an error.
void SignInStep::setError(const QString& text) {
  error_->setText(text);
  error_->setVisible(!text.isEmpty());
}

// Goes through rebuild, so ending a request also picks up a session that has just become signed
// in.
void SignInStep::setLoading(bool loading) {
  loading_ = loading;
  rebuild();
}

// Checks the input, then either signs in or registers. The answers arrive through callbacks, by
// which time the step may have been replaced, so each callback tests self before touching a widget
// and ends the loading state before it shows a result.
void SignInStep::submit() {
  // One request at a time: a second press while the first is pending does nothing.
  if (loading_) return;
  if (email_->text().isEmpty() || password_->text().isEmpty()) {
    setError(l10n::uiText(l10n::OnboardingText::onboardingEnterBoth));
    return;
  }
  auto auth = controller_.services().auth;
  if (!auth) {
    // This text matches no fragment in the table, so the user sees the general failure message.
    setError(mapErrorMessage(QStringLiteral("sign-in is not available")));
    return;
  }
  setError({});
  setLoading(true);
  // Spaces around the email are dropped, as they easily come along when pasting; the password is
  // sent exactly as typed, because a space can be part of it.
  const QString email = email_->text().trimmed();
  const QString password = password_->text();
  QPointer<SignInStep> self(this);
  if (!registerMode_) {
    // The session is signed out first and the sign-in starts from the callback, so the two
    // requests do not overlap. The lambda holds auth as well, which keeps the notifier alive until
    // then. If the step has gone in the meantime, no sign-in is sent.
    auth->signOut([self, auth, email, password] {
      if (!self) return;
      auth->signInWithEmailAndPassword(email, password, [self](const auto& result) {
        if (!self) return;
        self->setLoading(false);
        if (result.isFailure()) {
          self->setError(mapErrorMessage(result.error()));
        } else if (result.value().user && self->controller_.currentStep() == OnboardingController::kSignInStep) {
          // setLoading(false) has already run rebuild, which may have queued a move of its own.
          // Moving on here is still right: the queued move finds a different current step and does
          // nothing. The flag keeps another rebuild from queuing one more.
          self->advanceScheduled_ = true;
          self->controller_.nextStep();
        }
      });
    });
    return;
  }
  auth->signUp(
      email, password,
      [self](authentication::AuthNotifier::SignUpOutcome outcome) {
        if (!self) return;
        self->setLoading(false);
        using Outcome = authentication::AuthNotifier::SignUpOutcome;
        // An account waiting for confirmation has no session yet, so the form stays open and the
        // message line asks for the email to be verified.
        if (outcome == Outcome::confirmationPending) {
          self->setError(l10n::uiText(l10n::AccountText::authVerifyEmailFirst));
        } else if ((outcome == Outcome::signedIn || outcome == Outcome::recordNotCreated) &&
                   self->controller_.currentStep() == OnboardingController::kSignInStep) {
          // A missing record does not hold the user back: recordNotCreated moves on just as
          // signedIn does, with the same guard against a second move.
          self->advanceScheduled_ = true;
          self->controller_.nextStep();
        }
      },
      [self](std::exception_ptr error) {
        if (!self) return;
        self->setLoading(false);
        QString text;
        // The failure comes as an exception pointer, and throwing it again is the way to tell the
        // types apart. The specific types are caught ahead of std::exception, which would
        // otherwise take any that derive from it. A null pointer or an unknown type leaves the
        // text empty and ends in the general message.
        try {
          if (error) std::rethrow_exception(error);
        } catch (const authentication::AuthException& e) {
          text = e.message();
        } catch (const http::HttpClientError& e) {
          // No answer is not a refused account: say what went wrong.
          if (e.isUnreachable()) {
            self->setError(l10n::uiText(l10n::OnboardingText::onboardingServiceUnreachable));
            return;
          }
          text = e.message();
        } catch (const std::exception& e) {
          text = QString::fromUtf8(e.what());
        } catch (...) {
        }
        self->setError(mapErrorMessage(text));
      });
}

// ---- integrations ----

// The description in the language in effect; the descriptor's own text for another name.
QString integrationDescription(const OnboardingIntegration& integration) {
  using l10n::IntegrationText;
  // Built on the first call and kept. The table holds text keys rather than finished texts, so a
  // change of language shows at the next call.
  static const std::map<QString, IntegrationText> keys = {{QStringLiteral("oura"), IntegrationText::integrationsOuraDescription},
                                                          {QStringLiteral("polar"), IntegrationText::integrationsPolarDescription},
                                                          {QStringLiteral("garmin"), IntegrationText::integrationsGarminDescription},
                                                          {QStringLiteral("intervals"), IntegrationText::integrationsIntervalsDescription}};
  const auto it = keys.find(integration.name);
  return it == keys.end() ? integration.description : l10n::uiText(it->second);
}

// One offered integration: icon, name and subtitle, a small progress bar while it works, and a
// switch that shows whether it is connected. A press on the card flips it as the switch does.
class IntegrationCard : public QFrame {
 public:
  // Takes a snapshot: the connection state, the loading state and the reason are fixed for the
  // card's life, and a change is shown by building a new card. The card reacts to presses when
  // nothing is in progress and there is no reason that disables it.
  IntegrationCard(const OnboardingIntegration& integration, bool connected, bool loading, const std::optional<QString>& reason,
                  std::function<void()> flip, QWidget* parent)
      : QFrame(parent), connected_(connected), reacts_(!loading && !reason), flip_(std::move(flip)) {
    setObjectName(QStringLiteral("onboardingIntegration_") + integration.name);
    setProperty("connected", connected);
    if (reacts_) setCursor(Qt::PointingHandCursor);
    const auto& theme = ui::currentTheme();
    // A disabled card's icon, name and subtitle are faded.
    const QColor ink = reason ? ui::withOpacity(theme.colorScheme.onSurface, 0.4) : theme.colorScheme.onSurface;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    // An icon value of 0 stands for no icon, and the texts then begin at the left margin.
    if (integration.icon) {
      auto* icon = new ui::VadavuvIcon(static_cast<ui::LucideIcon>(integration.icon), 24, this);
      icon->setColor(reason ? ink : theme.colorScheme.primary);
      row->addWidget(icon, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(integration.displayName, this);
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
    QPalette p = name->palette();
    p.setColor(QPalette::WindowText, ink);
    name->setPalette(p);
    texts->addWidget(name);
    // The subtitle has three sources in order of weight: the reason for being disabled, then the
    // working text, then the description. A card that is both disabled and loading therefore shows
    // its reason.
    auto* subtitle = faint(reason ? *reason : loading ? onboardingText(O::integrationWorking) : integrationDescription(integration), this);
    subtitle->setObjectName(QStringLiteral("onboardingIntegrationSubtitle"));
    if (reason) {
      // faint has already set the softer text colour; at half opacity it matches the faded name of
      // a disabled card.
      QPalette sp = subtitle->palette();
      sp.setColor(QPalette::WindowText, ui::withOpacity(theme.colorScheme.onSurfaceVariant, 0.5));
      subtitle->setPalette(sp);
    }
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    if (loading) {
      auto* progress = new ui::VadavuvProgressIndicator(QString(), 0, this);
      progress->setObjectName(QStringLiteral("onboardingIntegrationProgress"));
      progress->setFixedWidth(40);
      row->addWidget(progress, 0, Qt::AlignVCenter);
    }
    switch_ = new ui::IosSwitch(this);
    switch_->setObjectName(QStringLiteral("onboardingIntegrationSwitch"));
    switch_->setChecked(connected);
    switch_->setEnabled(reacts_);
    // The switch is announced by what a press will do, so a connected integration is named with
    // the disconnect text.
    switch_->setAccessibleName(connected ? l10n::uiText(l10n::OnboardingText::wizardDisconnectNamed).arg(integration.displayName)
                                         : l10n::uiText(l10n::OnboardingText::wizardConnectNamed).arg(integration.displayName));
    // A button flips its checked state before it emits clicked, so the handler first puts the
    // state back. setChecked does not emit clicked, so this cannot call the handler again.
    QObject::connect(switch_, &QAbstractButton::clicked, this, [this] {
      // The switch shows the connection, not the press: the flow changes it when it is done.
      switch_->setChecked(connected_);
      flipOnce();
    });
    row->addWidget(switch_, 0, Qt::AlignVCenter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& theme = ui::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inward on each side puts the 1 px line on whole pixels: on a card 300 wide it
    // runs from 0.5 to 299.5 and covers the first and last pixel columns, where a line on the edge
    // itself would be cut in half.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(connected_ ? theme.colorScheme.primary : theme.colorScheme.outlineVariant, 1));
    painter.setBrush(connected_ ? ui::withOpacity(theme.colorScheme.primary, 0.08) : QColor(Qt::transparent));
    painter.drawRoundedRect(box, 10, 10);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QFrame::mouseReleaseEvent(event);
    // The release has to fall inside the card, so dragging off it before letting go cancels the
    // press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) flipOnce();
  }

 private:
  // Shared by the switch and the card, so both follow the same rule about reacting. The timer
  // hangs on the card's parent, the list, and keeps its own copy of flip_: if the card is replaced
  // before the timer fires the action still runs, and if the whole step goes it is dropped.
  void flipOnce() {
    if (!reacts_ || !flip_) return;
    // Out of the press: the cards are built again while a dialog is open.
    QTimer::singleShot(0, parentWidget(), flip_);
  }

  bool connected_;
  bool reacts_;
  std::function<void()> flip_;
  ui::IosSwitch* switch_ = nullptr;
};

IntegrationsStep::IntegrationsStep(OnboardingController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  setObjectName(QStringLiteral("integrationsStep"));
  auto* outer = stepLayout(this);
  // Until the statuses are read, only a progress indicator.
  loading_ = new ui::VadavuvProgressIndicator(QString(), 0, this);
  loading_->setObjectName(QStringLiteral("onboardingIntegrationsLoading"));
  loading_->setFixedWidth(160);
  outer->addWidget(loading_, 1, Qt::AlignCenter);
  content_ = new QWidget(this);
  auto* contentLayout = stepLayout(content_);
  outer->addWidget(content_, 1);
  auto* column = scrollingColumn(content_, contentLayout);
  column->addWidget(headline(onboardingText(O::integrationsTitle), content_));
  column->addWidget(bodyText(onboardingText(O::integrationsBody), content_));
  signInNotice_ = new VadavuvInfoBox(bodyText(onboardingText(O::integrationsSignIn), content_), content_);
  column->addWidget(signInNotice_);
  auto* list = new QWidget(content_);
  rows_ = new QVBoxLayout(list);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(8);
  column->addWidget(list);
  column->addStretch(1);
  // The switches act as soon as they are pressed and nothing waits for Next, so both buttons
  // simply move on.
  contentLayout->addWidget(new StepNavigationButtons(
      false, [&controller] { controller.nextStep(); }, [&controller] { controller.nextStep(); }, content_));
  contentLayout->addWidget(centred(faint(onboardingText(O::integrationsLater), content_)));
  connect(&controller_, &OnboardingController::changed, this, &IntegrationsStep::refresh);
  refresh();
}

// Runs on each change the controller reports, including those that do not concern this step.
// Visibility is set each time, which is cheap; the cards are rebuilt behind a comparison of what
// they show.
void IntegrationsStep::refresh() {
  const bool loaded = controller_.integrationStatusesLoaded();
  loading_->setVisible(!loaded);
  content_->setVisible(loaded);
  signInNotice_->setVisible(!controller_.isSignedIn());
  // The cards are drawn again only when what they show changed: a status read that finds the
  // same states leaves the card under the pointer where it is.
  QStringList shown;
  for (const OnboardingIntegration& integration : controller_.services().integrations) {
    // One integration gives four entries: name, connected, loading and reason. An idle one named
    // polar that is not connected gives polar, 0, 0 and an empty text; once connected the second
    // entry becomes 1, the joined text differs and the cards are rebuilt. Anything new that a card
    // shows from changing state has to be added here, or the card will go stale.
    shown << integration.name << QString::number(controller_.isIntegrationConnected(integration.name))
          << QString::number(controller_.isIntegrationLoading(integration.name))
          << controller_.getIntegrationDisabledReason(integration.name).value_or(QString());
  }
  // A control character joins the entries, as it does not turn up in ordinary names and reasons,
  // so neighbouring entries cannot run together into the same text.
  const QString cards = shown.join(QChar(0x1F));
  // The count matters on the first call, when no cards exist yet and there is nothing that could
  // be kept.
  if (cards == shownCards_ && rows_->count() > 0) return;
  shownCards_ = cards;
  // takeAt gives up the layout item but leaves its widget with the parent, so both have to be
  // disposed of. It returns null once the layout is empty, which ends the loop.
  while (QLayoutItem* item = rows_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  for (const OnboardingIntegration& integration : controller_.services().integrations) {
    const bool connected = controller_.isIntegrationConnected(integration.name);
    // The card acts on the state it was built with.
    auto flip = [this, integration, connected] { handleOnboardingIntegrationToggle(this, controller_, integration, !connected); };
    auto* card = new IntegrationCard(integration, connected, controller_.isIntegrationLoading(integration.name),
                                     controller_.getIntegrationDisabledReason(integration.name), std::move(flip), this);
    rows_->addWidget(card);
    // At once, not on the next turn: the old cards are hidden already.
    if (content_->isVisible()) card->show();
  }
}

// ---- training zones ----

TrainingZonesStep::TrainingZonesStep(OnboardingController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  setObjectName(QStringLiteral("trainingZonesStep"));
  auto* outer = stepLayout(this);
  auto* column = scrollingColumn(this, outer);
  column->addWidget(headline(onboardingText(O::zonesTitle), this));
  column->addWidget(bodyText(
      onboardingText(O::zonesBody), this));

  // The column is captured by reference and used while the constructor runs, so the headings and
  // hints land in the order of the calls, between the fields.
  const auto section = [&](const QString& title, const QString& hint) {
    auto* label = new QLabel(title, this);
    QFont f = ui::currentTheme().titleSmall.font();
    f.setBold(true);
    label->setFont(f);
    column->addWidget(label);
    column->addWidget(faint(hint, this));
  };
  section(onboardingText(O::maxHeartRate), onboardingText(O::maxHeartRateHint));
  maxHr_ = labelledField(l10n::uiText(l10n::OnboardingText::wizardMaxHrField), ui::VadavuvKeyboardType::number, false, this);
  // A value already held fills the field; without one it starts at 180, and saveAndContinue falls
  // back to the same number.
  maxHr_->setText(QString::number(controller.maxHeartRate().value_or(180)));
  column->addWidget(maxHr_);
  section(onboardingText(O::ftpSection), onboardingText(O::ftpHint));
  ftp_ = labelledField(l10n::uiText(l10n::OnboardingText::wizardFtpField), ui::VadavuvKeyboardType::number, false, this);
  ftp_->setText(QString::number(controller.ftp().value_or(250)));
  column->addWidget(ftp_);
  section(onboardingText(O::speedUnit), QString());

  auto* units = new QHBoxLayout;
  // Radios exclude each other by themselves only among children of one parent. Here each sits in
  // its own box, so the group is what keeps a single unit chosen.
  auto* group = new QButtonGroup(this);
  metric_ = new QRadioButton(onboardingText(O::metricUnit));
  imperial_ = new QRadioButton(onboardingText(O::imperialUnit));
  for (QRadioButton* radio : {metric_, imperial_}) {
    group->addButton(radio);
    auto* box = new OptionBox(radio, this);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(12, 10, 12, 10);
    radio->setParent(box);
    boxLayout->addWidget(radio, 0, Qt::AlignHCenter);
    units->addWidget(box, 1);
  }
  (controller.speedUnit().value_or(athlete::SpeedUnit::meters) == athlete::SpeedUnit::miles ? imperial_ : metric_)
      ->setChecked(true);
  // With no unit held the choice above falls to metric, so one of the two is checked from the
  // start and saveAndContinue needs to look at the imperial radio alone.
  column->addLayout(units);
  // Skip moves on without takeZones, so typed numbers are dropped and the controller keeps what it
  // had.
  column->addWidget(new StepNavigationButtons(
      false, [this] { saveAndContinue(); }, [&controller] { controller.nextStep(); }, this));
  column->addWidget(faint(onboardingText(O::zonesLater), this));
  column->addStretch(1);
}

// Hands over the three values together and then moves on; the order matters, because the move
// replaces this step. With 190 held, a field reading "abc" saves 190; with nothing held, "1200" is
// out of range and saves 180. Bad input thus never blocks the step.
void TrainingZonesStep::saveAndContinue() {
  // A value that does not read as a whole number in 1-1000 leaves the one held.
  const std::int64_t maxHr = readPhysiologicalValue(maxHr_->text()).value_or(controller_.maxHeartRate().value_or(180));
  const std::int64_t ftp = readPhysiologicalValue(ftp_->text()).value_or(controller_.ftp().value_or(250));
  controller_.takeZones(maxHr, ftp, imperial_->isChecked() ? athlete::SpeedUnit::miles : athlete::SpeedUnit::meters);
  controller_.nextStep();
}

// ---- dashboard template ----

DashboardTemplateStep::DashboardTemplateStep(OnboardingController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  setObjectName(QStringLiteral("dashboardTemplateStep"));
  auto* outer = stepLayout(this);
  auto* column = scrollingColumn(this, outer);
  column->addWidget(headline(onboardingText(O::dashboardTitle), this));
  column->addWidget(bodyText(onboardingText(O::dashboardBody), this));
  const l10n::AppLocalizations* texts = controller.services().texts;
  auto* group = new QButtonGroup(this);

  // Builds one option box and ties its radio to an id, where nullopt stands for the empty
  // dashboard. An empty count or description adds no label, so such a box is simply lower.
  const auto addOption = [&](const std::optional<QString>& id, const QString& title, const QString& count,
                             const QString& description, ui::LucideIcon icon) {
    auto* radio = new QRadioButton;
    radio->setAccessibleName(title);
    group->addButton(radio);
    auto* box = new OptionBox(radio, this);
    box->setAccessibleName(title);
    auto* grid = new QVBoxLayout(box);
    grid->setContentsMargins(12, 10, 12, 10);
    auto* top = new QHBoxLayout;
    auto* tile = new ui::VadavuvIcon(icon, 24, box);
    tile->setColor(ui::currentTheme().colorScheme.primary);
    top->addWidget(tile);
    auto* names = new QVBoxLayout;
    auto* name = new QLabel(title, box);
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
    names->addWidget(name);
    if (!count.isEmpty()) names->addWidget(faint(count, box));
    top->addLayout(names, 1);
    radio->setParent(box);
    top->addWidget(radio);
    grid->addLayout(top);
    if (!description.isEmpty()) grid->addWidget(faint(description, box));
    // Reacts to being switched on and ignores being switched off: one change of choice toggles two
    // radios, and taking the id from both could leave the old one selected. The id is captured by
    // value, as the caller's variable is gone when the user presses.
    connect(radio, &QRadioButton::toggled, this, [this, id](bool on) {
      if (on) selected_ = id;
    });
    // Comes after the connection, so the first choice passes through the same handler as a later
    // one.
    if (!id) radio->setChecked(true);
    column->addWidget(box);
  };

  addOption(std::nullopt, onboardingText(O::emptyDashboard), QString(), QString(), ui::LucideIcon::plus);
  // The controller looks a template up by id in a list made with these same arguments, so an id
  // offered here is found again there. Changing one call means changing the other.
  for (const auto& [id, widgets] : dashboard::getPremadeDashboards(texts, QStringLiteral("polar"), QStringLiteral("oura"))) {
    QString description;
    // A template that is none of the three known ones still appears, with this general icon and no
    // description.
    ui::LucideIcon icon = ui::LucideIcon::layoutDashboard;
    if (id == QLatin1String(dashboard::kPremadeRunning)) {
      description = onboardingText(O::runningTemplate);
      icon = ui::LucideIcon::footprints;
    } else if (id == QLatin1String(dashboard::kPremadeCycling)) {
      description = onboardingText(O::cyclingTemplate);
      icon = ui::LucideIcon::bike;
    } else if (id == QLatin1String(dashboard::kPremadeSleep)) {
      description = onboardingText(O::sleepTemplate);
      icon = ui::LucideIcon::moon;
    }
    addOption(id, dashboard::premadeTemplateDisplayName(id, texts), widgetCount(widgets.size()), description, icon);
  }
  column->addStretch(1);
  outer->addWidget(new StepNavigationButtons(
      false,
      [this] {
        // The choice reaches the controller here and not on each press, so skipping the step
        // leaves its selection as it was.
        controller_.setSelectedDashboardTemplate(selected_);
        controller_.nextStep();
      },
      [&controller] { controller.nextStep(); }, this));
}

// ---- AI introduction ----

AiIntroStep::AiIntroStep(OnboardingController& controller, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("aiIntroStep"));
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* outer = stepLayout(this);
  auto* column = scrollingColumn(this, outer);
  // The accent depends on the theme to stay readable: a light pink on dark backgrounds, a deep one
  // on light.
  const QColor accent = theme.isDark() ? QColor(0xFF, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B);
  auto* title = headline(QString(), this);
  // The title colours part of its text and so has to be rich text. The translated part is escaped
  // first, so a character such as & or < in it shows as itself.
  title->setTextFormat(Qt::RichText);
  title->setText(onboardingText(O::meet).toHtmlEscaped() +
                 QStringLiteral("<span style=\"color:%1\">vadavuv.ai</span>").arg(accent.name()));
  column->addWidget(title);
  column->addWidget(bodyText(onboardingText(O::aiBody), this));
  for (const auto question : {O::aiSleepQuestion, O::aiPaceQuestion, O::aiRideQuestion}) {
    // An example to read, not a control: a quoted question in italics on a faint box, with no
    // pointing hand and no focus.
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("aiExample"));
    card->setStyleSheet(QStringLiteral("#aiExample { border: 1px solid %1; border-radius: 10px; }")
                            .arg(theme.colorScheme.outlineVariant.name()));
    card->setCursor(Qt::ArrowCursor);
    card->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(card);
    auto* icon = new ui::VadavuvIcon(ui::LucideIcon::sparkles, 16, card);
    icon->setColor(accent);
    row->addWidget(icon, 0, Qt::AlignTop);
    // The quotation marks are put on here, so they are the same in each language and the question
    // text is inserted between them.
    auto* text = bodyText(QString::fromUtf8("\u201C%1\u201D").arg(onboardingText(question)), card);
    text->setObjectName(QStringLiteral("aiExampleQuestion"));
    QFont italic = text->font();
    italic.setItalic(true);
    text->setFont(italic);
    QPalette muted = text->palette();
    muted.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant);
    text->setPalette(muted);
    row->addWidget(text, 1);
    column->addWidget(card);
  }
  auto* can = new QLabel(onboardingText(O::aiCan), this);
  QFont f = can->font();
  f.setBold(true);
  can->setFont(f);
  column->addWidget(can);
  for (const auto text : {O::aiAnalyze, O::aiWidgets, O::aiMetrics, O::aiInsights}) {
    column->addWidget(capabilityRow(onboardingText(text), this));
  }
  column->addStretch(1);
  // The step passes itself so that the controller can find its window at once; a failure that
  // arrives after the step has gone can still be shown there. This is the one step that passes
  // true, and it offers no skip action, as nothing follows it.
  outer->addWidget(new StepNavigationButtons(true, [this, &controller] { controller.completeOnboarding(this); }, {}, this));
}

}  // namespace vadavuv::onboarding

#include "moc_onboarding_steps.cpp"
