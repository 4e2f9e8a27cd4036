/*
 * Drives widgets of the training pages without a real store: the elevation graph, the linked
 * planned session card, the session search field, the weekly training card and the biomechanics
 * section. Fakes and lambdas stand in for the repositories and record what a widget asked of them,
 * and the tests then read child widgets by object name or label text. Results often arrive through
 * the event loop or a worker, so a test must settle events, flush the pause or wait for the work
 * pool before it looks. Tests that need a read to be still running hold it on a promise and
 * release it by hand.
 */
#include <gtest/gtest.h>

#include "features/planning/repositories/planning_repositories.h"
#include "features/training/screens/components/elevation_profile_graph.h"
#include "features/training/screens/components/linked_planned_session_widget.h"
#include "features/training/screens/components/training_session_card.h"
#include "features/training/screens/components/training_session_simple_search_widget.h"
#include "features/training/screens/details_view/session_biomechanics_section.h"
#include "l10n/app_localizations.h"
#include "support/event_driving.h"
#include "utils/work_pool.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>

#include <atomic>
#include <cstring>
#include <future>
#include <stdexcept>

namespace vadavuv::training {
namespace {

// Shared base for the sample times. The tests depend on offsets from it, not on the moment itself.
constexpr qint64 kSectionsStart = 1714804200;

DateTime sectionsAt(qint64 s) { return DateTime::utcFromSeconds(kSectionsStart + s); }

// Runs several passes because handling one event can post another. A widget that queues a read,
// then a state change, may need more than one pass before its labels can be read.
void settleSections() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Asks for visibility relative to the window, so the texts can be read from a widget that was not
// put on screen. A label still drops out if it, or a parent below the window, is hidden.
QStringList labelTexts(const QWidget* w) {
  QStringList out;
  for (auto* l : w->findChildren<QLabel*>()) {
    if (l->isVisibleTo(w->window())) out << l->text();
  }
  return out;
}

// The numbers are chosen to fall on the middle of the graph. Eleven samples climb from 100 m to
// 200 m over 100 s, and the graph is 200 px wide, so x = 100 stands for 50 s and 150 m.
TEST(ElevationProfileGraphTest, HoverReportsTheTimeAndLabelsTheAltitudeLeavingClearsBoth) {
  TrainingSession s;
  s.startTime = sectionsAt(0);
  s.endTime = sectionsAt(100);
  TrainingSubSession sub;
  Lap lap;
  for (int i = 0; i <= 100; i += 10) lap.altitudeSamples.insert(sectionsAt(i), 100.0 + i);
  sub.laps.push_back(lap);
  s.sessions.push_back(sub);

  // Holds one entry per callback: a time while the pointer is over the graph, an empty optional
  // once it has left. The order and count are checked as well as the values.
  std::vector<std::optional<DateTime>> reported;
  ElevationProfileGraph graph(s, 120, [&](std::optional<DateTime> t) { reported.push_back(t); });
  graph.resize(200, 120);
  EXPECT_EQ(graph.height(), 120);
  // Taken before any hover, as the baseline for both the label search and the final check that the
  // label is gone.
  const QImage plain = graph.grab().toImage();
  // The profile's top edge in the pointer's column: where 150 m, the altitude at 50 s, is drawn.
  int profileTop = 0;
  while (profileTop < plain.height() && plain.pixel(100, profileTop) == plain.pixel(100, 0)) ++profileTop;
  // The scan stops at the image's height when the column has one colour throughout, so this
  // catches a profile that was not drawn before profileTop is used as a position.
  ASSERT_LT(profileTop, plain.height());
  // The event is built and sent directly, so the test does not depend on the real cursor or on the
  // window having focus.
  QMouseEvent move(QEvent::MouseMove, QPointF(100, 60), QPointF(100, 60), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&graph, &move);
  ASSERT_EQ(reported.size(), 1u);
  ASSERT_TRUE(reported[0]);
  EXPECT_EQ(*reported[0], sectionsAt(50));
  // The label is the box the grab gained: 25 px left of and above the profile point, as wide as "150m".
  const QImage marked = graph.grab().toImage();
  // The loops below read both images at the same coordinates, so a differing size would put one of
  // the reads out of range.
  ASSERT_EQ(marked.size(), plain.size());
  QRect box;
  // Grows the bounding box of the changed pixels. A null QRect adds nothing to a union, so the
  // first differing pixel sets the box and later ones widen it.
  for (int y = 0; y < marked.height(); ++y)
    for (int x = 0; x < marked.width(); ++x)
      if (marked.pixel(x, y) != plain.pixel(x, y)) box |= QRect(x, y, 1, 1);
  ASSERT_FALSE(box.isEmpty()) << "the hover draws no label";
  EXPECT_NEAR(box.left(), 100 - 25, 1);
  EXPECT_NEAR(box.top(), profileTop - 25, 1);
  QFont font = graph.font();
  font.setPointSizeF(11);
  font.setWeight(QFont::Medium);
  // The font set above has to match the one the label is drawn with, or the measured text width is
  // wrong. The 8 is the room the box has beyond the text, and the tolerance allows for rounding
  // and soft edges.
  EXPECT_NEAR(box.width(), QFontMetrics(font).horizontalAdvance(QStringLiteral("150m")) + 8, 1.5);

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&graph, &leave);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_FALSE(reported[1]);
  EXPECT_EQ(graph.grab().toImage(), plain);  // the label went with the pointer
}

// Planning stores with what a test puts in them.
struct FakePlanning : planning::AbstractSessionLinkRepository,
                      planning::AbstractPlannedTrainingSessionRepository,
                      planning::AbstractTrainingSessionTemplateRepository {
  std::vector<planning::SessionLink> links;
  std::vector<planning::PlannedTrainingSession> planned;
  std::vector<planning::TrainingSessionTemplate> templates;
  // Ids passed to deleteSessionLink, in call order. They are recorded even when the delete reports
  // that it found nothing.
  QStringList deleted;
  // What deleteSessionLink returns. False plays the case where the link's row was already gone.
  bool deleteFinds = true;
  // Keeps the order of links, so the first match for a session is the one that stands first in the
  // vector.
  std::vector<planning::SessionLink> getLinksForTrainingSession(const QString& id) override {
    std::vector<planning::SessionLink> out;
    for (const auto& l : links) {
      if (l.trainingSessionId == id) out.push_back(l);
    }
    return out;
  }
  // Answers nothing even while links has entries, so a card can get its link only through
  // getLinksForTrainingSession.
  std::optional<QString> getLinkedPlannedSession(const QString&) override { return std::nullopt; }
  bool deleteSessionLink(const QString& id) override {
    deleted << id;
    return deleteFinds;
  }
  // Not used by the page.
  bool createSessionLink(const planning::SessionLink&) override { return false; }
  bool isPlannedSessionLinked(const QString&) override { return false; }
  bool isTrainingSessionLinked(const QString&) override { return false; }
  std::optional<QString> getLinkedTrainingSession(const QString&) override { return std::nullopt; }
  std::vector<planning::SessionLink> getLinksForPlannedSession(const QString&) override { return {}; }
  std::vector<planning::PlannedTrainingSession> getPlannedSessions() override { return planned; }
  std::vector<planning::TrainingSessionTemplate> getTemplates() override { return templates; }
};

class LinkedPlannedSessionTest : public ::testing::Test {
 protected:
  // Builds one complete chain, l1 to p1 to t1, and one that breaks off, l2 to p2 to t2, as t2 has
  // no template. The planned sessions are listed in the opposite order to the links, so a lookup
  // by position instead of id would pick the wrong one.
  void SetUp() override {
    fake = std::make_shared<FakePlanning>();
    fake->links = {{"l1", "p1", "s", planning::SessionLinkType::automatic, QDateTime::currentDateTimeUtc(), std::nullopt},
                   {"l2", "p2", "s", planning::SessionLinkType::manual, QDateTime::currentDateTimeUtc(), std::nullopt}};
    fake->planned = {{"p2", "t2", QDateTime(QDate(2024, 3, 6), QTime(9, 0))},
                     {"p1", "t1", QDateTime(QDate(2024, 3, 5), QTime(9, 0))}};
    fake->templates = {{"t1", "Tempo 5k", planning::WorkoutType::run, QDateTime()}};
  }
  // One fake fills all three roles, so a change a test makes to it is seen through whichever
  // source the widget asks.
  PlanningSources sources() { return {fake, fake, fake}; }
  std::shared_ptr<FakePlanning> fake;
};

// The link's card as the page shows it; null when none shows.
QWidget* shownLinkCard(const QWidget& widget) {
  // Tests isHidden and not isVisible, because these widgets are not shown on screen and isVisible
  // would be false for every card.
  for (QWidget* card : widget.findChildren<QWidget*>(QStringLiteral("linkedPlannedSessionCard")))
    if (!card->isHidden()) return card;
  return nullptr;
}

TEST_F(LinkedPlannedSessionTest, ShowsTheFirstLinkAndReportsTheTemplateOnAndOff) {
  std::vector<std::optional<QString>> toggled;
  // The third argument is called after an unlink and the fourth when the template toggle changes.
  // Tests that don't care about the toggle pass an empty function for the fourth.
  LinkedPlannedSessionWidget card(QStringLiteral("s"), sources(), [] {},
                                  [&](std::optional<planning::TrainingSessionTemplate> t) {
                                    toggled.push_back(t ? std::optional(t->title) : std::nullopt);
                                  });
  QWidget* shown = shownLinkCard(card);
  ASSERT_NE(shown, nullptr);
  auto* badge = shown->findChild<QLabel*>(QStringLiteral("linkTypeBadge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->text(), "Auto");
  const QStringList texts = labelTexts(&card);
  EXPECT_TRUE(texts.contains("Linked to Planned Session"));
  EXPECT_TRUE(texts.contains("Tempo 5k"));
  // Day comes before month, without leading zeros: p1 is planned for 5 March 2024.
  EXPECT_TRUE(texts.contains("Scheduled: 5/3/2024"));
  auto* toggle = card.findChild<QAbstractButton*>(QStringLiteral("templateGraphToggle"));
  ASSERT_NE(toggle, nullptr);
  // The first click turns the template on and reports it, the second turns it off and reports an
  // empty optional. That gives the two entries checked below.
  toggle->click();
  toggle->click();
  ASSERT_EQ(toggled.size(), 2u);
  EXPECT_EQ(toggled[0], "Tempo 5k");
  EXPECT_EQ(toggled[1], std::nullopt);
}

// A false result from the repository means the link is already gone, which is what the user
// wanted. The card must clear and the callback must run just as after a real delete.
TEST_F(LinkedPlannedSessionTest, UnlinkDeletesTheShownLinkAndClearsTheCardEvenWhenNoRowWasFound) {
  fake->deleteFinds = false;
  int removed = 0;
  LinkedPlannedSessionWidget card(QStringLiteral("s"), sources(), [&] { ++removed; }, {});
  auto* unlink = card.findChild<QAbstractButton*>(QStringLiteral("unlinkButton"));
  ASSERT_NE(unlink, nullptr);
  unlink->click();
  settleSections();
  // The second link of the session must be left alone. The fake does not remove l1 from links, so
  // the empty card below comes from the widget clearing itself, not from a fresh read that found
  // nothing.
  EXPECT_EQ(fake->deleted, QStringList{"l1"});
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(shownLinkCard(card), nullptr);
}

// Each block breaks a different step of the way from session to link to planned session to
// template. The widget should then show no card at all rather than a half-filled one.
TEST_F(LinkedPlannedSessionTest, NothingShownWithoutALinkAPlannedSessionATemplateOrARepository) {
  auto empty = [](LinkedPlannedSessionWidget& w) { return shownLinkCard(w) == nullptr; };
  {
    // No link in the fake carries this session id, so the chain ends at its first step.
    LinkedPlannedSessionWidget card(QStringLiteral("other"), sources(), [] {}, {});
    EXPECT_TRUE(empty(card));
  }
  {
    // The link and its planned session still exist here, but t1 can no longer be resolved to a
    // title.
    fake->templates.clear();
    LinkedPlannedSessionWidget card(QStringLiteral("s"), sources(), [] {}, {});
    EXPECT_TRUE(empty(card));
  }
  {
    fake->planned.clear();
    LinkedPlannedSessionWidget card(QStringLiteral("s"), sources(), [] {}, {});
    EXPECT_TRUE(empty(card));
  }
  {
    // Called by hand to rebuild the fake that the blocks above emptied. The missing template
    // repository is then the sole reason for the empty card.
    SetUp();
    LinkedPlannedSessionWidget card(QStringLiteral("s"), PlanningSources{fake, fake, nullptr}, [] {}, {});
    EXPECT_TRUE(empty(card));
  }
  EXPECT_EQ(LinkedPlannedSessionWidget::formatDate(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "5/3/2024");
  // Mountain biking shares the colour of cycling, and it has to do so in both themes.
  for (bool dark : {true, false}) {
    EXPECT_EQ(LinkedPlannedSessionWidget::workoutTypeColor(planning::WorkoutType::mtb, dark),
              LinkedPlannedSessionWidget::workoutTypeColor(planning::WorkoutType::bike, dark));
  }
}

class SessionSearchWidgetTest : public ::testing::Test {
 protected:
  // The callbacks capture the fixture, so a widget must not outlive it. The tests hold it in a
  // local unique_ptr, which is gone before the fixture is torn down.
  std::unique_ptr<TrainingSessionSimpleSearchWidget> make(std::optional<TrainingSession> selected = std::nullopt) {
    // Records the text before anything else, so a search that fails is counted too. A set fail
    // flag wins over answerFor, and answerFor wins over the fixed rows.
    auto search = [this](const QString& text) -> std::vector<Json> {
      searched << text;
      if (fail) throw std::runtime_error("disk I/O error");
      if (answerFor) return answerFor(text);
      return rows;
    };
    // Resolves only ids listed in stored. An id that appears in rows but not there acts as a
    // session deleted between the search and the choice.
    auto load = [this](const QString& id) -> std::optional<TrainingSession> {
      if (!stored.contains(id)) return std::nullopt;
      TrainingSession s;
      s.id = id;
      s.type = QStringLiteral("running");
      s.totalDistance = 10234;
      // Built from local time and then converted to UTC, so the expected text can say 07:30
      // whatever time zone the test runs in.
      s.startTime = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 1), QTime(7, 30), Qt::LocalTime).toUTC());
      return s;
    };
    return std::make_unique<TrainingSessionSimpleSearchWidget>(
        selected, [this](std::optional<TrainingSession> s) { chosen.push_back(s ? s->id : QString("none")); }, search,
        load);
  }
  // A sleep row that the widget must filter out, a training row that can be loaded, and a training
  // row whose id is absent from stored.
  std::vector<Json> rows = {
      {{"resultType", "sleep"}, {"id", "z"}},
      {{"resultType", "training"}, {"id", "a"}, {"type", "running"}, {"distance", 10234}, {"duration", 3000},
       {"integration", "garmin"}, {"startTime", "2024-05-01T04:30:00Z"}},
      {{"resultType", "training"}, {"id", "gone"}, {"type", "cycling"}}};
  // When set, the rows for each text (called on the search's worker).
  std::function<std::vector<Json>(const QString&)> answerFor;
  QStringList stored = {"a"};
  QStringList searched;
  // Ids reported by the widget, with "none" written for a cleared selection so that both kinds of
  // report can be compared in one list.
  QStringList chosen;
  bool fail = false;
};

// The panel of matches as shown under the field.
QWidget* shownPanel(const QWidget& w) {
  auto* panel = w.findChild<QWidget*>(QStringLiteral("searchResultPanel"));
  return panel && !panel->isHidden() ? panel : nullptr;
}
bool panelShown(const QWidget& w) { return shownPanel(w) != nullptr; }
// Whether the panel shows its searching row now (rows it took down may wait for deletion).
bool searchingShown(const QWidget& w) {
  QWidget* panel = shownPanel(w);
  if (!panel) return false;
  // A row removed with deleteLater is still a child until its deletion is handled, so finding it
  // by name is not enough. Only a row that its parent's layout still holds counts as shown.
  for (QWidget* row : panel->findChildren<QWidget*>(QStringLiteral("searchingRow"))) {
    const QLayout* list = row->parentWidget() ? row->parentWidget()->layout() : nullptr;
    if (list && list->indexOf(row) >= 0) return true;
  }
  return false;
}

TEST_F(SessionSearchWidgetTest, SearchesAfterThePauseKeepsTrainingRowsAndSkipsARepeatedText) {
  auto w = make();
  // Text of spaces alone counts as blank: it starts no pause and opens no panel.
  w->field()->setText(QStringLiteral("   "));
  EXPECT_FALSE(w->isSearchPending());
  EXPECT_FALSE(panelShown(*w));
  w->field()->setText(QStringLiteral("run"));
  EXPECT_TRUE(w->isSearchPending());
  EXPECT_TRUE(searched.isEmpty());
  // Ends the pause at once and leaves the results ready to read, so the test need not sleep.
  w->flushSearchDebounce();
  EXPECT_EQ(searched, QStringList{"run"});
  // Three rows came back and the sleep row is dropped, which leaves "a" and "gone".
  ASSERT_EQ(w->results().size(), 2u);
  EXPECT_EQ(w->results()[0].id, "a");
  EXPECT_TRUE(panelShown(*w));

  // Typing "ru" starts a new pause. Returning to "run" before it ends cancels that pause and keeps
  // the results on hand, so the store is still asked just once.
  w->field()->setText(QStringLiteral("ru"));
  w->performSearch(QStringLiteral("run"));  // back to the last searched text
  EXPECT_FALSE(w->isSearchPending());
  EXPECT_EQ(searched.size(), 1);
  EXPECT_EQ(w->results().size(), 2u);
}

TEST_F(SessionSearchWidgetTest, OnlyOtherKindsGiveNoSessionsAndAFailureHidesThePanel) {
  // Leaves only the sleep row. The search succeeds but nothing in it is a training session, so the
  // panel stays up with its no-results message.
  rows.erase(rows.begin() + 1, rows.end());
  auto w = make();
  w->performSearch(QStringLiteral("sleep"));
  w->flushSearchDebounce();
  EXPECT_TRUE(panelShown(*w));
  EXPECT_TRUE(w->results().empty());
  EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("noResults")));

  // From here the search throws. The panel has to close and take its searching row with it, or the
  // user would see a search that seems to run for ever.
  fail = true;
  w->performSearch(QStringLiteral("x"));
  w->flushSearchDebounce();
  EXPECT_FALSE(panelShown(*w));
  EXPECT_FALSE(searchingShown(*w));
}

