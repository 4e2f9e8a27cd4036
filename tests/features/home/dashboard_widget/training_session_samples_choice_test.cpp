#include "features/home/dashboard_widget/training_session_samples/training_session_samples_choice.h"
#include "features/home/dashboard_widget/training_session_samples/training_session_samples_content.h"
#include "features/home/dashboard_widget/training_session_samples/training_session_samples_editor.h"
#include "common_components/query/widget_query_scope.h"
#include "support/event_driving.h"
#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

#include <gtest/gtest.h>

namespace vadavuv::home {
namespace {

// A session as the store loads it: its times on its own clock, `offset` seconds east of UTC.
training::TrainingSession session(const QString& id, qint64 startUtcMs, qint64 minutes, qint64 offset) {
  training::TrainingSession s;
  s.id = id;
  s.type = QStringLiteral("RUNNING");
  s.startTimeUtcOffset = offset;
  s.startTime = DateTime::utcFromMilliseconds(startUtcMs + offset * 1000);
  s.endTime = DateTime::utcFromMilliseconds(startUtcMs + offset * 1000 + minutes * 60'000);
  s.duration = Duration(minutes * 60'000'000);
  return s;
}

constexpr qint64 kOlderStart = 1710057600000;  // 2024-03-10 08:00 UTC
constexpr qint64 kNewerStart = 1710230400000;  // 2024-03-12 08:00 UTC

class SessionSamplesChoiceTest : public ::testing::Test {
 protected:
  // Newest first, as the store lists them.
  std::vector<training::TrainingSession> sessions{session(QStringLiteral("newer"), kNewerStart, 45, 7200),
                                                  session(QStringLiteral("older"), kOlderStart, 30, 7200)};

  static ui::VadavuvWidgetSpecV2 newSamplesWidget() {
    ui::VadavuvWidgetSpecV2 spec;
    spec.id = QStringLiteral("samples");
    spec.title = QStringLiteral("Samples");
    spec.data = ui::AnalyticsQueryData{};
    spec.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::trainingSessionSamples);
    return spec;
  }
};

TEST_F(SessionSamplesChoiceTest, ChoosingASessionStoresItsInstantsAndReadsBackAsThatSession) {
  std::vector<ui::VadavuvWidgetSpecV2> changes;
  TrainingSessionSamplesEditor editor(newSamplesWidget(), sessions,
                                      [&](const ui::VadavuvWidgetSpecV2& s) { changes.push_back(s); });
  ASSERT_NE(editor.dropdown(), nullptr);
  editor.chooseSession(1);
  ASSERT_FALSE(changes.empty());

  // The stored range is the older session's start and end as instants, in the query's data.
  const Json stored = changes.back().toMap();
  const auto& range = stored["data"]["timeRange"];
  EXPECT_EQ(range["start"].get<qint64>(), kOlderStart);
  EXPECT_EQ(range["end"].get<qint64>(), kOlderStart + 30 * 60'000);

  // Read back from the file's form, the same session is the chosen one and the one drawn.
  const auto readBack = ui::VadavuvWidgetSpecV2::fromMap(stored);
  EXPECT_EQ(chosenSessionIndex(readBack, sessions), std::optional<std::size_t>(1));
  EXPECT_EQ(shownSessionIndex(readBack, sessions), std::optional<std::size_t>(1));
  TrainingSessionSamplesEditor again(readBack, sessions, {});
  EXPECT_EQ(again.dropdown()->currentIndex(), 1);
  EXPECT_EQ(again.dropdown()->shownText(), sessionChoiceLabel(sessions[1]));
  EXPECT_EQ(sessionChoiceLabel(sessions[1]), QStringLiteral("2024-03-10 10:00 · Running · 00:30:00"));
}

// The sport in the label is the one shown everywhere else, in the language in effect.
TEST_F(SessionSamplesChoiceTest, TheLabelNamesTheSportInTheLanguageInEffect) {
  l10n::AppLocalizations::setCurrentLocale("fi");
  EXPECT_EQ(sessionChoiceLabel(sessions[1]), QStringLiteral("2024-03-10 10:00 · Juoksu · 00:30:00"));
  TrainingSessionSamplesEditor editor(newSamplesWidget(), sessions, {});
  editor.chooseSession(1);
  EXPECT_EQ(editor.dropdown()->shownText(), QStringLiteral("2024-03-10 10:00 · Juoksu · 00:30:00"));
  l10n::AppLocalizations::clearCurrent();
}

TEST_F(SessionSamplesChoiceTest, ANewWidgetTakesTheNewestSessionAnOtherRangeChoosesNone) {
  std::vector<ui::VadavuvWidgetSpecV2> changes;
  // The dialog's new widget carries its widget-level fallback range; that is no choice.
  ui::VadavuvWidgetSpecV2 dialogNew = newSamplesWidget();
  dialogNew.timeRange = ui::VadavuvTimeRange::defaultTimeRange(QDateTime::currentDateTime());
  TrainingSessionSamplesEditor fresh(dialogNew, sessions,
                                     [&](const ui::VadavuvWidgetSpecV2& s) { changes.push_back(s); });
  test::processPendingEvents();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(chosenSessionIndex(changes.back(), sessions), std::optional<std::size_t>(0));
  EXPECT_EQ(fresh.dropdown()->currentIndex(), 0);

  // A range of its own (the assistant's week, say) is left alone and shows no choice.
  changes.clear();
  const auto week = ui::components::applyWidgetQueryScope(
      newSamplesWidget(), {.timeRange = ui::vadavuvWidgetTimeRangeFromQuickSelection(ui::VadavuvTimeRangeQuickSelection::pastRolling7days)});
  TrainingSessionSamplesEditor other(week, sessions, [&](const ui::VadavuvWidgetSpecV2& s) { changes.push_back(s); });
  test::processPendingEvents();
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(other.dropdown()->currentIndex(), -1);
  EXPECT_EQ(chosenSessionIndex(week, sessions), std::nullopt);
}

TEST_F(SessionSamplesChoiceTest, TheTileDrawsTheChosenSessionAndSaysSoWhenNoneIs) {
  std::vector<QString> loaded;
  SessionSamplesSources sources;
  sources.sessions = [this] { return sessions; };
  sources.withSamples = [&](const QString& id) -> std::optional<training::TrainingSession> {
    loaded.push_back(id);
    for (const auto& s : sessions)
      if (s.id == id) return s;
    return std::nullopt;
  };
  TrainingSessionSamplesContent older(withChosenSession(newSamplesWidget(), sessions[1]), sources);
  EXPECT_EQ(older.sessionId(), QStringLiteral("older"));
  EXPECT_EQ(loaded, std::vector<QString>{QStringLiteral("older")});

  TrainingSessionSamplesContent none(newSamplesWidget(), sources);
  EXPECT_TRUE(none.sessionId().isEmpty());
  EXPECT_NE(none.findChild<QWidget*>(QStringLiteral("samplesWidgetNoSession")), nullptr);

  // A store that fails leaves the text, not a crash.
  sources.sessions = []() -> std::vector<training::TrainingSession> { throw std::runtime_error("disk I/O error"); };
  TrainingSessionSamplesContent failed(withChosenSession(newSamplesWidget(), sessions[1]), sources);
  EXPECT_TRUE(failed.sessionId().isEmpty());
}

}  // namespace
}  // namespace vadavuv::home
