// With Finnish chosen every page a user reaches by the sidebar (desktop) or by the tab bar, the
// pages sheet and the settings list (phone) reads Finnish: no label, button, tab, header,
// placeholder, title or tool tip of a shown widget holds an English word, names aside.
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>

#include <set>

#include <nlohmann/json.hpp>

#include "features/explorer/training/session_explorer_page.h"
#include "journeys/assistant_chat_steps.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/command_row.h"
#include "navigation/ios/ios_tab_bar.h"
#include "navigation/sidebar/sidebar_item.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// The explorer's first row's menu, opened as the window system opens it (a context-menu event on
// the row), with `inside` run in it.
void withFirstRowMenu(JourneyDriver& app, const QString& where, const std::function<void(QWidget* menu)>& inside) {
  QWidget* table = app.find("explorerTable");
  ASSERT_TRUE(table) << where.toStdString() << ": no sessions table";
  auto* view = table->findChild<QTableView*>();
  ASSERT_TRUE(view);
  ASSERT_TRUE(app.waitFor([&] { return view->model()->rowCount() > 0; }));
  const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
  ASSERT_TRUE(app.withModal(
      [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
      },
      inside));
}

// The row menu's "Add to Workbench" puts the session on the workbench, whose map and graph then
// show.
void expectFinnishRowMenu(JourneyDriver& app, const QString& where) {
  ASSERT_NO_FATAL_FAILURE(withFirstRowMenu(app, where, [&](QWidget* menu) {
    app.settle();
    expectPageReadsFinnish(menu, where + QStringLiteral(" › row menu"));
    EXPECT_TRUE(app.click(l10n::uiText(l10n::ExplorerText::explorerAddToWorkbench), menu));
  }));
  auto* page = app.first<explorer::SessionExplorerPageWithDrawer>();
  ASSERT_TRUE(page);
  ASSERT_TRUE(app.waitFor([&] { return !page->state()->workbench().sessions().empty(); }))
      << "the session did not come onto the workbench";
  app.settle();
  app.fireTimers();
  app.settle();
  expectPageReadsFinnish(app.window(), where + QStringLiteral(" › workbench"));
}

// Home's add-widget dialog with the graph type chosen and a series added: the dialog and the
// graph editor. Escape closes it unsaved.
void expectFinnishGraphEditor(JourneyDriver& app, const QString& where) {
  addWidget(app, [&](QWidget* dialog) {
    app.settle();
    expectPageReadsFinnish(dialog, where + QStringLiteral(" › add widget"));
    chooseWidgetType(app, dialog, l10n::uiText(l10n::HomeText::homeKindGraph));
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    QWidget* editor = app.waitForWidget("graphWidgetEditor", dialog);
    ASSERT_TRUE(editor) << "the graph type shows no graph editor";
    ASSERT_TRUE(app.click("addMetric", editor));
    app.settle();
    expectPageReadsFinnish(dialog, where + QStringLiteral(" › graph editor"));
    EXPECT_TRUE(app.press(Qt::Key_Escape));
  });
}

// The pre-made sleep dashboard added by the new-dashboard dialog (on a phone from the "+" sheet):
// the dialog, then the dashboard's tiles with their titles and messages.
void expectFinnishSleepDashboard(JourneyDriver& app, const QString& where) {
  const auto choose = [&](QWidget* dialog) {
    app.settle();
    expectPageReadsFinnish(dialog, where + QStringLiteral(" › new dashboard"));
    ASSERT_TRUE(app.click(l10n::uiText(l10n::HomeText::homePremade), dialog));
    app.settle();
    expectPageReadsFinnish(dialog, where + QStringLiteral(" › new dashboard › pre-made"));
    ASSERT_TRUE(app.click("premadeRow2", dialog));
    ASSERT_TRUE(app.click(l10n::uiText(l10n::GraphText::graphAdd), dialog));
  };
  if (app.isPhone()) {
    QWidget* plus = app.find("phoneAddButton");
    ASSERT_TRUE(plus) << "the phone form shows no + button";
    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click(plus)); },
                               {[&](QWidget* sheet) {
                                  expectPageReadsFinnish(sheet, where + QStringLiteral(" › add sheet"));
                                  ASSERT_TRUE(app.click("addSheetDashboard", sheet));
                                },
                                choose}));
  } else {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("createDashboardButton")); }, choose));
  }
  app.settle();
  app.fireTimers();
  app.settle();
  expectPageReadsFinnish(app.window(), where + QStringLiteral(" › sleep dashboard"));
}

