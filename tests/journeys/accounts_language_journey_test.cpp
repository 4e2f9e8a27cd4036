// With Finnish chosen, what a new user meets first reads Finnish: the sign-in form and its
// refusal, the registration form and its own checks, the licences page, a night's details with
// the kind of sleep in its title, and the sleep comparison graph's axes, legend and tooltip.
// Names (Vadavuv, HRV, Polar) aside.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QTextDocument>

#include "app_settings/screens/licenses_page.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "features/sleep/screens/graph/sleep_multi_session_graph_provider.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/sleep/screens/graph/sleep_multi_session_graph.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/sleep/sync/sleep_sync_services.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "journeys/sleep_explorer_steps.h"
#include "l10n/texts/account_texts.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/sleep_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "support/sleep_side_list_parts.h"

namespace vadavuv::test {
namespace {

using l10n::TextKey;
using l10n::AccountText;
using l10n::SleepText;
using l10n::SettingsText;
using l10n::uiText;

::testing::AssertionResult startInFinnish(JourneyDriver& app) {
  // The first start must succeed before the restart is tried. Its failure is returned unchanged,
  // so the caller's ASSERT_TRUE prints the driver's own message.
  if (auto ok = app.start(); !ok) return ok;
  return restartInFinnish(app);
}

// A field's error as the user reads it under the field: Finnish and the expected text.
void expectFieldError(JourneyDriver& app, const QString& field, QWidget* within, TextKey expected) {
  // A missing field ends this helper alone: ASSERT_TRUE returns from the function it stands in,
  // and the caller carries on with its next step.
  auto* input = app.find<ui::VadavuvTextField>(field, within);
  ASSERT_TRUE(input) << field.toStdString() << " is not shown";
  EXPECT_EQ(input->errorText(), uiText(expected)) << field.toStdString();
  // Comparing with uiText is not enough on its own. If the Finnish table itself held an English
  // sentence, both sides would match, and only this scan would notice.
  EXPECT_TRUE(englishIn(input->errorText()).isEmpty()) << input->errorText().toStdString();
}

// The sign-in form (the desktop's dialog, the phone's page): its texts, a refused sign-in, then
// the registration form with a mismatched confirmation, and back.
void walkTheSignInForms(JourneyDriver& app, QWidget* within) {
  // `within` is the dialog on the desktop and null on the phone, where the form is part of the
  // main window. Lookups then get no parent to search under, and the text checks take the whole
  // window instead.
  ASSERT_TRUE(app.waitForWidget("email_field", within)) << "no sign-in form";
  app.settle();
  expectNoEnglish(within ? within : app.window(), QStringLiteral("kirjautuminen"));
  ASSERT_TRUE(app.type("email_field", QStringLiteral("uusi@example.com"), within));
  ASSERT_TRUE(app.type("password_field", QStringLiteral("vaarin"), within));
  ASSERT_TRUE(app.click("sign_in_submit_button", within));
  auto* email = app.find<ui::VadavuvTextField>("email_field", within);
  ASSERT_TRUE(email);
  // The refusal arrives some time after the click, so the field is polled until it has an error.
  // Its exact wording is left open here; it only has to be free of English.
  ASSERT_TRUE(app.waitFor([&] { return email->hasError(); })) << "a refused sign-in said nothing";
  EXPECT_TRUE(englishIn(email->errorText()).isEmpty()) << email->errorText().toStdString();
  app.settle();
  expectNoEnglish(within ? within : app.window(), QStringLiteral("kirjautuminen, hylätty"));

  ASSERT_TRUE(app.click("create_account_button", within));
  ASSERT_TRUE(app.waitForWidget("register_email_field", within)) << "no registration form";
  app.settle();
  expectNoEnglish(within ? within : app.window(), QStringLiteral("rekisteröityminen"));
  // The two passwords differ in their last digit only, so the mismatch is what the confirmation
  // field has to report.
  ASSERT_TRUE(app.type("register_email_field", QStringLiteral("uusi@example.com"), within));
  ASSERT_TRUE(app.type("register_password_field", QStringLiteral("salasana1"), within));
  ASSERT_TRUE(app.type("register_confirm_password_field", QStringLiteral("salasana2"), within));
  ASSERT_TRUE(app.click("register_submit_button", within));
  app.settle();
  expectFieldError(app, QStringLiteral("register_confirm_password_field"), within, AccountText::authPasswordsDontMatch);
  // Matching, but the terms not accepted.
  ASSERT_TRUE(app.type("register_confirm_password_field", QStringLiteral("salasana1"), within));
  // The terms were not accepted at the first submit either. Together the two expectations
  // therefore also fix the order of the form's checks: a mismatch is reported before the missing
  // acceptance, and both appear under the confirmation field.
  ASSERT_TRUE(app.click("register_submit_button", within));
  app.settle();
  expectFieldError(app, QStringLiteral("register_confirm_password_field"), within, AccountText::authAcceptTerms);
  expectNoEnglish(within ? within : app.window(), QStringLiteral("rekisteröityminen, virhe"));
  // Going back is part of the walk: it has to end on the sign-in form, which the desktop test then
  // closes.
  ASSERT_TRUE(app.click("register_back_button", within));
  ASSERT_TRUE(app.waitForWidget("sign_in_submit_button", within)) << "no way back to the sign-in form";
}

// The parameter is the window size each test builds its driver with. There is no shared SetUp
// because the tests differ in what happens before the restart: two of them store nights between
// the first start and the change to Finnish.
class AccountsLanguageJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(AccountsLanguageJourney, SignInAndRegistrationSpeakFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(startInFinnish(app));
  app.settle();
  if (app.isPhone()) {
    ASSERT_TRUE(app.click("phoneSignInButton"));
    app.settle();
    walkTheSignInForms(app, nullptr);
    return;
  }
  // The first callable opens the dialog and the second is handed it, so the walk searches the
  // dialog and not the window behind it.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("desktop_nav_sign_in_button")); },
                            [&](QWidget* dialog) {
                              walkTheSignInForms(app, dialog);
                              // A failed ASSERT inside the walk returns from the walk only, so
                              // Escape is still pressed and the dialog is not left open by a
                              // failing check.
                              EXPECT_TRUE(app.press(Qt::Key_Escape));
                            }));
}

