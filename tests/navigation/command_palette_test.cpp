/*
 * Tests the command palette from its parts up to the whole dialog: the service that collects
 * global commands, the filtering and merging of lists, the turning of search results into
 * commands, and the dialog driven by keys, text and a mouse release. Fakes stand in for pages,
 * search, assistant and integrations; they record the calls they get, and the tests compare those
 * records. Time is under the tests' control: delayed callbacks wait in a manual runner, the typing
 * pause is flushed by hand, and deferred deletions are sent explicitly. The dialog tests share one
 * fixture, whose services are passed to the palette at each opening, so a test changes them before
 * it opens the dialog. Some tests switch the current locale and must clear it again for the ones
 * that follow.
 */
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_palette.h"
#include "navigation/commands/command_provider.h"
#include "navigation/commands/command_row.h"
#include "navigation/commands/global_command_service.h"
#include "navigation/commands/search_result_commands.h"
#include "l10n/app_localizations.h"
#include "support/event_driving.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace vadavuv::ui::components {
namespace {

// The names the palette's rows show, top to bottom.
QStringList rowNames(const CommandDialog* dialog) {
  QStringList result;
  for (const CommandRow* row : dialog->rows()) result << row->name();
  return result;
}

QStringList names(const std::vector<Command>& commands) {
  QStringList result;
  for (const auto& c : commands) result << c.name;
  return result;
}

// Builds a command from just the parts a test cares about. With the default action the command
// holds an empty std::function, so such a command is for lists and comparisons and must not be
// run.
Command named(const QString& name, RequiredPage page = RequiredPage::any, std::function<void()> action = {},
              std::optional<QString> secondary = std::nullopt) {
  Command c;
  c.name = name;
  c.requiredPage = page;
  c.action = std::move(action);
  c.secondaryText = std::move(secondary);
  return c;
}

// Delayed callbacks wait here until the test runs them.
struct ManualRunner {
  // Delay in milliseconds and callback, in the order they were scheduled. The delay is only
  // recorded and never waited for, so tests can check it as a plain number.
  std::vector<std::pair<int, std::function<void()>>> pending;
  DelayedRunner runner() {
    // The returned callable keeps a pointer to this object, so the runner must stay in place and
    // outlive whatever holds the callable.
    return [this](int ms, std::function<void()> callback) { pending.emplace_back(ms, std::move(callback)); };
  }
  void runAll() {
    // The list is taken out before the callbacks run, so a callback that schedules another one
    // appends to the emptied member and not to the vector being walked. The new one waits for the
    // next runAll.
    auto now = std::move(pending);
    pending.clear();
    for (auto& [ms, callback] : now) callback();
  }
};

struct FakePages : CommandPageNavigator {
  RequiredPage showing = RequiredPage::home;
  std::vector<RequiredPage> shown;
  bool isShowing(RequiredPage page) const override { return showing == page; }
  void show(RequiredPage page) override {
    // Logs the request and makes the page current, so a later isShowing for the same page answers
    // true, as after a real switch.
    shown.push_back(page);
    showing = page;
  }
};

struct FakeSearch : CommandSearchProvider {
  // Returned for whatever text is searched, so a row set here shows up even under a query that has
  // nothing to do with it.
  std::vector<Json> rows;
  QStringList searched;
  QStringList opened;
  std::vector<Json> search(const QString& text) override {
    searched << text;
    return rows;
  }
  void openTrainingSession(const QString& id) override { opened << "training " + id; }
  void openSleep(const QString& id, const QString& integration, const QString& title) override {
    opened << "sleep " + id + " " + integration + " " + title;
  }
  void openActivity(const QDate& day, const QString& integration, const QString& title) override {
    opened << "activity " + day.toString(Qt::ISODate) + " " + integration + " " + title;
  }
  bool miles = false;
  bool usesMiles() const override { return miles; }
};

struct FakeAssistant : AssistantLauncher {
  QStringList asked;
  void ask(const QString& text) override { asked << text; }
};

struct FakeIntegrations : IntegrationCommands {
  // Serves both as the list of active integrations and as the answer to isIntegrationActive, so
  // the two cannot disagree.
  QStringList active;
  std::vector<std::tuple<QString, QDateTime, QDateTime>> synced;
  bool isIntegrationActive(const QString& name) override { return active.contains(name); }
  QStringList activeIntegrations() override { return active; }
  void startSync(const QString& name, const QDateTime& start, const QDateTime& end) override {
    synced.emplace_back(name, start, end);
  }
};

void press(QWidget* target, int key, bool autoRepeat = false) {
  // The event carries no text, so it acts as a bare key and types nothing into a field. sendEvent
  // delivers it before returning, which is why it can live on the stack and the result can be
  // checked on the next line.
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
  QApplication::sendEvent(target, &event);
}

// deleteLater only posts an event, and a test has no running event loop to handle it. Sending the
// deferred deletes by type destroys the closed dialogs now, which is what lets a QPointer to one
// be checked for null.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(GlobalCommandService, BuildsItsCommandsAroundContributedOnes) {
  int imported = 0;
  int refreshed = 0;
  GlobalCommandService service({[&] { ++imported; }, [&] { ++refreshed; }});
  QWidget wide;
  // 1200 pixels wide leaves the phoneOnly slot out, while the 849 pixel widget further down gets
  // it.
  wide.resize(1200, 800);
  EXPECT_EQ(names(service.getGlobalCommands(&wide)),
            QStringList({"Import training file (.tcx, .fit)", "Open settings", "Refresh settings"}));