// A search held on its worker until the test lets it answer: the field has moved on meanwhile.
TEST_F(SessionSearchWidgetTest, AnAnswerForAnOlderTextIsDropped) {
  struct Case {
    const char* name;
    const char* first;      // searched to the end first, or empty
    const char* held;       // searched and held on the worker
    const char* then;       // typed while the held search runs
    // Rows expected once the held answer has come in and been dropped.
    std::size_t shownAfterHeld;
    bool pendingAfterHeld;  // the new text waits for its pause, its searching row still up
  };
  // Each text yields as many rows as it has letters, which shows whose answer is on display. In
  // the second case 4 rows belong to "ride", and 5 would mean the late answer for "rides" had been
  // taken.
  const Case cases[] = {
      {"a newer text", "", "slow", "fast", 0, true},
      {"back to the last answered text", "ride", "rides", "ride", 4, false},
      {"a blank field", "ride", "rides", " ", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Set on the worker and read on the test's thread, hence atomic.
    std::atomic<bool> heldStarted{false};
    const QString held = QString::fromLatin1(c.held);
    answerFor = [&, released, held](const QString& text) {
      if (text == held) {
        heldStarted = true;
        // Blocks only until the promise is set. The same text is searched again at the end of the
        // case, and that wait returns at once because the future is already ready.
        released.wait();
      }
      // One row per letter, so each text's answer is told apart.
      std::vector<Json> out;
      for (int i = 0; i < text.size(); ++i)
        out.push_back({{"resultType", "training"}, {"id", "s" + std::to_string(i)}, {"type", "running"}});
      return out;
    };
    auto w = make();
    // An empty first text skips this step, so that case begins with no answered search to fall
    // back on.
    if (*c.first) {
      w->field()->setText(QString::fromLatin1(c.first));
      w->flushSearchDebounce();
      ASSERT_EQ(w->results().size(), std::strlen(c.first));
    }
    w->field()->setText(held);
    // Uses the timers and not flushSearchDebounce, after which other tests can read finished
    // results. Here the search has to be still running when the field changes.
    test::fireTimers(w.get());  // the pause is over; the search runs on its worker
    ASSERT_TRUE(test::pumpUntil([&] { return heldStarted.load(); }));
    EXPECT_TRUE(searchingShown(*w));
    EXPECT_TRUE(w->isSearchPending());

    // The text must change before the release. Released first, the answer could arrive while it
    // still matched the field and would rightly be shown.
    w->field()->setText(QString::fromLatin1(c.then));
    release.set_value();
    // The order matters: the worker has to finish, then its posted answer has to be handled, and
    // only then can the checks tell a dropped answer from one that has not arrived.
    waitForWorkPool();
    test::processPendingEvents();
    // processEvents does not carry out deferred deletions by itself, so they are sent explicitly.
    // Without this, a searching row already taken down could still be found by name below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->results().size(), c.shownAfterHeld);
    EXPECT_EQ(w->isSearchPending(), c.pendingAfterHeld);
    EXPECT_EQ(searchingShown(*w), c.pendingAfterHeld);
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("searchingRow")) != nullptr, c.pendingAfterHeld);

    // The dropped answer was never taken for its text: typing it again searches again.
    w->field()->setText(held);
    // Were the dropped text remembered as the last one searched, typing it again would count as a
    // repeat and show nothing new.
    EXPECT_TRUE(w->isSearchPending());
    w->flushSearchDebounce();
    EXPECT_EQ(w->results().size(), std::size_t(held.size()));
    EXPECT_FALSE(w->isSearchPending());
    searched.clear();
  }
}

