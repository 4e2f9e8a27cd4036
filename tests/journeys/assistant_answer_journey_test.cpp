// An answer as the user reads it: a chart the assistant put between two sentences stands there,
// its card's buttons put it on a dashboard (stored) and into the metrics explorer (shown, as its
// last graph); one streamed piece of 4 MiB shows its first part at once and the rest on "Show all".
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTextDocument>

#include "assistant_chat_steps.h"
#include "features/assistant/screens/answer_layout.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/data/dashboard.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/metrics/screens/metrics_explorer_page.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/laid_out_markdown.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

class AssistantAnswerJourney : public ::testing::TestWithParam<QSize> {};

// A chart of the month's running distance, as the assistant proposes it; an answer may give it
// any size.
Json distanceChart(qint64 width = 6, qint64 height = 3) {
  ui::VadavuvWidgetSpecV2 chart;
  chart.id = QStringLiteral("answer-chart");
  chart.title = QStringLiteral("Monthly distance");
  ui::ChartPresentation presentation;
  ui::ChartSeries series;
  series.key = QStringLiteral("distance");
  presentation.series = {series};
  chart.presentation = presentation;
  ui::AnalyticsQueryData query;
  ui::QueryMetric metric;
  metric.key = QStringLiteral("distance");
  metric.metric = QStringLiteral("training.distance");
  metric.name = QStringLiteral("Distance");
  query.metrics = {metric};
  chart.data = query;
  chart.layout.width = width;
  chart.layout.height = height;
  Json map = chart.toMap();
  map["type"] = "graph";
  return map;
}

QStringList storedWidgetTitles(JourneyDriver& app) {
  QStringList titles;
  app.fireTimers();
  if (auto dashboards = app.objects().dashboardRepository())
    for (const auto& d : dashboards->loadDashboards())
      for (const auto& w : d.widgets) titles << w.title;
  return titles;
}

int topIn(QWidget* w, QWidget* within) { return w->mapTo(within, QPoint(0, 0)).y(); }

// Started, signed in, the chat opened where the user finds it and `question` sent from its
// composer; the chat, or null.
QWidget* askInChat(JourneyDriver& app, const QString& question) {
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  EXPECT_TRUE(app.start());
  EXPECT_TRUE(signInToChat(app));
  QWidget* chat = openChat(app);
  EXPECT_TRUE(chat) << "no assistant chat opened";
  if (!chat) return nullptr;
  EXPECT_TRUE(app.type(app.find("agentChatField", chat), question));
  EXPECT_TRUE(app.press(Qt::Key_Return));
  return chat;
}

TEST_P(AssistantAnswerJourney, AChartStandsWhereTheAnswerPutItAndGoesToADashboardAndTheExplorer) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::delta("Your distance this month:") +
              FakeAssistantBackend::data(Json{{"type", "assistant_widget"}, {"widget_id", "w1"}, {"widget_config", distanceChart(99999, 99999)}}) +
              FakeAssistantBackend::delta("That is all for now.") + FakeAssistantBackend::done();
  assistant.queueTurn(turn);
  QWidget* chat = askInChat(app, "How far did I run this month?");
  ASSERT_TRUE(chat);
  QWidget* card = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    card = app.find("agentChatWidget", chat);
    return card && assistantText(app, chat) == "That is all for now." && app.find("agentChatSend", chat);
  })) << "the answer never ended";
  app.settle();

  // Between its two sentences, as the answer had it.
  QWidget* before = nullptr;
  QWidget* after = nullptr;
  for (QWidget* w : app.findAll("agentChatAssistantText", chat)) {
    auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(w);
    if (body && body->markdownText() == "Your distance this month:") before = w;
    if (body && body->markdownText() == "That is all for now.") after = w;
  }
  ASSERT_TRUE(before && after);
  EXPECT_LT(topIn(before, chat), topIn(card, chat));
  EXPECT_LT(topIn(card, chat), topIn(after, chat)) << "the chart stands after the closing sentence";

  // Add to dashboard: the dialog, the first dashboard, Add; the dashboard's file holds it.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(app.find("agentChatWidgetAction_add_to_dashboard", card))); },
                            [&](QWidget* dialog) { ASSERT_TRUE(app.click("Add", dialog)); }));
  ASSERT_TRUE(app.waitFor([&] { return storedWidgetTitles(app).contains("Monthly distance"); }))
      << storedWidgetTitles(app).join(", ").toStdString();
  // The answer asked for 99,999 by 99,999 cells; the dashboard holds a tile the grid can show.
  for (const auto& d : app.objects().dashboardRepository()->loadDashboards()) {
    for (const auto& w : d.widgets) {
      if (w.title != "Monthly distance") continue;
      EXPECT_LE(w.layout.width, 16);
      EXPECT_LE(w.layout.height, 24);
      EXPECT_LE(w.layout.smallScreenHeight.value_or(1), 24);
    }
  }

  // The configuration and back.
  ASSERT_TRUE(app.click(app.find("agentChatWidgetAction_toggle_config", card)));
  app.settle();
  QWidget* config = app.find("agentChatWidgetConfig", card);
  ASSERT_TRUE(config) << "the configuration is not shown";
  ASSERT_TRUE(app.click(app.find("agentChatWidgetAction_toggle_config", card)));
  app.settle();
  EXPECT_FALSE(JourneyDriver::isShown(config));

  // Open in Explorer: the metrics explorer shows, the chart its last graph.
  ASSERT_TRUE(app.click(app.find("agentChatWidgetAction_open_in_explorer", card)));
  auto explorer = app.objects().metricsExplorer();
  ASSERT_TRUE(app.waitFor([&] {
    explorer = app.objects().metricsExplorer();
    return explorer && !explorer->graphs().empty() && !explorer->graphs().back().metrics.empty() &&
           explorer->graphs().back().metrics[0].metric == "training.distance";
  })) << "the explorer did not get the chart";
  const auto graphs = explorer->graphs();
  for (size_t i = 0; i + 1 < graphs.size(); ++i) EXPECT_LT(graphs[i].position, graphs.back().position);
  EXPECT_TRUE(app.waitFor([&] {
    auto* page = app.first<metrics::MetricsExplorerPage>();
    return page && JourneyDriver::isShown(page);
  })) << "the metrics explorer is not the page shown";
}