// A session's details opened from the explorer's row menu: the desktop's window, then the same
// window hidden to its tab (the chip's tool tip); a phone's pushed page, left by its back button.
void expectFinnishSessionDetails(JourneyDriver& app, const QString& where) {
  ASSERT_NO_FATAL_FAILURE(withFirstRowMenu(
      app, where, [&](QWidget* menu) { EXPECT_TRUE(app.click(l10n::uiText(l10n::ExplorerText::explorerOpenDetails), menu)); }));
  app.settle();
  app.fireTimers();
  app.settle();
  expectPageReadsFinnish(app.window(), where + QStringLiteral(" › tiedot"));
  if (app.isPhone()) {
    EXPECT_TRUE(app.click("pushedPageBackButton"));
    return;
  }
  ASSERT_TRUE(app.click(app.waitForWidget("hideToTabButton")));
  app.settle();
  expectPageReadsFinnish(app.window(), where + QStringLiteral(" › tiedot välilehdellä"));
  ASSERT_TRUE(app.click(app.waitForWidget("closeTabButton")));
  app.settle();
}

// The connectable integrations' own pages, opened from their rows, and Garmin's history import.
void expectFinnishIntegrationPages(JourneyDriver& app) {
  for (const char* key : {"garmin", "polar", "oura", "intervals"}) {
    const QString where = QStringLiteral("Integraatiot › ") + QLatin1String(key);
    ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Integraatiot") : app.goBySidebar({"Integraatiot"})) << where.toStdString();
    ASSERT_TRUE(app.click(app.waitForWidget(QStringLiteral("integrationRow_") + QLatin1String(key)))) << where.toStdString();
    QWidget* page = app.waitForWidget(QStringLiteral("integrationInfoPage_") + QLatin1String(key));
    ASSERT_TRUE(page) << where.toStdString() << ": the row opened no page";
    app.settle();
    app.fireTimers();
    app.settle();
    expectPageReadsFinnish(app.window(), where);
    if (QLatin1String(key) == QLatin1String("garmin")) {
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("importHistoryButton", page)); },
                                [&](QWidget* dialog) {
                                  app.settle();
                                  expectPageReadsFinnish(dialog, where + QStringLiteral(" › tuo historia"));
                                  EXPECT_TRUE(app.click("historicalImportClose", dialog));
                                }));
    }
    if (app.isPhone()) {
      EXPECT_TRUE(app.click("pushedPageBackButton"));
    }
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// A phone's settings rows that open a page or a sheet or picker of their own: each read, then
// left by the back button or by Escape.
void expectFinnishSettingsRows(JourneyDriver& app, const QString& settingsPage, const QStringList& pageRows,
                               const QStringList& pickerRows, const PageCheck& check = {}) {
  const auto openSettingsPage = [&] {
    if (QWidget* back = app.find("pushedPageBackButton"); back && JourneyDriver::isShown(back)) (void)app.click(back);
    if (QWidget* back = app.find(l10n::uiText(l10n::ShellText::back)); back && !app.first<navigation::IOSTabBar>())
      (void)app.click(back);
    ASSERT_TRUE(app.goByTabBar("Asetukset"));
    ASSERT_TRUE(app.click(app.waitForWidget(settingsPage))) << settingsPage.toStdString();
    app.settle();
  };
  for (const QString& row : pageRows) {
    openSettingsPage();
    if (::testing::Test::HasFatalFailure()) return;
    const QString where = QStringLiteral("Asetukset › ") + settingsPage + QStringLiteral(" › ") + row;
    ASSERT_TRUE(app.click(app.waitForWidget(row))) << where.toStdString();
    app.settle();
    app.fireTimers();
    app.settle();
    expectPageReadsFinnish(app.window(), where, check);
  }
  for (const QString& row : pickerRows) {
    openSettingsPage();
    if (::testing::Test::HasFatalFailure()) return;
    const QString where = QStringLiteral("Asetukset › ") + settingsPage + QStringLiteral(" › ") + row;
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(app.waitForWidget(row))) << where.toStdString(); },
                              [&](QWidget* dialog) {
                                app.settle();
                                expectPageReadsFinnish(dialog, where, check);
                                EXPECT_TRUE(app.press(Qt::Key_Escape));
                              }))
        << where.toStdString();
  }
  openSettingsPage();
}