TEST_F(SessionSearchWidgetTest, ChoosingLoadsTheSessionAGoneOneChangesNothingClearReportsNone) {
  auto w = make();
  w->performSearch(QStringLiteral("r"));
  w->flushSearchDebounce();
  ASSERT_EQ(w->results().size(), 2u);
  // Loading "gone" yields no session. Nothing is reported and the panel stays open, so the user
  // can still pick another row.
  w->selectSession(w->results()[1]);  // deleted meanwhile
  EXPECT_TRUE(chosen.isEmpty());
  EXPECT_TRUE(panelShown(*w));
  w->selectSession(w->results()[0]);
  EXPECT_EQ(chosen, QStringList{"a"});
  // The type is in capitals, the start in local time, and 10234 m is shown as 10.2 km.
  EXPECT_EQ(w->text(), "RUNNING - 2024-05-01 07:30 (10.2km)");
  EXPECT_FALSE(panelShown(*w));
  EXPECT_FALSE(w->isSearchPending());

  auto* clear = w->findChild<QAbstractButton*>(QStringLiteral("clearSelectionButton"));
  ASSERT_NE(clear, nullptr);
  // Clearing also counts as a choice: the callback gets an empty optional, so the page can drop
  // the session it held.
  clear->click();
  EXPECT_EQ(chosen, QStringList({"a", "none"}));
  EXPECT_EQ(w->text(), "");
}