// One piece of 4 MiB: the first part is laid out at once, a notice says how much more there is,
// and "Show all" shows the rest, laid out on a worker.
TEST_P(AssistantAnswerJourney, AHugeStreamedPieceShowsItsFirstPartAndTheRestOnShowAll) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  QString huge;
  for (int i = 0; huge.size() < 4 * 1024 * 1024; ++i) {
    huge += QStringLiteral("Interval %1 held its pace. ").arg(i);
    if (i % 20 == 19) huge += QStringLiteral("\n\n");
  }
  huge += QStringLiteral("The last interval.");
  assistant.queueTurn(FakeAssistantBackend::answer({QStringLiteral("Here are your intervals.\n\n"), huge}));
  QWidget* chat = askInChat(app, "List every interval");
  ASSERT_TRUE(chat);
  QWidget* showAll = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    showAll = app.find("agentChatShowAll", chat);
    return showAll && showAll->isEnabled() && app.find("agentChatSend", chat);
  })) << "the answer never ended, or offers no Show all";
  qsizetype shown = 0;
  for (QWidget* w : app.findAll("agentChatAssistantText", chat))
    if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(w)) shown += body->markdownText().size();
  EXPECT_GT(shown, 0);
  EXPECT_LE(shown, 32 * 1024) << "the whole piece was laid out on the window's thread";
  ASSERT_TRUE(app.click(showAll));
  QWidget* rest = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (rest = app.find("agentChatWholeAnswer", chat)) != nullptr; })) << "the rest never showed";
  auto* view = qobject_cast<ui::LaidOutDocumentView*>(rest);
  ASSERT_TRUE(view && view->document());
  EXPECT_TRUE(view->document()->toPlainText().endsWith("The last interval."));
  EXPECT_LE(rest->height(), 600);
  EXPECT_LE(rest->width(), chat->width());
}