  // Tags are registered first on purpose: in the result they come after the dashboard commands and
  // the import, so the slot decides the position and not the order of registration.
  service.addContributor(GlobalCommandSlot::tags, [](QWidget*, bool) { return std::vector{named("Manage tags")}; });
  service.addContributor(GlobalCommandSlot::dashboard,
                         [](QWidget*, bool) { return std::vector{named("Create new dashboard", RequiredPage::home)}; });
  service.addContributor(GlobalCommandSlot::openDashboard, [](QWidget*, bool) {
    return std::vector{named("Open dashboard", RequiredPage::home, {}, "Main"),
                       named("Open dashboard", RequiredPage::home, {}, "Run")};
  });
  service.addContributor(GlobalCommandSlot::phoneOnly,
                         [](QWidget*, bool) { return std::vector{named("Refresh dashboard", RequiredPage::home)}; });
  const auto commands = service.getGlobalCommands(&wide);
  EXPECT_EQ(names(commands), QStringList({"Create new dashboard", "Open dashboard", "Open dashboard",
                                          "Import training file (.tcx, .fit)", "Manage tags", "Open settings",
                                          "Refresh settings"}));
  EXPECT_EQ(commands[1].secondaryText, "Main");
  EXPECT_EQ(commands[5].requiredPage, RequiredPage::settings);
  EXPECT_EQ(commands[6].requiredPage, RequiredPage::settings);
  // Positions follow the merged list above: 3 is the import, 6 the refresh and 5 the opening of
  // settings. Running an empty std::function throws, so the last call also shows that opening
  // settings carries a callable action.
  commands[3].action();
  commands[6].action();
  commands[5].action();  // its effect is the page switch alone
  EXPECT_EQ(imported, 1);
  EXPECT_EQ(refreshed, 1);

  QWidget phone;
  phone.resize(849, 800);
  EXPECT_EQ(names(service.getGlobalCommands(&phone)).last(), "Refresh dashboard");
}

TEST(Command, TextFormAndKey) {
  Command c = named("Open dashboard", RequiredPage::home, [] {}, "Main");
  // The key joins name, secondary text and page with bars. A missing secondary text leaves its
  // part empty but keeps both bars, as in "x||any".
  EXPECT_EQ(c.deduplicationKey(), "Open dashboard|Main|home");
  EXPECT_EQ(named("x").deduplicationKey(), "x||any");
  EXPECT_TRUE(c.toString().startsWith("Command(name: Open dashboard, secondaryText: Main, secondaryWidgets: null"));
  EXPECT_TRUE(c.toString().contains("requiredPage: RequiredPage.home"));
}

