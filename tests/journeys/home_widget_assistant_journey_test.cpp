// Home's widget composer: the user describes a widget and the backend's answer lands on the
// dashboard and in its file; on the desktop, "Copy and describe changes" on that widget's menu asks
// for a changed copy, says why when the backend refuses, and places the copy once it answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "assistant_chat_steps.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/data/dashboard.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/home_page.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

class HomeWidgetAssistantJourney : public ::testing::TestWithParam<QSize> {};

// The backend's answer carrying a table of nights titled `title`.
Json tableAnswer(const QString& id, const QString& title) {
  ui::VadavuvWidgetSpecV2 table;
  table.id = id;
  table.title = title;
  ui::TablePresentation presentation;
  presentation.columns = {"sleep.duration"};
  table.presentation = presentation;
  ui::AnalyticsQueryData query;
  query.dataset = QString("sleep");
  table.data = query;
  table.layout.width = 6;
  table.layout.height = 3;
  return Json{{"type", "tool_instruction"},
              {"tool", "create_or_update_dashboard_widget"},
              {"arguments", {{"vadavuv_widget", table.toMap()}}}};
}

// The titles of the widgets the dashboard files hold.
QStringList storedTitles(JourneyDriver& app) {
  QStringList titles;
  app.fireTimers();
  if (auto dashboards = app.objects().dashboardRepository())
    for (const auto& d : dashboards->loadDashboards())
      for (const auto& w : d.widgets) titles << w.title;
  return titles;
}

TEST_P(HomeWidgetAssistantJourney, ADescribedWidgetIsPlacedAndACopyWithChangesFollowsARefusal) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  assistant.widgetGenerateAnswer = tableAnswer("from-backend", "Nights");
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  if (app.isPhone()) {
    EXPECT_TRUE(app.goByTabBar("Home"));
  } else {
    EXPECT_TRUE(app.goBySidebar({"Home"}));
  }
  app.settle();
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);

  // The empty dashboard's composer: described, sent, placed.
  QWidget* prompt = app.waitForWidget("aiWidgetPrompt", home);
  ASSERT_TRUE(prompt) << "the empty dashboard offers no widget composer";
  ASSERT_TRUE(app.type(prompt, "a table of my nights"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(app.waitFor([&] {
    for (const auto& w : controller->currentDashboardWidgets())
      if (w.title == "Nights") return true;
    return false;
  })) << "the described widget is not on the dashboard";
  app.settle();
  // The composer put the page in edit mode; leaving it stores the dashboard.
  if (controller->dashboards().isEditMode() && app.find("editDashboardButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
  ASSERT_TRUE(app.waitFor([&] { return storedTitles(app).contains("Nights"); })) << storedTitles(app).join(", ").toStdString();

  // A phone's widget menu offers no copies.
  if (app.isPhone()) return;
  // Copy and describe changes: the backend first refuses (rate limit), then answers.
  assistant.widgetStatus = 429;
  assistant.widgetCopyAnswer = tableAnswer("copy-from-backend", "Nights with naps");
  app.settle();
  // The actions button shows under the pointer.
  auto* tile = app.first<ui::DashboardWidgetWithActionButtons>(home);
  ASSERT_TRUE(tile) << "the dashboard shows no widget tile";
  ASSERT_TRUE(app.moveMouseTo(tile, tile->rect().center()));
  app.settle();
  QWidget* actions = app.waitForWidget("widgetActionsButton", tile);
  ASSERT_TRUE(actions) << "the widget shows no actions button";
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(actions)); },
                            [&](QWidget* menu) { ASSERT_TRUE(app.click("Copy and describe changes", menu)); }));
  app.settle();
  QWidget* copyPrompt = app.waitForWidget("copyWithAdditionsPrompt");
  ASSERT_TRUE(copyPrompt) << "no composer for the changes opened";
  // The composer's field has the keyboard as it opens: typed words and Return go to it.
  ASSERT_TRUE(app.waitFor([&] { return QApplication::focusWidget() == copyPrompt; })) << "the field has no focus";
  ASSERT_TRUE(app.typeHere("add naps"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return app.logged(QStringLiteral("Failed to copy widget")); }))
      << app.log().filter(QStringLiteral("idget")).join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(app.logged(QStringLiteral("Too many requests. Please wait a few moments before trying again.")))
      << app.log().filter(QStringLiteral("idget")).join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(app.waitFor([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (JourneyDriver::isShown(top) && app.find("Too many requests. Please wait a few moments before trying again.", top))
        return true;
    return false;
  })) << "the refusal is not shown\n" << app.log().filter(QStringLiteral("oast")).join(QLatin1Char('\n')).toStdString()
     << app.log().filter(QStringLiteral("nack")).join(QLatin1Char('\n')).toStdString();
  assistant.widgetStatus = 200;
  copyPrompt = app.waitForWidget("copyWithAdditionsPrompt");
  ASSERT_TRUE(copyPrompt) << "the composer closed on the refusal";
  ASSERT_TRUE(app.type(copyPrompt, "add naps"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] {
    for (const auto& w : controller->currentDashboardWidgets())
      if (w.title == "Nights with naps") return true;
    return false;
  })) << "the copy is not on the dashboard";
  app.settle();
  if (controller->dashboards().isEditMode() && app.find("editDashboardButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
  ASSERT_TRUE(app.waitFor([&] {
    const QStringList titles = storedTitles(app);
    return titles.contains("Nights") && titles.contains("Nights with naps");
  })) << storedTitles(app).join(", ").toStdString();
}

// Signed out, the empty dashboard's composer asks the user to sign in rather than blaming the
// connection, and nothing is placed.
TEST_P(HomeWidgetAssistantJourney, SignedOutTheComposerAsksToSignIn) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  assistant.widgetGenerateAnswer = tableAnswer("from-backend", "Nights");
  ASSERT_TRUE(app.start());
  if (app.isPhone()) {
    EXPECT_TRUE(app.goByTabBar("Home"));
  } else {
    EXPECT_TRUE(app.goBySidebar({"Home"}));
  }
  app.settle();
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  QWidget* prompt = app.waitForWidget("aiWidgetPrompt", home);
  ASSERT_TRUE(prompt) << "the empty dashboard offers no widget composer";
  ASSERT_TRUE(app.type(prompt, "a table of my nights"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  const QString signIn = QStringLiteral("Sign in to create widgets with the assistant.");
  EXPECT_TRUE(app.waitFor([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (JourneyDriver::isShown(top) && app.find(signIn, top)) return true;
    return false;
  })) << app.log().filter(QStringLiteral("idget")).join(QLatin1Char('\n')).toStdString();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!JourneyDriver::isShown(top)) continue;
    EXPECT_FALSE(app.find("Connection failed. Please check your internet connection and try again.", top));
  }
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  EXPECT_TRUE(controller->currentDashboardWidgets().empty());
}