TEST_P(AccountsLanguageJourney, TheLicensesPageSpeaksFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(startInFinnish(app));
  app.settle();
  if (app.isPhone()) {
    // The destinations are spelled out in Finnish here and not taken from uiText, so the way to
    // the page also depends on the navigation reading Finnish. The phone's row is then found by
    // its text, the desktop's button by its object name.
    ASSERT_TRUE(app.goByTabBar(QStringLiteral("Asetukset")));
    ASSERT_TRUE(app.click(app.waitForWidget(uiText(SettingsText::settingsLicenses))));
  } else {
    ASSERT_TRUE(app.goBySidebar({QStringLiteral("Asetukset"), QStringLiteral("Yleiset")}));
    ASSERT_TRUE(app.click(app.waitForWidget("licensesButton")));
  }
  app.settle();
  auto* page = app.first<licenses::LicensesPage>();
  ASSERT_TRUE(page) << "\"Lisenssit\" opened no licences page";
  app.settle();
  // The licence texts themselves are the libraries' own, in English; the page's words are not.
  bool introShown = false;
  // Labels that are not shown are passed over, so an introduction that exists but stays hidden
  // does not count. The English title is matched exactly and would not be found inside a longer
  // text.
  for (auto* label : page->findChildren<QLabel*>()) {
    if (!JourneyDriver::isShown(label)) continue;
    if (label->text().trimmed() == uiText(SettingsText::licensesIntro)) introShown = true;
    if (label->text() == QStringLiteral("Licenses")) ADD_FAILURE() << "the page is titled in English";
  }
  EXPECT_TRUE(introShown) << "the introduction is not the Finnish one";
  PageCheck check;
  // A widget is skipped when it or any of its ancestors is the licence registry. The climb through
  // the parents is needed because the licence texts sit in widgets below the registry, not in the
  // registry alone.
  check.skip = [](const QWidget* w) {
    for (const QWidget* at = w; at; at = at->parentWidget())
      if (dynamic_cast<const licenses::LicenseRegistryWidget*>(at)) return true;
    return false;
  };
  // The whole window is checked, not just the page, so the navigation around it must read Finnish
  // as well.
  expectPageReadsFinnish(app.window(), QStringLiteral("lisenssit"), check);
}