TEST(TrainingCardWithFutureTest, EmptyFailedAndLoadedStates) {
  auto none = [](const QDateTime&, const QDateTime&) { return std::vector<TrainingSession>{}; };
  TrainingCardWithFuture empty(none, {});
  // The read has not been delivered when the constructor returns, so the card starts as loading
  // and changes only once events run.
  EXPECT_EQ(empty.state(), TrainingCardWithFuture::State::loading);
  settleSections();
  EXPECT_EQ(empty.state(), TrainingCardWithFuture::State::empty);
  EXPECT_TRUE(labelTexts(&empty).contains("No training sessions for past week"));

  // An exception from the read has to end in the failed state, kept apart from a week that simply
  // has no sessions.
  TrainingCardWithFuture failed([](const QDateTime&, const QDateTime&) -> std::vector<TrainingSession> {
    throw std::runtime_error("closed");
  }, {});
  settleSections();
  EXPECT_EQ(failed.state(), TrainingCardWithFuture::State::failed);
  EXPECT_TRUE(labelTexts(&failed).contains("Failed to load training data"));

  QDateTime from, to;
  QStringList opened;
  TrainingCardWithFuture loaded(
      [&](const QDateTime& a, const QDateTime& b) {
        from = a;
        to = b;
        TrainingSession s;
        s.id = QStringLiteral("tomorrow");
        s.type = QStringLiteral("cycling");
        // Dated a day ahead of now, and still expected on the card.
        s.startTime = DateTime::fromQDateTime(QDateTime::currentDateTimeUtc().addDays(1));
        return std::vector<TrainingSession>{s};
      },
      [&](const QString& id) { opened << id; });
  settleSections();
  ASSERT_EQ(loaded.state(), TrainingCardWithFuture::State::loaded);
  // The card asks for eight days in all: 604800 s is seven days and 86400 s one more, 691200 s
  // together.
  EXPECT_EQ(from.secsTo(to), 604800 + 86400);
  EXPECT_TRUE(labelTexts(&loaded).contains("Cycling"));
  auto* open = loaded.findChild<QAbstractButton*>(QStringLiteral("openSessionButton"));
  ASSERT_NE(open, nullptr);
  open->click();
  EXPECT_EQ(opened, QStringList{"tomorrow"});
}