// Home › Add widget, and the dialog's own chat ("AI Chat" on a phone): the user describes the
// widget, the assistant's answer becomes the dialog's widget (its preview), and Save places it on
// the dashboard; the dashboard's own Save stores it in its file. The chat is the dialog's, with the dialog's hint.
TEST_P(HomeWidgetAssistantJourney, TheWidgetDialogsChatShapesTheWidgetThatSaveStores) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget",
                                                    tableAnswer("dialog-nights", "Nights from the dialog")["arguments"], "call-d1") +
              FakeAssistantBackend::delta("Here is a table of your nights.") + FakeAssistantBackend::done();
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Home") : app.goBySidebar({"Home"}));
  app.settle();

  const auto inTheDialog = [&](QWidget* dialog) {
    if (app.isPhone()) {
      ASSERT_TRUE(app.click("AI Chat", dialog));
      app.settle();
    }
    assistant::AgentChatApp* chat = nullptr;
    ASSERT_TRUE(app.waitFor([&] {
      for (auto* c : dialog->findChildren<assistant::AgentChatApp*>())
        if (JourneyDriver::isShown(c)) chat = c;
      return chat != nullptr;
    })) << "the widget dialog shows no chat";
    auto* field = app.find<QPlainTextEdit>("agentChatField", chat);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->placeholderText().startsWith("e.g., \"Create a heart rate chart\"")) << field->placeholderText().toStdString();
    ASSERT_TRUE(app.type(field, "A table of my nights"));
    ASSERT_TRUE(app.press(Qt::Key_Return));
    // A write may wait for the user's approval first.
    ASSERT_TRUE(app.waitFor([&] {
      if (QWidget* approve = app.find("agentChatApprove", chat)) {
        EXPECT_TRUE(app.click(approve));
        return false;
      }
      return assistantText(app, chat).endsWith("Here is a table of your nights.") && assistant.toolResults().size() == 1;
    })) << "the answer never finished: \"" << assistantText(app, chat).toStdString() << "\", results "
         << assistant.toolResults().size() << ", streams " << assistant.streamRequests().size();
    // The dialog's own handler took the write: the message the backend got is its decorated one.
    EXPECT_EQ(assistant.toolResults()[0].body["status"], "success") << assistant.toolResults()[0].body.dump();
    const std::string sent = assistant.streamRequests()[0]["user_input"].get<std::string>();
    EXPECT_NE(sent.find("A table of my nights"), std::string::npos) << sent;
    ASSERT_TRUE(app.waitFor([&] {
      auto* title = app.find<QLabel>("widgetDialogTitle", dialog);
      return storedTitles(app).contains("Nights from the dialog") || (title && title->text().contains("Nights from the dialog")) ||
             app.find("Nights from the dialog", app.find("widgetPreview", dialog));
    })) << "the dialog does not show the assistant's widget";
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  };
  if (app.isPhone()) {
    QWidget* plus = app.find("phoneAddButton");
    ASSERT_TRUE(plus) << "the phone form shows no + button";
    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click(plus)); },
                               {[&](QWidget* sheet) { ASSERT_TRUE(app.click("addSheetWidget", sheet)); }, inTheDialog}));
  } else {
    QWidget* add = app.find("addWidgetButton");
    if (!add) add = app.find("emptyStateAddWidget");
    ASSERT_TRUE(add) << "Home shows no Add widget";
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(add)); }, inTheDialog));
  }
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  const auto placed = [&] {
    QStringList titles;
    for (const auto& w : controller->currentDashboardWidgets()) titles << w.title;
    return titles;
  };
  ASSERT_TRUE(app.waitFor([&] { return placed().contains("Nights from the dialog"); }))
      << "the dashboard shows " << placed().join(", ").toStdString();
  // The dashboard's edits are stored with its Save.
  if (controller->dashboards().isEditMode()) {
    app.settle();
    ASSERT_TRUE(app.click(app.isPhone() ? "phoneEditButton" : "editDashboardButton"));
  }
  ASSERT_TRUE(app.waitFor([&] { return storedTitles(app).contains("Nights from the dialog"); }))
      << "the dashboard file holds " << storedTitles(app).join(", ").toStdString();
}