TEST_P(AccountsLanguageJourney, ANightsDetailsAreTitledWithTheFinnishKindOfSleep) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // The night is named after the morning it ends. If today is 10 May, `night` is 9 May, bedtime is
  // 8 May at 23:00, and eight hours later is 9 May at 07:00, clock changes aside.
  const QDate night = QDate::currentDate().addDays(-1);
  const QDateTime bed(night.addDays(-1), QTime(23, 0));
  sleep::savePolarEntity(*app.database(),
                         sleep::testing::polarNight(night.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)), false);
  // The night is saved before the restart, so the Finnish run finds it already stored when the
  // explorer opens.
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Uni"))
                            : app.goBySidebar({QStringLiteral("Tutki"), QStringLiteral("Uni")}));
  auto* explorerPage = app.first<explorer::SleepExplorerPageWithDrawer>();
  ASSERT_TRUE(explorerPage) << "the sleep explorer did not open";
  // The page can be there before its list has any rows, and opening the first night's details
  // needs one, so the rows are awaited first.
  ASSERT_TRUE(app.waitFor([&] { return !test::sleepNightRows(*explorerPage->findChild<explorer::SleepExplorerSideList*>())->rows().empty(); }));
  app.settle();
  ASSERT_TRUE(openFirstNightsDetails(app, explorerPage, uiText(SleepText::sleepOpenDetails)));
  sleep::SleepDetails* details = nullptr;
  // The condition stores the pointer as it tests it, so `details` is set once the wait succeeds.
  ASSERT_TRUE(app.waitFor([&] { return (details = app.first<sleep::SleepDetails>()) != nullptr; }))
      << "\"Avaa tiedot\" opened no details page";
  app.settle();
  app.fireTimers();
  app.settle();
  auto* title = app.find<QLabel>("sleepDetailsTitle", details);
  ASSERT_TRUE(title) << "the night's details show no title";
  // A Polar night is stored as "sleep".
  EXPECT_EQ(title->text(), QStringLiteral("Uni"));
  expectNoEnglish(details->window(), QStringLiteral("yön tiedot"), {QStringLiteral("hrv")});
}

// A Polar night with heart-rate samples and stages, written back as a sync writes it.
sleep::Sleep polarNightWithSamples(const QDate& morning) {
  // The id is built from the morning's date, as in "2024-05-09-polar", so nights of different
  // mornings stay separate entries.
  sleep::Sleep s;
  s.integration = QStringLiteral("polar");
  s.id = morning.toString(Qt::ISODate) + QStringLiteral("-polar");
  s.type = QStringLiteral("sleep");
  s.date = QDateTime(morning, QTime(0, 0));
  s.startTime = QDateTime(morning.addDays(-1), QTime(23, 0));
  s.endTime = QDateTime(morning, QTime(7, 0));
  s.hrAvg = 52;
  s.hrMax = 60;
  s.hrMin = 45;
  s.lightSleepDuration = 15000;
  // Counted from 23:00, the stages fall at 23:30 (light), 03:00 (deep) and 05:00 (REM), all inside
  // the night.
  s.hypnogram = {{s.startTime.addSecs(1800), sleep::SleepPhase::light},
                 {s.startTime.addSecs(4 * 3600), sleep::SleepPhase::deep},
                 {s.startTime.addSecs(6 * 3600), sleep::SleepPhase::rem}};
  // One sample every 20 minutes from 23:00 to 06:40 makes 24. The remainder varies the values, 48,
  // 50, 52, 54, 56, 49 and so on, which keeps them between 48 and 56 and so within the night's
  // stated minimum of 45 and maximum of 60.
  for (int minute = 0; minute < 8 * 60; minute += 20) s.hrSamples[s.startTime.addSecs(60 * minute)] = 48 + minute % 9;
  return s;
}