// An answer of 300 notes the assistant put in its text, one a week: the first part shows whole
// notes, none of them "Widget not found" over half its specification, and "Show all" shows every
// other one and the words after them; the stored conversation holds the whole answer.
TEST_P(AssistantAnswerJourney, ShowAllOnAnAnswerOfManyWidgetsShowsEveryWidget) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  QStringList pieces{QStringLiteral("Your weeks, one note each.\n\n")};
  constexpr int kNotes = 300;
  for (int i = 1; i <= kNotes; ++i) {
    ui::VadavuvWidgetSpecV2 note;
    note.id = QStringLiteral("mw%1").arg(i);
    note.title = QStringLiteral("Week %1").arg(i);
    note.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::note);
    note.layout.width = 4;
    note.layout.height = 2;
    pieces << QStringLiteral("Week %1:\n@@widget[mw%1] %2\n\n").arg(i).arg(QString::fromStdString(note.toMap().dump()));
  }
  pieces << QStringLiteral("That was every week.");
  assistant.queueTurn(FakeAssistantBackend::answer(pieces));
  QWidget* chat = askInChat(app, "A note for every week");
  ASSERT_TRUE(chat);
  QWidget* showAll = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    showAll = app.find("agentChatShowAll", chat);
    return showAll && showAll->isEnabled() && app.find("agentChatSend", chat);
  })) << "the answer never ended, or offers no Show all";
  auto shownIds = [&] {
    QSet<QString> ids;
    for (QWidget* w : app.findAll("agentChatWidget", chat)) ids.insert(w->property("embedId").toString());
    return ids;
  };
  const qsizetype first = shownIds().size();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, kNotes) << "every widget was built on the window's thread at once";
  EXPECT_TRUE(app.findAll("agentChatWidgetError", chat).isEmpty()) << "a widget was cut in two";
  for (QWidget* w : app.findAll("agentChatAssistantText", chat)) {
    if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(w)) {
      EXPECT_FALSE(body->markdownText().contains("\"version\""));
    }
  }
  ASSERT_TRUE(app.click(showAll));
  ASSERT_TRUE(app.waitFor([&] { return shownIds().size() == kNotes; })) << shownIds().size() << " of " << kNotes << " widgets shown";
  EXPECT_TRUE(app.findAll("agentChatWidgetError", chat).isEmpty());
  EXPECT_FALSE(app.find("agentChatHiddenTextNotice", chat));
  QString rest;
  for (QWidget* w : app.findAll("agentChatWholeAnswer", chat)) {
    if (auto* view = qobject_cast<ui::LaidOutDocumentView*>(w)) rest += view->document()->toPlainText() + "\n";
  }
  EXPECT_TRUE(rest.contains(QStringLiteral("Week %1:").arg(kNotes)));
  EXPECT_TRUE(rest.contains("That was every week."));
  // The file keeps the answer whole. The history writes it on a worker thread of its own.
  QString stored;
  ASSERT_TRUE(app.waitFor([&] {
    app.fireTimers();
    QDirIterator files(QDir(app.home()).filePath("chats"), {"*.json"}, QDir::Files);
    while (files.hasNext()) {
      QFile f(files.next());
      if (!f.open(QIODevice::ReadOnly)) continue;
      const Json file = Json::parse(f.readAll().toStdString(), nullptr, false);
      if (file.is_object() && file.contains("messages") && file["messages"].size() == 2 &&
          file["messages"][1].value("status", std::string()) == "completed")
        stored = QString::fromStdString(file["messages"][1].value("content", std::string()));
    }
    return !stored.isEmpty();
  })) << "the answer was not saved";
  EXPECT_EQ(stored.count("@@widget[mw"), kNotes);
  EXPECT_TRUE(stored.endsWith("That was every week."));
}

// A table of 100,000 rows (4 MB): "Show all", and the quit while the rest is still being laid
// out. The layout stops with its view, and the next start opens the chat.
TEST_P(AssistantAnswerJourney, TheQuitWhileShowAllLaysOutATableOf100000RowsStopsTheLayout) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  QString table = QStringLiteral("| # | Date | Distance | Pace |\n|---|---|---|---|\n");
  for (int i = 0; i < 100000; ++i)
    table += QStringLiteral("| %1 | 2026-03-%2 | %3.25 km | 4:%4 min/km |\n").arg(i).arg(i % 28 + 1).arg(i % 40).arg(i % 60);
  assistant.queueTurn(FakeAssistantBackend::answer({QStringLiteral("Every interval:\n\n"), table}));
  QWidget* chat = askInChat(app, "List every interval of the year");
  ASSERT_TRUE(chat);
  QWidget* showAll = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    showAll = app.find("agentChatShowAll", chat);
    return showAll && showAll->isEnabled() && app.find("agentChatSend", chat);
  })) << "the answer never ended, or offers no Show all";
  ASSERT_TRUE(app.click(showAll));
  ASSERT_TRUE(app.waitFor([] { return assistant::AnswerLayout::running() == 1; }));
  ASSERT_FALSE(app.find("agentChatWholeAnswer", chat)) << "laid out before the quit: nothing to stop";

  ASSERT_TRUE(app.restart());
  EXPECT_EQ(assistant::AnswerLayout::running(), 0) << "the layout ran on after its view went";
  EXPECT_TRUE(openChat(app)) << "the next start opened no chat";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantAnswerJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