// In Finnish the card's states and its figures' captions read Finnish; the sport and the figures
// keep their own forms.
TEST(TrainingCardWithFutureTest, InFinnishItsStatesAndCaptionsReadFinnish) {
  // Set before the cards are built. The locale is shared by the whole process, so it must be
  // cleared at the end. The checks here are EXPECTs, which let the test run on to that line even
  // when one fails.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  TrainingCardWithFuture empty([](const QDateTime&, const QDateTime&) { return std::vector<TrainingSession>{}; }, {});
  TrainingCardWithFuture failed([](const QDateTime&, const QDateTime&) -> std::vector<TrainingSession> {
    throw std::runtime_error("closed");
  }, {});
  TrainingCardWithFuture loaded(
      [](const QDateTime&, const QDateTime&) {
        TrainingSession s;
        s.id = QStringLiteral("today");
        s.type = QStringLiteral("running");
        s.startTime = DateTime::fromQDateTime(QDateTime::currentDateTimeUtc());
        // 3903 s is 1 h, 5 min and 3 s, shown as 01:05:03.
        s.duration = std::chrono::seconds(3903);
        s.hrAverage = 142;
        return std::vector<TrainingSession>{s};
      },
      {});
  settleSections();
  EXPECT_TRUE(labelTexts(&empty).contains(QStringLiteral("Ei harjoituksia viimeiseltä viikolta"))) << labelTexts(&empty).join('|').toStdString();
  EXPECT_TRUE(labelTexts(&failed).contains(QStringLiteral("Harjoitustietojen lataus epäonnistui")));
  const QStringList texts = labelTexts(&loaded);
  // The distance caption is expected although the session sets no distance.
  for (const char* caption : {"kesto", "keskisyke", "matka"}) EXPECT_TRUE(texts.contains(caption)) << caption;
  for (const char* english : {"duration", "hr avg", "distance"}) EXPECT_FALSE(texts.contains(english)) << english;
  EXPECT_TRUE(texts.contains("01:05:03"));
  EXPECT_TRUE(texts.contains("142"));
  l10n::AppLocalizations::clearCurrent();
}