// The sleep explorer's comparison graph of two nights: the stages ticked on their chip and the
// combined average chosen in the visualisations, then the pointer over the plot. Its axis titles,
// its legend's series names and the tooltip hold no English word (the provider's name aside).
TEST_P(AccountsLanguageJourney, TheSleepComparisonGraphNamesItsAxesSeriesAndValuesInFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  for (int d = 1; d <= 2; ++d)
    sleep::saveSleep({*app.database(), app.analytical().get()}, polarNightWithSamples(QDate::currentDate().addDays(-d)), true);
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Uni"))
                            : app.goBySidebar({QStringLiteral("Tutki"), QStringLiteral("Uni")}));
  auto* page = app.first<explorer::SleepExplorerPageWithDrawer>();
  ASSERT_TRUE(page) << "the sleep explorer did not open";
  ASSERT_TRUE(app.waitFor([&] { return !test::sleepListShowsLoading(*page->findChild<explorer::SleepExplorerSideList*>()) && !test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->rows().empty(); }));
  app.settle();
  QListView* list = test::sleepNightsView(*page->findChild<explorer::SleepExplorerSideList*>());
  // The list mixes header rows with nights, and opening a header changes the rows, so the
  // positions are worked out afresh at each call. One header followed by two nights gives 1 and 2.
  const auto nightRows = [&] {
    std::vector<int> rows;
    const auto& all = test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->rows();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (!all[i].header) rows.push_back(int(i));
    return rows;
  };
  // Only headers are listed when the month is closed. Pressing row 0, the first header, opens it.
  if (nightRows().empty()) {
    ASSERT_TRUE(app.clickAt(list->viewport(), list->visualRect(test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->index(0)).center()));
    app.settle();
  }
  ASSERT_TRUE(app.waitFor([&] { return nightRows().size() == 2; })) << "the month does not hold both nights";
  // Each night pressed left of its menu button joins the workbench.
  for (std::size_t n = 0; n < 2; ++n) {
    const QModelIndex night = test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->index(nightRows()[n]);
    // The row is scrolled into view before its rectangle is read: visualRect is in viewport
    // coordinates, and a row outside the view could not be pressed there.
    list->scrollTo(night);
    app.settle();
    ASSERT_TRUE(app.clickAt(list->viewport(), list->visualRect(night).center() - QPoint(60, 0)));
    // Waiting for the count to reach n + 1 makes sure one night has joined before the next is
    // pressed.
    ASSERT_TRUE(app.waitFor([&] { return page->state()->workbench().size() == n + 1; })) << "night " << n << " did not join";
    app.settle();
  }
  sleep::SleepMultiSessionGraph* graph = page->workbench()->graph();
  // Two series, one heart-rate line per night, are the starting point for the count of five below.
  ASSERT_TRUE(app.waitFor(
      [&] { return !app.find(QStringLiteral("sleepGraphProgress"), graph) && graph->chart()->seriesCount() == 2; }))
      << "the graph drew no heart rate of the two nights";
  app.settle();

  QWidget* stagesChip = app.find(QStringLiteral("sleepGraphChip_hypnogram"), graph);
  ASSERT_TRUE(stagesChip) << "no chip of the stages";
  ASSERT_TRUE(app.click(stagesChip->findChild<ui::VadavuvCheckbox*>()));
  ASSERT_TRUE(app.waitFor([&] { return page->workbench()->findChild<sleep::SleepMultiSessionGraphProvider*>()->selectedVariables().contains(QStringLiteral("hypnogram")); }));
  ASSERT_TRUE(app.click(QStringLiteral("sleepGraphVisualizationsButton"), graph));
  // findChild also returns hidden widgets, so finding the popover does not mean it is open; the
  // wait for it to be shown has to come before the press inside it.
  auto* popover = graph->findChild<QFrame*>(QStringLiteral("sleepGraphVisualizations"));
  ASSERT_TRUE(popover);
  ASSERT_TRUE(app.waitFor([&] { return JourneyDriver::isShown(popover); }));
  ASSERT_TRUE(app.click(uiText(SleepText::sleepShowCombinedAverage), popover));
  // Five series are the two heart-rate lines, the stages of the two nights and one combined
  // average.
  ASSERT_TRUE(app.waitFor([&] { return graph->chart()->seriesCount() == 5; })) << "no combined average was drawn";
  EXPECT_TRUE(app.press(Qt::Key_Escape));
  app.settle();

  ui::ChartView* chart = graph->chart();
  // The replot brings the plot area up to date with the added series before its centre is used as
  // the pointer's target.
  chart->replotNow();
  ASSERT_TRUE(app.moveMouseTo(chart->plot(), chart->plotArea().center()));
  // Timers are fired on each poll so that a tooltip waiting on one can appear.
  ASSERT_TRUE(app.waitFor([&] {
    app.fireTimers();
    return !chart->trackballTooltipText().isEmpty();
  })) << "the pointer over the plot showed no values";
  // The tooltip is HTML. Turning it into plain text keeps tag and attribute names from being taken
  // for English words.
  QTextDocument tooltip;
  tooltip.setHtml(chart->trackballTooltipText());

  QStringList texts{chart->plot()->xAxis->label(), chart->plot()->yAxis->label(), tooltip.toPlainText()};
  for (int s = 0; s < chart->seriesCount(); ++s) texts << chart->seriesSpec(s).name;
  for (const QString& text : texts)
    EXPECT_TRUE(englishIn(text).isEmpty()) << "\"" << text.toStdString() << "\" reads English ("
                                           << englishIn(text).join(QStringLiteral(", ")).toStdString() << ")";
  // With the stages ticked, the value axis is titled after the sleep phase even though heart rate
  // is drawn too.
  EXPECT_EQ(chart->plot()->yAxis->label(), uiText(SleepText::sleepGraphSleepPhase));
  EXPECT_TRUE(texts.contains(uiText(SleepText::sleepGraphAverageOf).arg(uiText(SleepText::sleepGraphVariableHr))))
      << texts.join(QStringLiteral(" | ")).toStdString();
  // The name is matched together with the " - " before it and the ": " after it, so it has to
  // stand as the label of a value and not merely occur somewhere in the text.
  EXPECT_TRUE(tooltip.toPlainText().contains(QStringLiteral(" - ") + uiText(SleepText::sleepGraphHypnogram) + QStringLiteral(": ")))
      << tooltip.toPlainText().toStdString();
  expectNoEnglish(graph, QStringLiteral("unen vertailukaavio"), {QStringLiteral("polar")});
}

// Each of the four tests runs once per size, eight runs in all, and formName supplies the name of
// each size.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AccountsLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
