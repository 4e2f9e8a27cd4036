/*
 * Drives the sign-in and registration widgets against a fake backend and checks what a user would
 * read, plus the requests that reach the backend. The fixture starts the fake, builds a
 * SignInStack on it and hands the stack's notifier to the views through LoginServices, so a press
 * in a view travels through its controller and the notifier to the fake and comes back as field
 * text or a close request. Answers arrive through the event loop, so a test pumps events until a
 * condition holds before it looks at the result. Plain tests without the fixture cover the mapping
 * from failures to texts and the user info card.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include "authentication/auth_sign_in_state.h"
#include "authentication/screens/login_view.h"
#include "authentication/screens/register_view.h"
#include "authentication/screens/user_info_card.h"
#include "authentication/sign_in_test_support.h"
#include "l10n/app_localizations.h"
#include "navigation/page_navigator.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::authentication {
namespace {

using test::pumpUntil;
using testing::SignInStack;

// Searches the descendants at any depth by object name and type. The result is null when nothing
// matches, which some tests use on purpose to show that a widget was not built.
template <class W>
W* child(QWidget* root, const char* name) {
  return root->findChild<W*>(QString::fromLatin1(name));
}

// A login failure arrives as free text, so the mapping goes by words inside it. The upper-case row
// shows that case does not matter, and a text with no known words ends in the general message.
TEST(LoginErrorTexts, FollowTheWordsOfTheFailureInAnyCase) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"Invalid login credentials (invalid_credentials)", "Invalid email or password"},
      {"Invalid email or password", "Invalid email or password"},
      {"email_not_confirmed", "Please verify your email address first"},
      {"Account disabled by admin", "This account has been disabled. Please contact support."},
      {"TOO MANY REQUESTS", "Too many login attempts. Please try again later."},
      {"Unexpected error: Connection refused", "Network error. Please check your internet connection."},
      {"Something else", "Something went wrong in the login process"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(mapLoginError(text), message) << text.toStdString();

  // The code is optional because some failures come without one. The text then has to be chosen
  // from the message.
  struct RegisterCase {
    std::optional<QString> code;
    QString message;
    QString text;
  };
  // The message "x" matches no wording, so in those rows the code alone decides. Without a code
  // the message is searched instead. "odd" matches nothing and falls to the general text, which
  // prints the missing code as "null" and not the status 422 passed below.
  const std::vector<RegisterCase> registerCases = {
      {"user_already_exists", "x", "User already exists"},
      {"weak_password", "x", "Password is too weak. Please use a stronger password."},
      {"email_not_allowed", "x", "This email is not allowed. Please use a different email."},
      {"signup_disabled", "x", "Registration is currently disabled."},
      {std::nullopt, "Unable to validate email address: invalid format", "Invalid email address"},
      {std::nullopt, "Password should be at least 6 characters", "Password must be at least 6 characters"},
      {std::nullopt, "odd", "Something went wrong during registration, status code: null"},
  };
  for (const auto& c : registerCases)
    EXPECT_EQ(mapRegisterError(AuthException(c.message, "422", c.code)), c.text) << c.message.toStdString();
  // An exception that is not an AuthException has neither code nor status, so it gets a fixed text
  // and "boom" is not shown.
  EXPECT_EQ(mapRegisterError(std::runtime_error("boom")), "Failed to register, something unexpected happened");
}

// With Finnish chosen the same failures read Finnish; the service's status code stays as it came.
TEST(LoginErrorTexts, ReadFinnishWithFinnishChosen) {
  // The locale is static state shared with the other tests. The checks below are EXPECT and not
  // ASSERT, so a failing one still reaches clearCurrent() and the tests that compare English texts
  // are not disturbed.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  EXPECT_EQ(mapLoginError("Invalid login credentials (invalid_credentials)"), "Virheellinen sähköpostiosoite tai salasana");
  EXPECT_EQ(mapLoginError("Unexpected error: Connection refused"), "Verkkovirhe. Tarkista internetyhteytesi.");
  EXPECT_EQ(mapLoginError("Something else"), "Kirjautumisessa tapahtui virhe");
  EXPECT_EQ(mapRegisterError(AuthException("x", "422", QStringLiteral("user_already_exists"))), "Käyttäjä on jo olemassa");
  // The value put into the text is the code unexpected_failure, not the HTTP status 500.
  EXPECT_EQ(mapRegisterError(AuthException("odd", "500", QStringLiteral("unexpected_failure"))),
            "Rekisteröitymisessä tapahtui virhe, tilakoodi: unexpected_failure");
  EXPECT_EQ(mapRegisterError(std::runtime_error("boom")), "Rekisteröityminen epäonnistui odottamattoman virheen vuoksi");
  l10n::AppLocalizations::clearCurrent();
}

// Gives each test a started fake, one known account and an initialized notifier that is signed
// out. Links the views open are collected in a list instead of reaching a browser.
class LoginScreensTest : public ::testing::Test {
 protected:
  // The fake has to run before the stack is built on it, and the notifier has to finish
  // initializing before a view uses it. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(fake.start());
    fake.addAccount("maija@example.com", "secret-1", "Maija");
    stackHolder = std::make_unique<SignInStack>(fake);
    services.notifier = stack().notifier;
    // The trailing slash is deliberate input: joined with "/privacy-policy" the address must still
    // hold a single slash there, as the registration test checks.
    services.webBaseUrl = "https://vadavuv.example/";
    services.openUrl = [this](const QUrl& url) {
      opened.push_back(url);
      return true;
    };
    bool done = false;
    // Initialization reports through a callback, so events are pumped until it has run. Otherwise
    // a test could start on a notifier that is still settling.
    stack().notifier->initialize([&] { done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
  }
  // The hook is static and its lambda refers to locals of the test that set it. TearDown also runs
  // after a failed ASSERT, so the hook cannot outlive those locals.
  void TearDown() override { ui::VadavuvDialog::setOpenHookForTesting(nullptr); }

  // Sets the text in one step without key events. Tests about key handling type into the inner
  // QLineEdit instead.
  static void type(ui::VadavuvTextField* field, const QString& text) { field->setText(text); }

  SignInStack& stack() { return *stackHolder; }

  // Members are destroyed in reverse order, so the services and the stack go before the fake they
  // talk to. Keep the fake declared first.
  test::FakeVadavuvBackend fake;
  std::unique_ptr<SignInStack> stackHolder;
  LoginServices services;
  std::vector<QUrl> opened;
};

// One view goes through a refused sign-in and then a good one, so the test also shows that the
// first failure leaves the form usable.
TEST_F(LoginScreensTest, EnterSignsInAndAFailureShowsInBothFieldsUntilTyping) {
  LoginView view(services, true);
  view.resize(560, 640);
  int closed = 0;
  QObject::connect(&view, &LoginView::closeRequested, [&] { ++closed; });
  auto* email = child<ui::VadavuvTextField>(&view, "email_field");
  auto* password = child<ui::VadavuvTextField>(&view, "password_field");
  ASSERT_TRUE(email && password);
  type(email, "maija@example.com");
  type(password, "wrong");
  // The key goes to the view itself and not to a field, which tests the view's own handling of
  // Enter. sendEvent() does not take ownership, so the same event object can be sent again below.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&view, &enter);
  // sendEvent() returns after the handler has run, so loading must already be set here, before any
  // answer could be pumped in.
  EXPECT_TRUE(view.controller().isLoading());
  ASSERT_TRUE(pumpUntil([&] { return !view.controller().isLoading(); }));
  // The same text stands in both fields because the service does not say which of the two was
  // wrong.
  EXPECT_EQ(email->errorText(), "Invalid email or password");
  EXPECT_EQ(password->errorText(), "Invalid email or password");
  EXPECT_EQ(closed, 0);
  // Editing the password alone must also clear the error under the email field, since the two
  // errors describe one failure.
  type(password, "secret-1");
  EXPECT_TRUE(email->errorText().isEmpty());

  QApplication::sendEvent(&view, &enter);
  ASSERT_TRUE(pumpUntil([&] { return closed == 1; }));
  // After success the form is emptied, so the password does not stay in a widget that may be kept.
  EXPECT_TRUE(email->text().isEmpty());
  EXPECT_TRUE(password->text().isEmpty());
  ASSERT_TRUE(stack().notifier->userInfo());
  EXPECT_EQ(stack().notifier->userInfo()->user.displayName, "Maija");

  // click() runs the connected slots before it returns, so the opened address can be checked
  // without pumping events.
  child<ui::VadavuvOutlinedButton>(&view, "forgot_password_button")->click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toString(), "https://vadavuv.example/sign-in");
}

// The width of the navigator picks the form: at 800 the view is pushed as a page, at 1000 it opens
// in a dialog. The limit lies somewhere between these two widths.
TEST_F(LoginScreensTest, OpensAsAPageOnNarrowWindowsAndAsADialogWithTitleOnWideOnes) {
  navigation::PageNavigator navigator(new QWidget);
  navigator.resize(800, 700);
  navigator.show();
  AuthSignInState signIn(services);
  signIn.showLoginView(&navigator);
  // The root widget does not count towards the depth: it is 1 with the login page open and 0 again
  // once that page has closed.
  ASSERT_EQ(navigator.depth(), 1);
  auto* page = navigator.topPage();
  auto* view = page->findChild<LoginView*>();
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->findChild<QScrollArea*>("loginScroll")) << "a page scrolls with its navigator, not inside itself";
  // The title label exists in both forms and is merely hidden on a page. isVisibleTo() asks about
  // visibility relative to the page, so it does not depend on what is on screen.
  EXPECT_FALSE(child<QLabel>(view, "loginTitle")->isVisibleTo(page));
  // A successful sign-in closes the page.
  type(child<ui::VadavuvTextField>(view, "email_field"), "maija@example.com");
  type(child<ui::VadavuvTextField>(view, "password_field"), "secret-1");
  child<ui::VadavuvButton>(view, "sign_in_submit_button")->click();
  ASSERT_TRUE(pumpUntil([&] { return navigator.depth() == 0; }));
  EXPECT_TRUE(signIn.signedInUser());
  EXPECT_EQ(signIn.signedInUser()->email, "maija@example.com");

  signIn.signOut();
  // Sign-out completes later through the event loop. The dialog part must start signed out, so it
  // waits for the user to be gone.
  ASSERT_TRUE(pumpUntil([&] { return !signIn.signedInUser(); }));
  navigator.resize(1000, 700);
  bool sawDialog = false;
  // The hook has to be set before showLoginView(), because the dialog is examined and dismissed
  // from inside it. An ASSERT in the lambda leaves just the lambda; sawDialog then stays false and
  // the check after the call fails.
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    auto* dialogView = dialog->findChild<LoginView*>();
    ASSERT_TRUE(dialogView);
    sawDialog = dialogView->findChild<QScrollArea*>("loginScroll") != nullptr;
    EXPECT_TRUE(child<QLabel>(dialogView, "loginTitle")->isVisibleTo(dialog));
    auto* kit = static_cast<ui::VadavuvDialog*>(dialog);
    // Alpha runs from 0 to 255, so 102 is 40 percent opacity (0.4 × 255).
    EXPECT_EQ(kit->barrierColor().alpha(), 102);
    kit->tapBarrier();  // dismissed by a tap outside
  });
  signIn.showLoginView(&navigator);
  EXPECT_TRUE(sawDialog);
  // The dialog must not also push a page, so the depth is unchanged.
  EXPECT_EQ(navigator.depth(), 0);
}

// The note depends on the credential store behind the notifier. The fixture's default stack gives
// no note, while a stack on an in-memory store does.
TEST_F(LoginScreensTest, WithoutAKeyringTheViewSaysTheSessionEndsWithTheApp) {
  LoginView keyring(services, true);
  EXPECT_FALSE(child<QLabel>(&keyring, "session_keyring_note"));

  // A second fake and stack keep the fixture's own session out of this. They are declared before
  // the view that uses their notifier, so the view is destroyed first.
  test::FakeVadavuvBackend other;
  ASSERT_TRUE(other.start());
  SignInStack memoryOnly(other, std::make_shared<platform::InMemoryCredentialStore>(false));
  LoginServices s = services;
  s.notifier = memoryOnly.notifier;
  LoginView view(s, true);
  auto* note = child<QLabel>(&view, "session_keyring_note");
  ASSERT_TRUE(note);
  EXPECT_TRUE(note->text().contains("session ends when Vadavuv closes"));
}

// The controller is tested alone for the form checks, then the view for a successful sign-up, and
// last a repeated address for a refusal by the service.
TEST_F(LoginScreensTest, RegistrationChecksTheFormFirstThenSignsUpAndCreatesTheRecord) {
  RegisterViewController controller(stack().notifier);
  struct Case {
    QString email, password, confirmation;
    bool terms;
    QString error;
  };
  // The first row breaks two rules, an empty email and unequal passwords, and expects the password
  // text, which fixes the order of the checks. "abcde" has 5 characters, one below the minimum of
  // 6.
  const std::vector<Case> cases = {
      {"", "abcdef", "abcdeg", true, "Passwords don't match"},
      {"", "abcdef", "abcdef", true, "Email is required"},
      {"a@b.c", "abcde", "abcde", true, "Password must be at least 6 characters"},
      {"a@b.c", "abcdef", "abcdef", false, "You must accept the Privacy Policy and Terms of Service"},
  };
  // One controller serves all rows, so each pass sets all four inputs. A value left over from the
  // row before would change which rule fails first.
  for (const Case& c : cases) {
    controller.setEmail(c.email);
    controller.setPassword(c.password);
    controller.setConfirmation(c.confirmation);
    controller.setTermsAccepted(c.terms);
    std::optional<bool> result;
    controller.attemptRegister([&](bool ok) { result = ok; });
    // There is no pumping here: a form that fails its checks has to call back before
    // attemptRegister() returns.
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_EQ(controller.errorMessage(), c.error);
  }
  // None of the rejected forms may have reached the sign-up service.
  EXPECT_TRUE(fake.signIn().requestsTo("/auth/v1/signup").empty());

  // Through the view: "Create an account", the form, the toast-and-back on success.
  LoginView view(services, true);
  child<ui::VadavuvTextButton>(&view, "create_account_button")->click();
  RegisterView* form = test::namedChild<RegisterView>(&view, QStringLiteral("registerView"));
  ASSERT_TRUE(form);
  int closed = 0;
  QObject::connect(&view, &LoginView::closeRequested, [&] { ++closed; });
  type(child<ui::VadavuvTextField>(form, "register_email_field"), "new@example.com");
  type(child<ui::VadavuvTextField>(form, "register_password_field"), "abcdef");
  type(child<ui::VadavuvTextField>(form, "register_confirm_password_field"), "abcdef");
  child<ui::VadavuvCheckbox>(form, "register_terms_checkbox")->toggle();
  // Emits the label's signal directly in place of a mouse click on the link text. The link is
  // relative and gets joined to webBaseUrl.
  child<QLabel>(form, "register_terms_text")->linkActivated("/privacy-policy");
  EXPECT_EQ(opened.back().toString(), "https://vadavuv.example/privacy-policy");
  child<ui::VadavuvButton>(form, "register_submit_button")->click();
  ASSERT_TRUE(pumpUntil([&] { return closed == 1; }));
  // The form may be removed only after the close request, so queued events are delivered before
  // the test looks for it.
  test::processPendingEvents();
  EXPECT_FALSE(test::namedChild<RegisterView>(&view, QStringLiteral("registerView")));
  // One creation, with the address, and one read of the new profile: the user is signed in.
  const auto creations = fake.backend().requestsTo("/api/user");
  ASSERT_EQ(creations.size(), 1u);
  // The comparison is exact, so it also proves that the password is not sent to the backend, which
  // gets just the address.
  EXPECT_EQ(creations[0].body, R"({"email":"new@example.com"})");
  EXPECT_TRUE(fake.account("new@example.com")->hasRecord);
  EXPECT_EQ(fake.backend().requestsTo("/api/users/me").size(), 1u);
  ASSERT_TRUE(stack().notifier->userInfo());
  EXPECT_EQ(stack().notifier->userInfo()->user.email, "new@example.com");

  // The same address again: the service's code becomes the text under the confirmation field.
  child<ui::VadavuvTextButton>(&view, "create_account_button")->click();
  // The first form is gone, so its pointer must be replaced by the newly opened one before
  // anything is typed.
  form = test::namedChild<RegisterView>(&view, QStringLiteral("registerView"));
  type(child<ui::VadavuvTextField>(form, "register_email_field"), "new@example.com");
  type(child<ui::VadavuvTextField>(form, "register_password_field"), "abcdef");
  type(child<ui::VadavuvTextField>(form, "register_confirm_password_field"), "abcdef");
  child<ui::VadavuvCheckbox>(form, "register_terms_checkbox")->toggle();
  child<ui::VadavuvButton>(form, "register_submit_button")->click();
  ASSERT_TRUE(pumpUntil([&] { return !form->controller().isLoading(); }));
  EXPECT_EQ(child<ui::VadavuvTextField>(form, "register_confirm_password_field")->errorText(), "User already exists");
}

// One press of Enter in a field, typed with real key events, is one sign-in: the field's own
// Enter and the view's do not both run it, and a second press while it runs sends nothing.
TEST_F(LoginScreensTest, OneEnterPressIsOneSignInRequest) {
  // The key events go through a shown window here. The view is owned by that window as its Qt
  // parent and needs no delete.
  QWidget window;
  window.resize(600, 700);
  auto* view = new LoginView(services, true, &window);
  view->resize(600, 700);
  window.show();
  int closed = 0;
  QObject::connect(view, &LoginView::closeRequested, [&] { ++closed; });
  auto* email = child<ui::VadavuvTextField>(view, "email_field");
  auto* password = child<ui::VadavuvTextField>(view, "password_field");
  // Key events have to go to the inner QLineEdit, since that is the widget that receives what a
  // user types.
  QLineEdit* emailEdit = email->findChild<QLineEdit*>();
  QLineEdit* passwordEdit = password->findChild<QLineEdit*>();
  ASSERT_TRUE(emailEdit && passwordEdit);
  QTest::keyClicks(emailEdit, "maija@example.com");
  QTest::keyClicks(passwordEdit, "secret-1");
  EXPECT_EQ(view->controller().password(), "secret-1");
  QTest::keyClick(passwordEdit, Qt::Key_Return);
  // This follows the first press without waiting, so the first sign-in is still running when it
  // arrives.
  QTest::keyClick(passwordEdit, Qt::Key_Return);
  ASSERT_TRUE(pumpUntil([&] { return closed == 1; }));
  // A wrongly started second request would show up late. These extra rounds give it time to arrive
  // before the requests are counted.
  for (int i = 0; i < 3; ++i) test::processPendingEvents();
  const auto signIns = fake.signIn().requestsTo("/auth/v1/token");
  ASSERT_EQ(signIns.size(), 1u);
  // Checks that the one token request was a password sign-in and not a refresh, which the grant
  // type in the query tells apart.
  EXPECT_TRUE(signIns[0].path.contains("grant_type=password"));
  EXPECT_TRUE(stack().notifier->userInfo());
}

// Covers two sign-ups that do not end in a loaded profile: one waits for the email to be confirmed
// and closes the view, the other has a session but no backend record and keeps the form open with
// Retry.
TEST_F(LoginScreensTest, RegistrationSaysToCheckTheEmailOrOffersRetryWhenTheRecordIsMissing) {
  // Types with key events into the inner edits. The checkbox is toggled, not set, so this must run
  // once per newly opened form; a second run would untick it.
  auto fill = [](RegisterView* form, const QString& email) {
    QTest::keyClicks(child<ui::VadavuvTextField>(form, "register_email_field")->findChild<QLineEdit*>(), email);
    QTest::keyClicks(child<ui::VadavuvTextField>(form, "register_password_field")->findChild<QLineEdit*>(), "abcdef");
    QTest::keyClicks(child<ui::VadavuvTextField>(form, "register_confirm_password_field")->findChild<QLineEdit*>(),
                     "abcdef");
    child<ui::VadavuvCheckbox>(form, "register_terms_checkbox")->toggle();
  };
  QWidget window;
  window.resize(600, 800);
  auto* view = new LoginView(services, true, &window);
  view->resize(600, 800);
  window.show();
  int closed = 0;
  QObject::connect(view, &LoginView::closeRequested, [&] { ++closed; });

  // The bare user while the address waits for its confirmation.
  fake.signUpForm = test::FakeVadavuvBackend::SignUpForm::bareUser;
  fake.signUpNeedsConfirmation = true;
  QTest::mouseClick(child<ui::VadavuvTextButton>(view, "create_account_button"), Qt::LeftButton);
  RegisterView* form = test::namedChild<RegisterView>(view, QStringLiteral("registerView"));
  ASSERT_TRUE(form);
  // Empty means the signal never came, so the later comparison with true fails both for a missing
  // signal and for a false value. The controller is asked inside the slot because the form does
  // not outlast the closing.
  std::optional<bool> toldToConfirm;
  QObject::connect(form, &RegisterView::registered, [&] { toldToConfirm = form->controller().awaitsConfirmation(); });
  fill(form, "later@example.com");
  QTest::mouseClick(child<ui::VadavuvButton>(form, "register_submit_button"), Qt::LeftButton);
  ASSERT_TRUE(pumpUntil([&] { return closed == 1; }));
  EXPECT_EQ(toldToConfirm, true);
  EXPECT_FALSE(stack().notifier->user());
  // Without a session the record cannot be created yet, so the backend must not be asked to.
  EXPECT_TRUE(fake.backend().requestsTo("/api/user").empty());
  // Lets the old form go, so the next lookup by the same name cannot find it.
  test::processPendingEvents();

  // A session, but the backend does not create the record: said under the form, with Retry.
  fake.signUpForm = test::FakeVadavuvBackend::SignUpForm::topLevelSession;
  fake.signUpNeedsConfirmation = false;
  // A fixed route replaces the fake's own answer to the creation request. The body is plain text,
  // so the failure must be handled without JSON to read.
  fake.backend().route("/api/user", test::FakeHttpResponse{503, "down", "text/plain"});
  QTest::mouseClick(child<ui::VadavuvTextButton>(view, "create_account_button"), Qt::LeftButton);
  form = test::namedChild<RegisterView>(view, QStringLiteral("registerView"));
  ASSERT_TRUE(form);
  fill(form, "new@example.com");
  QTest::mouseClick(child<ui::VadavuvButton>(form, "register_submit_button"), Qt::LeftButton);
  auto* retry = child<ui::VadavuvButton>(form, "register_retry_button");
  ASSERT_TRUE(retry);
  // The button can be found before the answer has arrived, so its mere existence proves nothing.
  // The wait needs it visible as well as the loading finished.
  ASSERT_TRUE(pumpUntil([&] { return !form->controller().isLoading() && retry->isVisibleTo(&window); }));
  // Still 1 from the first half: a missing record must not close the view.
  EXPECT_EQ(closed, 1);
  auto* confirmation = child<ui::VadavuvTextField>(form, "register_confirm_password_field");
  EXPECT_EQ(confirmation->errorText(), RegisterViewController::recordNotCreatedText());
  // The account exists and its session is kept, but there is no profile. Retry builds on exactly
  // this state.
  EXPECT_TRUE(stack().notifier->user());
  EXPECT_FALSE(stack().notifier->userInfo());

  test::FakeVadavuvBackend::Account* account = fake.account("new@example.com");
  ASSERT_TRUE(account);
  // Replaces the failing route. The handler also has to set hasRecord, because the profile read
  // that follows the creation is answered from the account.
  fake.backend().route("/api/user", [account](const test::FakeHttpRequest&) {
    account->hasRecord = true;
    return test::FakeHttpResponse{201, R"({"created":true})"};
  });
  QTest::mouseClick(retry, Qt::LeftButton);
  ASSERT_TRUE(pumpUntil([&] { return closed == 2; }));
  ASSERT_TRUE(stack().notifier->userInfo());
  EXPECT_EQ(stack().notifier->userInfo()->user.email, "new@example.com");
}

// The repeated "garmin" must give one chip in its first position. The lookup returns an empty name
// for "whoop", and then the id itself is the label.
TEST(UserInfoCardTest, NamesTheUserAndOneChipPerIntegration) {
  VadavuvUserInfo info;
  info.user.displayName = "maija";
  info.user.email = "m@example.com";
  info.integrations = {"garmin", "polar", "garmin", "whoop"};
  auto names = [](const QString& n) {
    return n == "garmin" ? QStringLiteral("Garmin Connect") : n == "polar" ? QStringLiteral("Polar Flow") : QString();
  };
  // The letter is upper-cased, while the name line keeps the name as written.
  EXPECT_EQ(UserInfoCard::avatarLetter(info.user), "M");
  EXPECT_EQ(UserInfoCard::nameLine(info.user), "maija");
  EXPECT_EQ(UserInfoCard::chipLabels(info, names), (QStringList{"Garmin Connect", "Polar Flow", "whoop"}));
  UserInfoCard card(info, names);
  EXPECT_TRUE(child<QLabel>(&card, "accountIntegrationsHeading"));
  EXPECT_EQ(child<QLabel>(&card, "accountNameLine")->text(), "maija");
  EXPECT_EQ(child<QLabel>(&card, "accountSignedInLine")->text(), "Signed in");

  info.user.displayName.clear();
  info.integrations.clear();
  EXPECT_EQ(UserInfoCard::avatarLetter(info.user), "M");
  EXPECT_EQ(UserInfoCard::nameLine(info.user), "m@example.com");
  // With no integrations the heading and the divider are not built at all, so the lookups find
  // nothing.
  UserInfoCard plain(info, names);
  EXPECT_FALSE(child<QLabel>(&plain, "accountIntegrationsHeading"));
  EXPECT_FALSE(child<QWidget>(&plain, "accountDivider"));
  info.user.email.clear();
  // With neither name nor email there is no first character to take, and the result is an empty
  // string.
  EXPECT_EQ(UserInfoCard::avatarLetter(info.user), "");
}

}  // namespace
}  // namespace vadavuv::authentication