// A session saved while the card shows "none" appears after the change; a burst of changes
// reads the store once.
TEST(TrainingCardWithFutureTest, ReloadShowsANewSessionAndReadsOncePerBurst) {
  int reads = 0;
  std::vector<TrainingSession> stored;
  // Reads stored by reference at the time of the call, so a session added later appears only if
  // the card really reads again.
  TrainingCardWithFuture card([&](const QDateTime&, const QDateTime&) {
    ++reads;
    return stored;
  }, {});
  settleSections();
  ASSERT_EQ(card.state(), TrainingCardWithFuture::State::empty);
  TrainingSession s;
  s.id = QStringLiteral("imported");
  s.type = QStringLiteral("running");
  s.startTime = DateTime::fromQDateTime(QDateTime::currentDateTimeUtc());
  stored.push_back(s);
  card.reload();
  card.reload();
  card.reload();
  settleSections();
  // One read when the card was built and one for the three reloads together.
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(card.state(), TrainingCardWithFuture::State::loaded);
  EXPECT_TRUE(labelTexts(&card).contains("Running"));
}

// On a page the user has left (the window up, the card hidden with its page) an import's changes
// read nothing; showing the page again reads the week once and shows what came in.
TEST(TrainingCardWithFutureTest, ChangesWhileItsPageIsHiddenAreReadOnceWhenItShowsAgain) {
  int reads = 0;
  std::vector<TrainingSession> stored;
  // The card sits in a page inside the window, so hiding the page hides the card while the window
  // stays up. The counter and the store are declared earlier and so outlive the window.
  QWidget window;
  auto* page = new QWidget(&window);
  auto* card = new TrainingCardWithFuture([&](const QDateTime&, const QDateTime&) {
    ++reads;
    return stored;
  }, {}, page);
  window.show();
  settleSections();
  ASSERT_EQ(card->state(), TrainingCardWithFuture::State::empty);
  ASSERT_EQ(reads, 1);

  page->hide();
  TrainingSession s;
  s.id = QStringLiteral("imported");
  s.type = QStringLiteral("running");
  s.startTime = DateTime::fromQDateTime(QDateTime::currentDateTimeUtc());
  stored.push_back(s);
  // Events are settled after each reload, so merging a burst cannot explain a count that stays at
  // 1. The card has to hold back because it is hidden.
  for (int i = 0; i < 3; ++i) {
    card->reload();
    settleSections();
  }
  EXPECT_EQ(reads, 1) << "read while its page was hidden";
  EXPECT_EQ(card->state(), TrainingCardWithFuture::State::empty);

  // Becoming visible is what triggers the postponed read, and the three reloads it missed cost one
  // read between them.
  page->show();
  settleSections();
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(card->state(), TrainingCardWithFuture::State::loaded);
  EXPECT_TRUE(labelTexts(card).contains("Running"));

  // Shown again with nothing changed meanwhile: nothing is read.
  page->hide();
  // The card must forget the postponed change once it has read, or every return to the page would
  // read the store again.
  page->show();
  settleSections();
  EXPECT_EQ(reads, 2);
}