// Shown in any window now (the toasts lie over the window on their own layer).
bool anyWindowShows(JourneyDriver& app, const QString& text) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (JourneyDriver::isShown(top) && app.find(text, top)) return true;
  return false;
}

// The widget composer's attach button: with nothing on the dashboard it says to add widgets
// first; on a lane dashboard (desktop) the section's composer lists the dashboard's widgets, the
// chosen one shows as a chip that can be dropped again, and the prompt goes out with it as context.
TEST_P(HomeWidgetAssistantJourney, TheComposerAttachesADashboardWidgetAsContext) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  assistant.widgetGenerateAnswer = tableAnswer("nights-widget", "Nights");
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Home") : app.goBySidebar({"Home"}));
  app.settle();
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);

  // The empty dashboard: nothing to attach.
  QWidget* attach = app.waitForWidget("aiWidgetAttach", home);
  ASSERT_TRUE(attach) << "the empty dashboard's composer has no attach button";
  ASSERT_TRUE(app.click(attach));
  EXPECT_TRUE(app.waitFor([&] { return anyWindowShows(app, "Add widgets to the dashboard first."); }))
      << "no notice that the dashboard has no widgets";
  EXPECT_TRUE(anyWindowShows(app, "No widgets available"));
  if (app.isPhone()) return;

  // A lane dashboard with one described widget.
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.goByPalette("Create new dashboard", "Create new dashboard")); },
                            [&](QWidget* dialog) {
                              ASSERT_TRUE(app.type("dashboardName", "Nights lanes", dialog));
                              ASSERT_TRUE(app.click("laneLayout", dialog));
                              ASSERT_TRUE(app.click("Add", dialog));
                            }));
  ASSERT_TRUE(app.waitFor([&] {
    const auto& d = controller->selectedDashboard();
    return d && d->name == "Nights lanes" && d->layoutType == dashboard::DashboardLayoutType::lane;
  })) << "the new lane dashboard is not shown";
  app.settle();
  ASSERT_TRUE(app.click(app.waitForWidget("+ Add Lane")));
  app.settle();
  const auto describe = [&]() -> ::testing::AssertionResult {
    // A new lane has no section yet: its Add Section makes one.
    QWidget* button = app.find("Describe new widget");
    if (!button) {
      if (auto ok = app.click("Add Section"); !ok) return ok;
      app.settle();
      button = app.waitForWidget("Describe new widget");
    }
    if (!button) return ::testing::AssertionFailure() << "the lane's section offers no Describe new widget";
    return app.click(button);
  };
  ASSERT_TRUE(describe());
  app.settle();
  QWidget* prompt = app.waitForWidget("aiWidgetPrompt");
  ASSERT_TRUE(prompt) << "Describe new widget opened no composer";
  ASSERT_TRUE(app.type(prompt, "a table of my nights"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] {
    for (const auto& w : controller->currentDashboardWidgets())
      if (w.title == "Nights") return true;
    return false;
  })) << "the described widget is not on the lane dashboard";
  app.settle();

  // The next composer offers it; attached, it shows as a chip, which drops it again. (The
  // dashboard's docked composer has a prompt too: this one is the card's, which has the button.)
  assistant.widgetGenerateAnswer = tableAnswer("naps-widget", "Naps");
  ASSERT_TRUE(describe());
  app.settle();
  QWidget* attachButton = app.waitForWidget("aiWidgetAttach");
  ASSERT_TRUE(attachButton) << "the section's composer has no attach button";
  QPointer<QWidget> creator = attachButton->parentWidget();
  const auto attachNights = [&] {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("aiWidgetAttach", creator)); },
                              [&](QWidget* sheet) {
                                EXPECT_TRUE(app.find("Attach widget context", sheet));
                                ASSERT_TRUE(app.click("Nights", sheet));
                              }));
    app.settle();
  };
  attachNights();
  QWidget* chip = app.waitForWidget("widgetAttachmentChip", creator);
  ASSERT_TRUE(chip) << "the attached widget shows no chip";
  EXPECT_EQ(chip->accessibleName(), "Nights");
  ASSERT_TRUE(app.click("removeWidgetAttachment", chip));
  app.settle();
  EXPECT_TRUE(app.waitFor([&] { return creator && !app.find("widgetAttachmentChip", creator); }))
      << "the dropped widget's chip stays";
  attachNights();
  ASSERT_TRUE(app.waitForWidget("widgetAttachmentChip", creator));
  // The card grows with its chips: nothing of the composer scrolls out of it.
  QScrollArea* cardScroll = nullptr;
  for (QWidget* up = creator; up && !cardScroll; up = up->parentWidget()) cardScroll = qobject_cast<QScrollArea*>(up);
  ASSERT_TRUE(cardScroll);
  EXPECT_FALSE(cardScroll->verticalScrollBar()->isVisible()) << "the composer's card scrolls its composer";

  const auto generations = [&] { return app.backend().backend().requestsTo("/api/ai/widget-generate"); };
  const std::size_t sent = generations().size();
  ASSERT_TRUE(app.type("aiWidgetPrompt", "naps like these nights", creator));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return generations().size() > sent; })) << "the prompt was not sent";
  const QByteArray body = generations().back().body;
  // The context is the widget as the dashboard holds it (placed under an id of its own).
  QString nightsId;
  for (const auto& w : controller->currentDashboardWidgets())
    if (w.title == "Nights") nightsId = w.id;
  ASSERT_FALSE(nightsId.isEmpty());
  // The input carries the user's words and, after them, the attached widgets.
  const Json request = Json::parse(body.toStdString(), nullptr, false);
  ASSERT_TRUE(request.is_object() && request.contains("input")) << body.toStdString();
  const QString input = QString::fromStdString(request["input"].get<std::string>());
  const QString open = QStringLiteral("<user_attached_context>");
  const qsizetype from = input.indexOf(open);
  const qsizetype to = input.indexOf(QStringLiteral("</user_attached_context>"));
  ASSERT_TRUE(from >= 0 && to > from) << input.toStdString();
  const Json context = Json::parse(input.mid(from + open.size(), to - from - open.size()).toStdString(), nullptr, false);
  ASSERT_TRUE(context.contains("attachments") && context["attachments"].size() == 1) << input.toStdString();
  EXPECT_EQ(context["attachments"][0]["widget_id"], nightsId.toStdString());
  EXPECT_EQ(context["attachments"][0]["widget_name"], "Nights");
  ASSERT_TRUE(app.waitFor([&] {
    for (const auto& w : controller->currentDashboardWidgets())
      if (w.title == "Naps") return true;
    return false;
  })) << "the second widget is not placed";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeWidgetAssistantJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