// A page and the road to it: the sidebar's path on the desktop; on a phone a tab, then a row of
// the pages sheet or of the settings list.
struct Page {
  QStringList sidebar;
  QString tab;
  QString sheetRow;
  QString settingsRow;
  bool phoneOnly = false;
};

::testing::AssertionResult goTo(JourneyDriver& app, const Page& page) {
  if (!app.isPhone()) return app.goBySidebar(page.sidebar);
  if (!page.sheetRow.isEmpty()) return app.goByPagesSheet(page.sheetRow);
  // A settings page pushed over the tab bar is left by its back button first.
  if (QWidget* back = app.find(l10n::uiText(l10n::ShellText::back)); back && !app.first<navigation::IOSTabBar>())
    (void)app.click(back);
  ::testing::AssertionResult went = app.goByTabBar(page.tab);
  if (!went || page.settingsRow.isEmpty()) return went;
  return app.click(app.waitForWidget(page.settingsRow));
}

class PagesLanguageJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(PagesLanguageJourney, EveryPageSpeaksFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // A session two days old, so the pages' lists hold a row.
  const std::int64_t twoDaysAgo = QDateTime(QDate::currentDate().addDays(-2), QTime(7, 0)).toMSecsSinceEpoch();
  const QString path = writeRunFit(app.home(), twoDaysAgo, QStringLiteral("recent_run.fit"));
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  // And one older than the explorer's first range, so it says that older sessions exist.
  const std::int64_t longAgo = QDateTime(QDate::currentDate().addDays(-100), QTime(7, 0)).toMSecsSinceEpoch();
  const QString old = writeRunFit(app.home(), longAgo, QStringLiteral("old_run.fit"));
  ASSERT_FALSE(old.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, old));
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();

  const Page pages[] = {
      {{"Koti"}, "Koti", {}, {}},
      {{"Tutki", "Harjoitukset"}, {}, "Harjoitukset", {}},
      {{"Tutki", "Metriikat"}, {}, "Metriikat", {}},
      {{"Tutki", "Uni"}, {}, "Uni", {}},
      {{"Suunnittelu"}, {}, "Suunnittelu", {}},
      {{"Integraatiot"}, "Integraatiot", {}, {}},
      {{"Asetukset", "Yleiset"}, "Asetukset", {}, "Yleiset"},
      {{"Asetukset", "Mukautetut metriikat"}, "Asetukset", {}, "Mukautetut metriikat"},
      {{"Asetukset", "Tunnisteet"}, "Asetukset", {}, "Tunnisteet"},
      {{"Asetukset", "Mukautetut skriptit"}, "Asetukset", {}, "Mukautetut skriptit"},
      // A phone's own pages: the athlete's settings (on the desktop part of General) and the
      // assistant's tab. Licenses is left out until its texts are Finnish.
      {{"Asetukset", "Urheilija"}, "Asetukset", {}, "Urheilija", true},
      {{"vadavuv.ai"}, "vadavuv.ai", {}, {}, true},
  };
  for (const Page& page : pages) {
    if (page.phoneOnly && !app.isPhone()) continue;
    const QString where = page.sidebar.join(QStringLiteral(" › "));
    ASSERT_TRUE(goTo(app, page)) << where.toStdString();
    app.settle();
    app.fireTimers();
    app.settle();
    expectPageReadsFinnish(app.window(), where);
    if (page.sidebar.value(1) == QLatin1String("Harjoitukset")) {
      expectFinnishRowMenu(app, where);
      if (!::testing::Test::HasFatalFailure()) expectFinnishSessionDetails(app, where);
    }
    if (page.sidebar.value(0) == QLatin1String("Koti")) {
      expectFinnishGraphEditor(app, where);
      if (!::testing::Test::HasFatalFailure()) expectFinnishSleepDashboard(app, where);
    }
    if (::testing::Test::HasFatalFailure()) return;
  }
  expectFinnishIntegrationPages(app);
  if (::testing::Test::HasFatalFailure()) return;
  if (app.isPhone()) {
    expectFinnishSettingsRows(app, "Urheilija", {},
                              {"Sykealueet", "Tehoalueet", "Vauhtialueet", "Maksimisyke", "Nopeuden yksikkö",
                               "FTPa (kynnysvauhti)", "VO2 Max"});
    if (::testing::Test::HasFatalFailure()) return;
    // The date formats are offered by their examples, whose month is the pattern's own "Mar".
    expectFinnishSettingsRows(app, "Yleiset", {"Paikallinen HTTP-rajapinta"},
                              {"Tietojen tallennus", "Päivämäärän muoto", "Kieli"}, {{"Mar"}, {}});
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The script editor's forms that open on a click: a result metric's.
  ASSERT_TRUE(goTo(app, {{"Asetukset", "Mukautetut skriptit"}, "Asetukset", {}, "Mukautetut skriptit"}));
  app.settle();
  ASSERT_TRUE(app.click(app.waitForWidget("Lisää muuttuja")));
  app.settle();
  expectPageReadsFinnish(app.window(), QStringLiteral("Mukautetut skriptit › Lisää muuttuja"));
}

