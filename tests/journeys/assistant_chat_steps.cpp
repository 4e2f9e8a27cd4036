#include "assistant_chat_steps.h"

#include <QLabel>
#include <QPointer>

#include "features/assistant/screens/agent_message_widget.h"
#include "features/home/controllers/home_dashboards.h"
#include "features/home/controllers/home_page_controller.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/sign_in_state.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::test {

const QString kChatUserEmail = QStringLiteral("aino@example.com");
const QString kChatUserPassword = QStringLiteral("juoksu-2024");

::testing::AssertionResult signInToChat(JourneyDriver& app) { return app.signIn(kChatUserEmail, kChatUserPassword); }

QWidget* openMetricsChat(JourneyDriver& app) {
  // By the labels of the language shown.
  const QString metrics = l10n::uiText(l10n::ShellText::pageMetrics);
  EXPECT_TRUE(app.isPhone() ? app.goByPagesSheet(metrics) : app.goBySidebar({l10n::uiText(l10n::ShellText::pageExplore), metrics}));
  app.settle();
  EXPECT_TRUE(app.click("metricsAssistant"));
  app.settle();
  return app.waitForWidget("metricsChat");
}

QWidget* openChat(JourneyDriver& app) {
  if (app.isPhone()) return openMetricsChat(app);
  EXPECT_TRUE(app.goBySidebar({l10n::uiText(l10n::ShellText::pageHome)}));
  app.settle();
  // The composer stands over a dashboard that holds a widget: one is stored first.
  auto controller = app.objects().homeController();
  EXPECT_TRUE(controller);
  if (!controller) return nullptr;
  EXPECT_TRUE(app.waitFor([&] { return !controller->selectedDashboardName().isEmpty(); }));
  ui::VadavuvWidgetSpecV2 widget;
  widget.id = QStringLiteral("journey-widget");
  widget.title = QStringLiteral("Distance");
  widget.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::statCard);
  widget.layout.width = 4;
  widget.layout.height = 2;
  controller->widgetEdits().placeAndAddNewWidget(widget, std::nullopt, std::nullopt, false);
  // Stored, as a user's add is when edit mode ends: a reload outside edit mode reads the files
  // again, and the one the sign-in set off may come after the add.
  EXPECT_FALSE(controller->dashboards().save().isFailure());
  // That reload runs here, after the add, wherever the clock would have put it.
  controller->dashboards().load();
  EXPECT_TRUE(app.waitFor([&] { return !controller->dashboards().isLoading(); }));
  app.settle();
  // The composer rests as the "vadavuv.ai" pill; opened, it leads to the side panel. It shows
  // once the dashboard with its widget is laid out, which a loaded machine may not have done yet.
  EXPECT_TRUE(app.waitFor([&] { return app.find("ai_composer_expand_button") || app.find("ai_composer_pill"); }));
  if (!app.find("ai_composer_expand_button")) {
    EXPECT_TRUE(app.click("ai_composer_pill"));
    app.settle();
    EXPECT_TRUE(app.waitForWidget("ai_composer_expand_button"));
  }
  EXPECT_TRUE(app.click("ai_composer_expand_button"));
  app.settle();
  return app.waitForWidget("ai_side_panel_chat");
}

QString assistantText(JourneyDriver& app, QWidget* chat) {
  QString text;
  for (QWidget* w : app.findAll("agentChatAssistantText", chat)) {
    if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(w)) text = body->markdownText();
  }
  return text;
}

QString assistantMessageText(JourneyDriver&, QWidget* chat) {
  // A message may draw several texts: its streamed text, then a notice after it, then its
  // stream's error.
  QStringList texts;
  QWidget* message = nullptr;
  for (QWidget* w : chat->findChildren<QWidget*>()) {
    QString text;
    if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(w); body && w->objectName() == QLatin1String("agentChatAssistantText")) {
      text = body->markdownText();
    } else if (auto* label = qobject_cast<QLabel*>(w); label && w->objectName() == QLatin1String("agentChatStreamErrorText")) {
      text = label->text();
    } else {
      continue;
    }
    if (!JourneyDriver::isShown(w)) continue;
    QWidget* owner = w->parentWidget();
    while (owner && !qobject_cast<assistant::AgentMessageWidget*>(owner)) owner = owner->parentWidget();
    if (owner != message) texts.clear();
    message = owner;
    texts << text;
  }
  return texts.join(QStringLiteral("\n\n"));
}

}  // namespace vadavuv::test