TEST(CommandPaletteGathering, FilterAndMergeKeepFirstOccurrenceInOrder) {
  FakeIntegrations integrations;
  // Only polar is active, so its refresh stays while those of Garmin and Oura go. "Import" names
  // no integration and passes; without an integrations object the Polar refresh is dropped as
  // well.
  integrations.active = {"polar"};
  const std::vector<Command> global = {named("Refresh Polar integration"), named("Refresh Garmin integration"),
                                       named("Refresh Oura for time range"), named("Import")};
  const auto filtered = filterCommandsForInactiveIntegrations(global, &integrations);
  EXPECT_EQ(names(filtered), QStringList({"Refresh Polar integration", "Import"}));
  EXPECT_EQ(names(filterCommandsForInactiveIntegrations(global, nullptr)), QStringList({"Import"}));
  // The names are matched in the language shown.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  const std::vector<Command> finnish = {named("Päivitä Polar-integraatio"), named("Päivitä Garmin-integraatio"),
                                        named("Päivitä Oura aikaväliltä"), named("Tuo")};
  EXPECT_EQ(names(filterCommandsForInactiveIntegrations(finnish, &integrations)),
            QStringList({"Päivitä Polar-integraatio", "Tuo"}));
  // The locale outlives this test, and the checks below and in other tests expect English, so it
  // is cleared here. The checks in between are EXPECTs, which do not leave the function on
  // failure, so this line is still reached.
  l10n::AppLocalizations::clearCurrent();

  // The caller's list repeats the global ones: only the dropped refreshes come back, after them.
  const auto merged = mergeCommands({filtered, global, {named("Refresh integrations")}});
  // The first list gives Polar and Import. The second repeats both, which are skipped, and adds
  // Garmin and Oura; the third adds the general refresh at the end.
  EXPECT_EQ(names(merged), QStringList({"Refresh Polar integration", "Import", "Refresh Garmin integration",
                                        "Refresh Oura for time range", "Refresh integrations"}));
  // Same name, different secondary text or page: both stay.
  EXPECT_EQ(mergeCommands({{named("a", RequiredPage::any, {}, "1"), named("a", RequiredPage::any, {}, "2"),
                            named("a", RequiredPage::home, {}, "2"), named("a", RequiredPage::home, {}, "2")}})
                .size(),
            3u);
}