// A card closed while its read runs (Home built again at start, a page left): the read ends
// with nobody to show it to, and nothing runs for the card that is gone.
TEST(TrainingCardWithFutureTest, ACardClosedWhileItsReadRunsIsLeftAloneWhenTheReadEnds) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> reading{false};
  // Created with new so that the test can delete it in the middle of its read. The read runs on a
  // worker and touches only the test's own locals, not the card.
  auto* card = new TrainingCardWithFuture(
      [&, released](const QDateTime&, const QDateTime&) {
        reading = true;
        released.wait();
        TrainingSession s;
        s.id = QStringLiteral("late");
        s.type = QStringLiteral("cycling");
        return std::vector<TrainingSession>{s};
      },
      {}, nullptr, /*inBackground=*/true);
  while (!reading) QCoreApplication::processEvents();
  // Deleted while the worker is still blocked, so the read is certain to end after the card is
  // gone.
  delete card;
  release.set_value();
  // Also keeps the worker from using the test's locals after the test returns. The event passes
  // that follow give any result meant for the card its chance to run, so the check is that the
  // test gets through them.
  waitForWorkPool();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

TEST(BiomechanicsSectionTest, HeadingPanelsAndTilesOfARun) {
  TrainingSession s;
  // A longer type name than plain "running" must still be recognised as a run.
  s.type = QStringLiteral("Trail Running");
  TrainingSubSession sub;
  Lap lap;
  lap.runningGroundContactTimeSamples.insert(sectionsAt(0), 240);
  lap.stanceTimeBalanceSamples.insert(sectionsAt(0), 47.9);
  sub.laps.push_back(lap);
  s.sessions.push_back(sub);
  SessionBiomechanicsSection section(s);
  EXPECT_FALSE(section.isEmpty());
  EXPECT_TRUE(labelTexts(&section).contains("BIOMECHANICS"));
  EXPECT_TRUE(labelTexts(&section).contains("Running Dynamics"));
  const auto tiles = section.findChildren<QWidget*>(QStringLiteral("biomechanicsTile"));
  // One tile for each of the two metrics with samples. Ground contact time comes first and stance
  // balance second, which the indexes below rely on.
  ASSERT_EQ(tiles.size(), 2);
  EXPECT_EQ(tiles[1]->property("valueText").toString(), "47.9%");
  // A balance of 47.9% is far enough from even to be marked, while the ground contact time of 240
  // carries no mark.
  EXPECT_TRUE(tiles[1]->findChild<QWidget*>(QStringLiteral("warningIcon")));
  EXPECT_FALSE(tiles[0]->findChild<QWidget*>(QStringLiteral("warningIcon")));

  // The same samples under another sport give an empty section, so it is the type that decides,
  // not the data alone.
  s.type = QStringLiteral("Swimming");
  EXPECT_TRUE(SessionBiomechanicsSection(s).isEmpty());
}

}  // namespace
}  // namespace vadavuv::training