// The chat as the user opens it in Finnish: the Metrics page's vadavuv.ai.
QWidget* openFinnishChat(JourneyDriver& app) {
  EXPECT_TRUE(app.isPhone() ? app.goByPagesSheet("Metriikat") : app.goBySidebar({"Tutki", "Metriikat"}));
  app.settle();
  EXPECT_TRUE(app.click("metricsAssistant"));
  app.settle();
  return app.waitForWidget("metricsChat");
}

// The assistant chat in Finnish: the sign-in notice; signed in, an answer with a read's result
// and a write waiting for approval (its details and its rejection form too), the history menu
// and dialog, and the privacy sheet. What the assistant itself writes is Finnish here, as the
// model answers in the user's language; identifiers stay as they are.
TEST_P(PagesLanguageJourney, TheAssistantChatSpeaksFinnish) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(nlohmann::ordered_json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::delta(QStringLiteral("Katsotaan. ")) +
              FakeAssistantBackend::toolInstruction("get_users_tags", nlohmann::ordered_json::object(), "c0") +
              FakeAssistantBackend::toolInstruction(
                  "schedule_training_session",
                  nlohmann::ordered_json{{"templateId", "tpl-tempo"}, {"scheduledDate", "2030-05-04T07:30:00"}}, "c1") +
              FakeAssistantBackend::toolInstruction(
                  "vadavuv_query_tool", nlohmann::ordered_json{{"metrics", {"training.distance"}}, {"limit", 5}}, "c2") +
              FakeAssistantBackend::delta(QStringLiteral("Valmista.")) + FakeAssistantBackend::done();
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();

  QWidget* chat = openFinnishChat(app);
  ASSERT_TRUE(chat) << "vadavuv.ai opened no chat";
  ASSERT_TRUE(app.waitForWidget("agentChatSignInNotice", chat));
  expectPageReadsFinnish(chat, QStringLiteral("vadavuv.ai, signed out"));

  QPointer<QWidget> shownChat = chat;
  ASSERT_TRUE(signInToChat(app));
  // The sign-in may have left the page (a phone's sign-in is a page of its own).
  if (!shownChat || !JourneyDriver::isShown(shownChat)) chat = openFinnishChat(app);
  ASSERT_TRUE(chat);
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatField", chat) != nullptr; })) << "signed in, the chat stays closed";
  app.settle();
  expectPageReadsFinnish(chat, QStringLiteral("vadavuv.ai"));

  ASSERT_TRUE(app.type(app.find("agentChatField", chat), QStringLiteral("Suunnittele tempojuoksu")));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  QWidget* card = app.waitForWidget("agentChatApproval_c1", chat);
  ASSERT_TRUE(card) << "no approval card for the write";
  app.settle();
  // A tool without a name of its own is named by itself, in capitals, in every language.
  const auto cardName = [&](QWidget* in) {
    auto* label = qobject_cast<QLabel*>(app.find("agentChatApprovalName", in));
    return label ? label->text() : QString();
  };
  EXPECT_EQ(cardName(card), QStringLiteral("SCHEDULE TRAINING SESSION"));
  PageCheck toolName;
  toolName.skip = [](const QWidget* w) {
    auto* label = qobject_cast<const QLabel*>(w);
    return label && label->objectName() == QStringLiteral("agentChatApprovalName") &&
           label->text() == QStringLiteral("SCHEDULE TRAINING SESSION");
  };
  expectPageReadsFinnish(chat, QStringLiteral("vadavuv.ai › hyväksyntä"), toolName);
  ASSERT_TRUE(app.click("agentChatApprovalDetails", card));
  app.settle();
  card = app.waitForWidget("agentChatApproval_c1", chat);
  ASSERT_TRUE(card);
  expectPageReadsFinnish(chat, QStringLiteral("vadavuv.ai › hyväksynnän tiedot"), toolName);
  if (QWidget* result = app.find("agentChatToolResultDetails", chat)) {
    ASSERT_TRUE(app.click(result));
    app.settle();
    expectPageReadsFinnish(chat, QStringLiteral("vadavuv.ai › työkalun tulos"), toolName);
  }
  ASSERT_TRUE(app.click("agentChatReject", app.waitForWidget("agentChatApproval_c1", chat)));
  app.settle();
  ASSERT_TRUE(app.waitForWidget("agentChatRejectInstructions", chat));
  expectPageReadsFinnish(chat, QStringLiteral("vadavuv.ai › hylkäys"), toolName);
  ASSERT_TRUE(app.click("agentChatRejectCancel", chat));
  app.settle();

  // Refused, the write makes way for the query, whose card names it in Finnish; it is refused too.
  ASSERT_TRUE(app.click("agentChatReject", app.waitForWidget("agentChatApproval_c1", chat)));
  ASSERT_TRUE(app.click(app.waitForWidget("agentChatRejectConfirm", chat)));
  card = app.waitForWidget("agentChatApproval_c2", chat);
  ASSERT_TRUE(card) << "no approval card for the query";
  app.settle();
  EXPECT_EQ(cardName(card), QStringLiteral("Vadavuv-tietokysely"));
  expectPageReadsFinnish(chat, QStringLiteral("vadavuv.ai › kyselyn hyväksyntä"));
  ASSERT_TRUE(app.click("agentChatReject", card));
  ASSERT_TRUE(app.click(app.waitForWidget("agentChatRejectConfirm", chat)));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatApprovalCard", chat) == nullptr; })) << "the query's card stayed";
  app.settle();

  // The history: its menu, then the dialog its last item opens.
  QWidget* bar = app.find("agentChatHistory", chat) ? chat : app.find("phoneAppBar");
  ASSERT_TRUE(bar);
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("agentChatHistory", bar)); },
                             {[&](QWidget* menu) {
                                expectPageReadsFinnish(menu, QStringLiteral("vadavuv.ai › historia"));
                                ASSERT_TRUE(app.click(l10n::uiText(l10n::ChatText::chatViewAll).arg(1), menu));
                              },
                              [&](QWidget* dialog) {
                                ASSERT_TRUE(app.waitForWidget("agentChatHistorySearch", dialog));
                                app.settle();
                                expectPageReadsFinnish(dialog, QStringLiteral("vadavuv.ai › keskusteluhistoria"));
                                ASSERT_TRUE(app.type("agentChatHistorySearch", "xyz", dialog));
                                app.fireTimers(dialog);
                                app.settle();
                                expectPageReadsFinnish(dialog, QStringLiteral("vadavuv.ai › keskusteluhistoria, ei osumia"));
                                ASSERT_TRUE(app.click(l10n::uiText(l10n::CommonText::commonClose), dialog));
                              }}));

  // The privacy sheet: the app bar's information, on a phone the options menu's.
  const auto readPrivacy = [&](QWidget* dialog) {
    app.settle();
    expectPageReadsFinnish(dialog, QStringLiteral("vadavuv.ai › tietoa"));
    ASSERT_TRUE(app.click(l10n::uiText(l10n::ChatText::chatGotIt), dialog));
  };
  if (app.find("agentChatInformation", chat)) {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("agentChatInformation", chat)); }, readPrivacy));
  } else {
    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("agentChatOptions", bar)); },
                               {[&](QWidget* menu) {
                                  expectPageReadsFinnish(menu, QStringLiteral("vadavuv.ai › valinnat"));
                                  ASSERT_TRUE(app.click(l10n::uiText(l10n::ChatText::information), menu));
                                },
                                readPrivacy}));
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, PagesLanguageJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