TEST(CommandPaletteGathering, RefreshIntegrationsSyncsTheKnownActiveOnesOverFourWeeks) {
  auto integrations = std::make_shared<FakeIntegrations>();
  // Strava is active too, yet only two syncs are expected below: the command covers the
  // integrations it knows, not whatever is active.
  integrations->active = {"garmin", "strava", "oura"};
  const QDateTime now(QDate(2024, 3, 31), QTime(15, 20));  // the day the clocks go forward in Helsinki
  // The clock is passed in as a function, so the range can be checked against a fixed moment.
  Command refresh = makeRefreshIntegrationsCommand(integrations, [now] { return now; });
  EXPECT_EQ(refresh.secondaryText, "Past month");
  EXPECT_EQ(refresh.requiredPage, RequiredPage::integrations);
  refresh.action();
  // An ASSERT, because the lines below index into the list and would read past its end if no sync
  // had started.
  ASSERT_EQ(integrations->synced.size(), 2u);
  EXPECT_EQ(std::get<0>(integrations->synced[0]), "garmin");
  const QDateTime end = std::get<2>(integrations->synced[0]);
  // The range ends at the midnight that began the day, not at the current 15:20.
  EXPECT_EQ(end, QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
  // 28 days of 86400 seconds make 2419200, which puts the start at midnight on 3 March. Both
  // midnights fall before the clocks change later on the 31st, so no hour is lost from the
  // difference.
  EXPECT_EQ(std::get<1>(integrations->synced[0]).secsTo(end), 2419200);
}

TEST(SearchResultCommands, FormsByResultType) {
  FakeSearch opener;
  // The figures are metres and seconds: 1500 becomes "1.5 km", and 3599 becomes "59 min" because
  // the minutes are cut off and not rounded up to 60. The first tag has only a code, the second a
  // custom name as well, to show which one is used as label.
  Json training = {{"resultType", "training"}, {"integration", "polar"}, {"id", "s1"},
                   {"type", "running"},        {"distance", 1500},       {"duration", 3599},
                   {"startTime", "2024-01-02T10:00:00.000Z"},
                   {"tags", Json::array({{{"color", "#FF0000"}, {"tagTypeCode", "race"}},
                                         {{"color", "#00FF00"}, {"customName", "Easy"}, {"tagTypeCode", "x"}}})}};
  Command t = createCommandFromSearchResult(training, nullptr, &opener);
  EXPECT_EQ(t.name, "Running");  // the sport's one display name
  // Helsinki is two hours ahead in January.
  // The distance through the kit's formatter, in the athlete's unit (it read "1500.0m").
  EXPECT_EQ(*t.secondaryWidgets,
            QStringList({"2024-01-02 12:00:00", "•", "polar", "•", "1.5 km", "•", "59 min"}));
  opener.miles = true;
  training["distance"] = 23423.9;
  // Entry 4 is the distance, after the time, a dot, the integration and another dot. 23423.9 m
  // divided by 1609.344 is about 14.555 miles, shown as 14.6.
  EXPECT_EQ(createCommandFromSearchResult(training, nullptr, &opener).secondaryWidgets->at(4), "14.6 mi");
  opener.miles = false;
  ASSERT_TRUE(t.subWidgets.has_value());
  EXPECT_EQ(t.subWidgets->at(0).label, "race");
  // The custom name wins over the tag's code "x"; the tag before it falls back to its code.
  EXPECT_EQ(t.subWidgets->at(1).label, "Easy");
  t.action();

  // 27000 seconds divided by 3600 gives the 7.5 hours expected below.
  Json sleep = {{"resultType", "sleep"}, {"integration", "oura"}, {"id", "z"}, {"duration", 27000},
                {"date", "2024-01-02T00:00:00.000"}};
  Command s = createCommandFromSearchResult(sleep, nullptr, &opener);
  EXPECT_EQ(s.name, "Sleep Session");
  EXPECT_EQ(*s.secondaryWidgets, QStringList({"2024-01-02", "•", "oura", "•", "Duration: 7.5 hours"}));
  s.action();

  // This result has no id: an activity is opened by its day, integration and title.
  Json activity = {{"resultType", "activity"}, {"integration", "polar"}, {"date", "2024-02-03T00:00:00"},
                   {"calories", 2100},          {"steps", 12345}};
  Command a = createCommandFromSearchResult(activity, nullptr, &opener);
  EXPECT_EQ(*a.secondaryWidgets,
            QStringList({"2024-02-03", "•", "polar", "•", "2100 kcal", "•", "12345 steps"}));
  a.action();
  // The three actions run above appear in the order they were called. The titles handed to the
  // opener are made of type and date, "Sleep 2024-01-02", and differ from the command's own name,
  // "Sleep Session".
  EXPECT_EQ(opener.opened, QStringList({"training s1", "sleep z oura Sleep 2024-01-02",
                                        "activity 2024-02-03 polar Activity 2024-02-03"}));

  // Only the type is given, so each other part falls back: unknown time, empty integration, zero
  // distance and zero duration. The dots stay, which keeps the parts at their usual positions.
  Json missing = {{"resultType", "training"}};
  EXPECT_EQ(*createCommandFromSearchResult(missing, nullptr, &opener).secondaryWidgets,
            QStringList({"Unknown time", "•", "", "•", "0 m", "•", "0 min"}));
  Command other = createCommandFromSearchResult(Json{{"resultType", "note"}, {"integration", "x"}}, nullptr, &opener);
  EXPECT_EQ(other.name, "Item");
  EXPECT_EQ(*other.secondaryWidgets, QStringList({"x", "•", "Type: Unknown"}));
  // An array is not a JSON object and has no fields to look up; it must still yield the general
  // item and not throw.
  EXPECT_EQ(createCommandFromSearchResult(Json::array(), nullptr, &opener).name, "Item");
}

// In a Finnish window the results' names and lines read Finnish, with the figures as Finnish
// writes them.
TEST(SearchResultCommands, AFinnishWindowReadsThemInFinnish) {
  FakeSearch opener;
  l10n::AppLocalizations::setCurrentLocale("fi");
  Json sleep = {{"resultType", "sleep"}, {"integration", "oura"}, {"id", "z"}, {"duration", 27000},
                {"date", "2024-01-02T00:00:00.000"}};
  Command s = createCommandFromSearchResult(sleep, nullptr, &opener);
  EXPECT_EQ(s.name, "Uni");
  EXPECT_EQ(*s.secondaryWidgets, QStringList({"2024-01-02", "•", "oura", "•", "Kesto: 7,5 h"}));
  Json activity = {{"resultType", "activity"}, {"integration", "polar"}, {"date", "2024-02-03T00:00:00"},
                   {"calories", 2100},          {"steps", 12345}};
  Command a = createCommandFromSearchResult(activity, nullptr, &opener);
  EXPECT_EQ(a.name, "Aktiivisuus");
  // Skips the date, the first dot and the integration, which hold no translated words, and
  // compares the rest.
  EXPECT_EQ(a.secondaryWidgets->mid(3), QStringList({"•", "2100 kcal", "•", "12345 askelta"}));
  Command other = createCommandFromSearchResult(Json{{"resultType", "note"}, {"integration", "x"}}, nullptr, &opener);
  EXPECT_EQ(other.name, "Kohde");
  EXPECT_EQ(*other.secondaryWidgets, QStringList({"x", "•", "Tyyppi: Tuntematon"}));
  EXPECT_EQ(createCommandFromSearchResult(Json{{"resultType", "sleep"}}, nullptr, &opener).secondaryWidgets->front(),
            "Tuntematon päivä");
  // Run before the locale is cleared, so the title handed to the opener is Finnish whether it is
  // put together at creation or only when the action runs.
  s.action();
  l10n::AppLocalizations::clearCurrent();
  EXPECT_EQ(opener.opened, QStringList({"sleep z oura Uni 2024-01-02"}));
}

// Opens the real dialog over a desktop-sized window with fake services behind it. Two contributed
// dashboard commands and the service's own ones give a known list, and the commands write to the
// order log or the run counter when they run.
class CommandPalette : public ::testing::Test {
 protected:
  void SetUp() override {
    context.resize(1253, 868);
    context.show();
    // The commands keep plain pointers to these members. That holds because googletest builds a
    // new fixture for each test and the palette is closed in TearDown, before the members go.
    int* ran = &runs;
    QStringList* log = &order;
    // The second action, the settings refresh, is left empty; the tests using this fixture list
    // that command but do not run it.
    auto global = std::make_shared<GlobalCommandService>(GlobalCommandService::Actions{[log] { *log << "import"; }, {}});
    global->addContributor(GlobalCommandSlot::dashboard, [ran, log](QWidget*, bool) {
      return std::vector{named("Create new dashboard", RequiredPage::home, [ran, log] {
        ++*ran;
        *log << "create";
      })};
    });
    global->addContributor(GlobalCommandSlot::openDashboard, [log](QWidget*, bool) {
      return std::vector{named("Open dashboard", RequiredPage::home, [log] { *log << "open main"; }, "Main")};
    });
    services.globalCommands = global;
    services.pages = pages;
    services.search = search;
    services.assistant = assistant;
    services.runLater = runner.runner();
  }
  void TearDown() override {
    // Only one palette can be open at a time, so one left behind would make the next test's
    // opening return null. The flush then destroys it while the window and services still exist.
    if (dialog) dialog->reject();
    flushDeletes();
  }
  CommandDialog* open(std::optional<std::vector<Command>> extra = std::nullopt) {
    // The services are read from the member at each call, so a test can remove or add one between
    // two openings. The result is null when a palette is already open.
    dialog = showCommandDialog(&context, std::move(extra), services);
    if (dialog) test::finishAnimations(dialog);
    return dialog;
  }

  QWidget context;
  int runs = 0;
  QStringList order;
  std::shared_ptr<FakePages> pages = std::make_shared<FakePages>();
  std::shared_ptr<FakeSearch> search = std::make_shared<FakeSearch>();
  std::shared_ptr<FakeAssistant> assistant = std::make_shared<FakeAssistant>();
  // Declared before the services, which hold a callable pointing to it; members are destroyed in
  // reverse order, so the runner goes last of the two.
  ManualRunner runner;
  CommandPaletteServices services;
  // Turns null by itself once the dialog is destroyed, which is how the tests tell that it is gone
  // and not just hidden.
  QPointer<CommandDialog> dialog;
};

TEST_F(CommandPalette, OpensOnceListsAskFirstAndReopensAfterClosing) {
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(isCommandPaletteOpen());
  // A second request while one is open creates nothing and returns null.
  EXPECT_EQ(showCommandDialog(&context, std::nullopt, services), nullptr);
  EXPECT_FALSE(dialog->isPhoneForm());
  EXPECT_EQ(dialog->searchField()->placeholderText(), "Search, ask or type a command");
  EXPECT_EQ(rowNames(dialog),
            QStringList({"Ask vadavuv.ai", "Create new dashboard", "Open dashboard",
                         "Import training file (.tcx, .fit)", "Open settings", "Refresh settings"}));
  EXPECT_EQ(dialog->rows()[0]->accessibleDescription(), "Open AI chat to ask anything about your data");
  // The ask line stands out: its name in the accent colour, a command's in the text colour.
  const auto nameColour = [&](std::size_t row) {
    auto* name = dialog->rows()[row]->findChild<QLabel*>(QStringLiteral("commandName"));
    return name ? name->palette().color(QPalette::WindowText) : QColor();
  };
  // A missing name label gives an invalid colour. Without this check the comparison below would
  // pass for a first row that has no label at all.
  EXPECT_TRUE(nameColour(0).isValid());
  EXPECT_NE(nameColour(0), nameColour(1));
  EXPECT_EQ(dialog->panel()->width(), 640);
  EXPECT_EQ(dialog->panel()->y(), 120);
  // Escape closes without running anything.
  press(dialog->searchField(), Qt::Key_Escape);
  flushDeletes();
  EXPECT_TRUE(dialog.isNull());
  EXPECT_FALSE(isCommandPaletteOpen());
  EXPECT_NE(open(), nullptr);
  EXPECT_EQ(runs, 0);
}

TEST_F(CommandPalette, TypingFiltersByNameAfterThePauseAndClearingRestoresAtOnce) {
  open();
  search->rows = {Json{{"resultType", "sleep"}, {"integration", "oura"}, {"id", "1"}, {"duration", 27000}}};
  // Moves the selection off the first row, so that the later check for 0 shows a reset by the new
  // results.
  dialog->setSelectedIndex(3);
  dialog->searchField()->setText("DASH");
  EXPECT_TRUE(dialog->isSearchPending());
  EXPECT_EQ(dialog->rows().size(), 6u);  // nothing yet
  // Replaces the text while the first search is still waiting, so "DASH" is never searched.
  dialog->searchField()->setText("dash");
  dialog->flushSearchDebounce();
  EXPECT_EQ(search->searched, QStringList({"dash"}));  // one search per pause
  // The ask line stays whatever is typed, the two dashboard commands match by name, and the sleep
  // result follows the commands because the fake returns it for any text.
  EXPECT_EQ(rowNames(dialog),
            QStringList({"Ask vadavuv.ai", "Create new dashboard", "Open dashboard", "Sleep Session"}));
  EXPECT_EQ(dialog->rows()[0]->accessibleDescription(), "Ask: dash");
  EXPECT_EQ(dialog->selectedIndex(), 0);

  // Secondary text is not searched.
  dialog->searchField()->setText("main");
  dialog->flushSearchDebounce();
  EXPECT_EQ(rowNames(dialog), QStringList({"Ask vadavuv.ai", "Sleep Session"}));

  dialog->setSelectedIndex(1);
  // Emptying the field skips the pause: nothing is left pending, all six lines are back and the
  // selection returns to the top without a flush.
  dialog->searchField()->setText("");
  EXPECT_FALSE(dialog->isSearchPending());
  EXPECT_EQ(dialog->rows().size(), 6u);
  EXPECT_EQ(dialog->selectedIndex(), 0);
}

TEST_F(CommandPalette, ArrowKeysWrapAndEnterRunsAfterThePageSwitch) {
  open();
  dialog->searchField()->setText("dashboard");
  dialog->flushSearchDebounce();
  ASSERT_EQ(dialog->rows().size(), 3u);
  QWidget* field = dialog->searchField();
  // Three rows are listed, the ask line and two dashboard commands. Up from 0 wraps to 2, and Down
  // from 2 wraps back to 0.
  press(field, Qt::Key_Up);
  EXPECT_EQ(dialog->selectedIndex(), 2);
  press(field, Qt::Key_Down);
  EXPECT_EQ(dialog->selectedIndex(), 0);
  press(field, Qt::Key_Down);
  press(field, Qt::Key_Down, true);  // a held key repeats nothing
  EXPECT_EQ(dialog->selectedIndex(), 1);
  EXPECT_TRUE(dialog->rows()[1]->isSelected());

  // Already on the home page: runs at once.
  press(field, Qt::Key_Return);
  flushDeletes();
  EXPECT_TRUE(dialog.isNull());
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(pages->shown.empty());
  EXPECT_TRUE(runner.pending.empty());

  // From another page: switch first, run 100 ms later.
  pages->showing = RequiredPage::settings;
  open();
  dialog->searchField()->setText("create");
  dialog->flushSearchDebounce();
  dialog->setSelectedIndex(1);
  press(dialog->searchField(), Qt::Key_Enter);
  // The switch has been requested but the command has not run: the counter still stands at 1 from
  // the first half until the pending callback is run.
  EXPECT_EQ(pages->shown, std::vector{RequiredPage::home});
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(runner.pending.size(), 1u);
  EXPECT_EQ(runner.pending[0].first, 100);
  runner.runAll();
  EXPECT_EQ(runs, 2);
}

TEST_F(CommandPalette, AskRunsTheAssistantAfterItsDelayAndTapRunsARow) {
  open();
  dialog->searchField()->setText("how fit am I");
  dialog->flushSearchDebounce();
  // No command name matches and the fake search returns nothing, so the selected first row is the
  // ask line. Its delay is 200 ms, not the 100 ms used after a page switch.
  press(dialog->searchField(), Qt::Key_Return);
  ASSERT_EQ(runner.pending.size(), 1u);
  EXPECT_EQ(runner.pending[0].first, 200);
  runner.runAll();
  EXPECT_EQ(assistant->asked, QStringList({"how fit am I"}));
  flushDeletes();

  open();
  CommandRow* importRow = dialog->rows()[3];
  EXPECT_EQ(importRow->name(), "Import training file (.tcx, .fit)");
  // A release alone runs the row. The left button is the one that changed, and none is held
  // afterwards, hence NoButton for the held ones.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), importRow->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(importRow, &release);
  EXPECT_EQ(order, QStringList({"import"}));
}

TEST_F(CommandPalette, WithoutAssistantOrIntegrationsTheirLinesStayOut) {
  // Drops only the copy in the services; the fixture's own pointer keeps the fake alive.
  services.assistant.reset();
  open({{named("Refresh Garmin integration")}});
  // The caller's refresh reappears (the filter dropped it from the global list) and no
  // "Refresh integrations" without the integrations.
  EXPECT_EQ(rowNames(dialog),
            QStringList({"Create new dashboard", "Open dashboard", "Import training file (.tcx, .fit)", "Open settings",
                         "Refresh settings", "Refresh Garmin integration"}));
  dialog->reject();
  flushDeletes();

  // Without the assistant a search that finds nothing says so rather than showing an empty panel.
  open();
  dialog->searchField()->setText("zzz");
  dialog->flushSearchDebounce();
  EXPECT_EQ(rowNames(dialog), QStringList({QString::fromUtf8("Nothing found for \u201Czzz\u201D")}));
  dialog->reject();
  flushDeletes();

  auto integrations = std::make_shared<FakeIntegrations>();
  // The fake has no active integrations, yet the general refresh is listed: the presence of the
  // service decides, not what is active in it.
  services.integrations = integrations;
  open();
  EXPECT_EQ(rowNames(dialog).last(), "Refresh integrations");
}

TEST_F(CommandPalette, PhoneSizedWindowShowsASheet) {
  context.resize(700, 900);
  open();
  EXPECT_TRUE(dialog->isPhoneForm());
  // 900 * 0.65 is 585, so the sheet starts at y 315. QRect::bottom is top + height - 1, which
  // makes the window's last pixel row 899 and not 900.
  EXPECT_EQ(dialog->panel()->height(), qRound(900 * 0.65));
  EXPECT_EQ(dialog->panel()->geometry().bottom(), 899);
  EXPECT_GE(dialog->rows()[1]->minimumHeight(), 44);
}

TEST(CommandProvider, FoundFromBelowAndNotifiesOnEveryList) {
  QWidget shell;
  // The provider is a child of the shell and is deleted with it. The lookup starts at a grandchild
  // of the shell, so it has to climb past the page in between.
  auto* provider = new CommandProvider(&shell);
  auto* page = new QWidget(&shell);
  auto* deep = new QWidget(page);
  EXPECT_EQ(CommandProvider::of(deep), provider);
  EXPECT_EQ(CommandProvider::of(nullptr), nullptr);
  int changes = 0;
  QObject::connect(provider, &CommandProvider::commandsChanged, [&] { ++changes; });
  provider->setCommands({named("a")});
  // The same list again still notifies; setCommands does not compare it with the one before.
  provider->setCommands({named("a")});
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace vadavuv::ui::components
