/*
 * Drives the assistant's message composer and its attachment picker with key strokes and clicks,
 * and checks the text, chips, rows and callbacks that result. The parsing, token and row-text
 * functions are called directly, most of them on tables of cases. The mention and picker tests
 * share a scripted search: the widget asks it for a task, the script records the request at that
 * moment, and the task later delivers the prepared rows, waits at a gate or throws. Answers come
 * back through the event loop, so the tests pump events until the expected state shows. Where a
 * typing pause or a fade matters, the test fires the timers or moves the animation clock itself.
 */
#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/mention_parser.h"
#include "features/assistant/screens/mention_text_editing_controller.h"
#include "features/search/domain/attachment_converter.h"
#include "support/event_driving.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

// The composer's field, as the user types into it.
MentionTextEdit* composerField(QWidget* input) { return input->findChild<MentionTextEdit*>("agentChatField"); }

using search::SearchDomain;
using search::SearchResult;
using search::SearchResultSet;
using test::pumpUntil;

// ---- reading the text before the cursor ----

TEST(MentionParsing, OnlyAnAtAfterABlankOrAtTheStartOpensAMention) {
  struct Case {
    const char* text;
    // A cursor of -1 reads up to the end of the text, and one past the end is cut back to it:
    // "@tr" with 99 gives the range 0 to 3.
    int cursor;
    std::optional<AgentMentionParseResult> expected;
  };
  using M = AgentMentionMode;
  // The expected values are start, end, domain part, item part and mode. In "hi @Tr" the "@"
  // stands at 3 and the text ends at 6; the domain part is lower-cased to "tr", while the item
  // part "Run" keeps its case. The first slash splits the two, so "a/b" stays whole as an item. An
  // empty domain ("@/x") or a blank after the slash means there is no mention.
  const std::vector<Case> cases = {
      {"@", -1, AgentMentionParseResult{0, 1, "", "", M::domain}},
      {"hi @Tr", -1, AgentMentionParseResult{3, 6, "tr", "", M::domain}},
      {"mail@tr", -1, std::nullopt},
      {"@/x", -1, std::nullopt},
      {"@training/ run", -1, std::nullopt},
      {"@training/Run", -1, AgentMentionParseResult{0, 13, "training", "Run", M::item}},
      {"@training/a/b", -1, AgentMentionParseResult{0, 13, "training", "a/b", M::item}},
      {"@trxyz", 3, AgentMentionParseResult{0, 3, "tr", "", M::domain}},
      {"@tr", 99, AgentMentionParseResult{0, 3, "tr", "", M::domain}},
      {"no mention", -1, std::nullopt},
  };
  for (const auto& c : cases) {
    // The text is streamed so that a failing case names itself.
    EXPECT_EQ(parseMentionContext(c.cursor, QString::fromUtf8(c.text)), c.expected) << c.text;
  }
}

TEST(MentionParsing, DomainSuggestionsFollowThePrefixInDomainOrder) {
  const AgentMentionConfig config;
  // The order expected is that of the domains, not the alphabet: "t" gives training before
  // template.
  const std::vector<std::pair<QString, QStringList>> cases = {
      {"", {"@training/", "@sleep/", "@activity/", "@widget/", "@template/", "@planned/"}},
      {"t", {"@training/", "@template/"}},
      {"pl", {"@planned/"}},
      {"x", {}},
  };
  for (const auto& [query, names] : cases) {
    QStringList got;
    for (const auto& r : domainSuggestions(config, query)) {
      got << r.displayName;
      // The key is the shown name without its first and last character, so "@training/" becomes
      // "training".
      EXPECT_EQ(domainSuggestionKey(r), r.displayName.mid(1).chopped(1));
    }
    EXPECT_EQ(got, names) << query.toStdString();
  }
  EXPECT_EQ(mentionDomainForKey("planned").searchDomain, SearchDomain::plannedSession);
  // An unknown key does not fail: it falls back to the training domain.
  EXPECT_EQ(mentionDomainForKey("nonsense").attachmentType, AgentAttachmentType::trainingSession);
}

TEST(MentionTokens, ATokenStaysOnlyWhileItsCharactersStandWhereTheyWereWritten) {
  const QString token = "@training/run-1";
  struct Case {
    const char* name;
    QString text;
    bool kept;
  };
  // "Compare " is 8 characters and the token 15, so the recorded range is 8 to 23. With "X" typed
  // in front, that range reads " @training/run-", which no longer matches, even though the token
  // is still in the text one place further on. "Compare @train" ends at 14, before the range does.
  const std::vector<Case> cases = {
      {"unchanged", "Compare " + token + " please", true},
      {"text after it", "Compare " + token + " please and more", true},
      {"one character gone", "Compare @training/run- please", false},
      {"text typed before it", "XCompare " + token + " please", false},
      {"cut short at the end", "Compare @train", false},
  };
  for (const auto& c : cases) {
    // The map is built afresh for each case because the call erases broken tokens from it and
    // returns their keys, here the attachment id "a1".
    std::map<QString, MentionToken> tokens{{"a1", MentionToken{token, 8, 8 + int(token.size()), "training", "run-1", std::nullopt}}};
    const auto removed = dropBrokenMentionTokens(tokens, c.text);
    EXPECT_EQ(tokens.size(), c.kept ? 1u : 0u) << c.name;
    EXPECT_EQ(removed, c.kept ? std::vector<QString>{} : std::vector<QString>{"a1"}) << c.name;
  }
}

TEST(MentionTokens, OnlyRegisteredTokensCarryTheirResult) {
  MentionTokenCache cache;
  SearchResult r;
  r.id = "run-1";
  r.displayName = "Running";
  cache.registerTokenData("training", r.id, r);
  // Tokens are found by their form alone; the cache just adds the result registered under the same
  // domain and id. The first one starts after "a " at 2 and ends at 17, one past its last
  // character. The sleep token was never registered, so it is listed without data.
  const auto tokens = cache.getMentionTokens("a @training/run-1 b @sleep/n_2 c");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].start, 2);
  EXPECT_EQ(tokens[0].end, 17);
  ASSERT_TRUE(tokens[0].data);
  EXPECT_EQ(tokens[0].data->displayName, "Running");
  EXPECT_EQ(tokens[1].domain, "sleep");
  EXPECT_EQ(tokens[1].itemId, "n_2");
  EXPECT_FALSE(tokens[1].data);
  // Removing the entry takes away the data, not the token: the text still parses to one.
  cache.removeTokenFromCache("training", "run-1");
  EXPECT_FALSE(cache.getMentionTokens("@training/run-1")[0].data);
}

// ---- a scripted store behind the search ----

SearchResult trainingResult(const QString& id, const QString& sport, int day) {
  SearchResult r;
  r.id = id;
  r.domain = SearchDomain::training;
  r.displayName = sport;
  // The day is padded to two digits, so 5 gives "2024-05-05".
  r.previewText = QStringLiteral("2024-05-%1").arg(day, 2, 10, QLatin1Char('0'));
  r.timestamp = QDateTime(QDate(2024, 5, day), QTime(7, 30));
  // Reads the timestamp back out of the result, so it has to be set before this line.
  r.data = search::TrainingData{sport, 10500, 3659, "garmin", *r.timestamp};
  return r;
}

SearchResult widgetResult(const QString& id, const QString& name) {
  SearchResult r;
  r.id = id;
  r.domain = SearchDomain::widget;
  r.displayName = name;
  r.data = search::WidgetData{"statCard", Json::object()};
  return r;
}

// Answers searches from a script and records what was asked. A gate holds answers back until the
// test opens it, so the order in which answers come is the test's.
struct ScriptedSearch {
  // One request as the widget made it; the text is empty when the widget searched without a query.
  struct Call {
    search::SearchOptions options;
    std::optional<QString> text;
  };
  // Left unset, it makes each search succeed with no rows.
  std::function<std::vector<SearchResult>(const Call&)> answer;
  std::vector<Call> calls;
  bool fail = false;
  // The gate's parts are held by shared pointers because each task takes its own copies, and so
  // can still wait on them without reaching back into this object.
  std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
  std::shared_ptr<std::condition_variable> cv = std::make_shared<std::condition_variable>();
  std::shared_ptr<int> held = std::make_shared<int>(0);  // answers still to hold back
  std::shared_ptr<int> released = std::make_shared<int>(0);

  // The search a composer or picker is handed.
  ChatDomainSearch handle() {
    // This outer function runs when a search is asked for: it records the call and settles the
    // rows, the failure and the gate. The task it returns does the waiting and delivering. The
    // function keeps a pointer to this object, so the script must outlive the widget that holds
    // the handle.
    return [this](const search::SearchOptions& options, const std::optional<QString>& text) -> ChatDomainSearchTask {
      calls.push_back({options, text});
      const Call call{options, text};
      auto results = answer ? answer(call) : std::vector<SearchResult>{};
      // Copied here, so changing the flag later affects new searches and not tasks already handed
      // out.
      const bool failing = fail;
      // Stays -1 for a task that answers at once and becomes 0 for one that must wait at the gate.
      int ticket = -1;
      {
        std::lock_guard<std::mutex> lock(*mutex);
        // Counts down in the order searches are asked for: with a count of 1 the first is held and
        // the second passes, so the newer answer can arrive before the older one.
        if (*held > 0) {
          --*held;
          ticket = 0;
        }
      }
      auto m = mutex;
      auto c = cv;
      auto r = released;
      return [results, failing, ticket, options, m, c, r] {
        if (ticket == 0) {
          std::unique_lock<std::mutex> lock(*m);
          // Waits for a release and then uses it up, so one release lets one held task through. A
          // release made before the task gets here is not lost, since the count is checked before
          // sleeping. Without a release the task blocks its thread for good.
          c->wait(lock, [&] { return *r > 0; });
          --*r;
        }
        // Thrown after the gate, so a held search can fail late as well.
        if (failing) throw std::runtime_error("disk gone");
        SearchResultSet set;
        // Gives each domain asked for an entry, even when it has no rows. The request must name
        // its domains, since the set is read without a check.
        for (SearchDomain d : *options.domains) set.results[d] = {};
        for (const auto& res : results) set.results[res.domain].push_back(res);
        return set;
      };
    };
  }
  void releaseOne() {
    {
      // The count changes under the lock so that a task which has just found it at zero cannot
      // miss the wake-up. Waking all waiters does no harm, as each checks the count again.
      std::lock_guard<std::mutex> lock(*mutex);
      ++*released;
    }
    cv->notify_all();
  }
};

// Puts a composer on screen, wired to the scripted search, and records what it reports to its
// host. The fixture does not pass added attachments back by itself; a test that needs the host's
// attachment chips calls setAttachments.
class ComposerMentions : public ::testing::Test {
 protected:
  void SetUp() override {
    search.answer = [](const ScriptedSearch::Call& call) {
      std::vector<SearchResult> out;
      // Two training rows whatever the query is, and nothing for the other domains. The tests rely
      // on the order: run-1 is first and ride-2 second.
      if (call.options.domains->count(SearchDomain::training)) {
        out.push_back(trainingResult("run-1", "running", 5));
        out.push_back(trainingResult("ride-2", "cycling", 4));
      }
      return out;
    };
    AgentChatInputWidget::Options options;
    options.search = search.handle();
    options.mentionConfig = AgentMentionConfig{};
    options.onAttachmentsAdded = [this](const std::vector<AgentAttachment>& a) {
      for (const auto& x : a) added.push_back(x);
    };
    options.onRemoveAttachment = [this](const QString& id) { removed.push_back(id); };
    options.onSubmit = [this](const QString& text) { sent.push_back(text); };
    input = std::make_unique<AgentChatInputWidget>(std::move(options));
    input->resize(600, 120);
    input->show();
    // Qt gives keyboard focus to a widget in the active window, so the window is activated before
    // the field asks for focus.
    QApplication::setActiveWindow(input.get());
    field()->setFocus();
    // The list shows under a field that has the keyboard.
    ASSERT_TRUE(pumpUntil([&] { return field()->hasFocus(); }));
  }
  MentionTextEdit* field() const { return input->findChild<MentionTextEdit*>("agentChatField"); }
  QString text() const { return field()->toPlainText(); }
  void type(const QString& text) { QTest::keyClicks(field(), text); }
  void key(Qt::Key k) { QTest::keyClick(field(), k); }
  // The list's rows as the user sees them: each result's id and name; none while it is closed.
  std::vector<std::pair<QString, QString>> rows() const {
    // Rows added to a list on screen show in the next turn of the event loop.
    test::processPendingEvents();
    std::vector<std::pair<QString, QString>> out;
    // Searched for from the window down, so the list is found even when it is not a child of the
    // composer itself.
    auto* list = input->window()->findChild<QWidget*>("agentChatMentionList");
    if (!list || !list->isVisible()) return out;
    for (auto* row : list->findChildren<QWidget*>("agentChatMentionOption")) {
      if (!row->isHidden()) out.emplace_back(row->property("resultId").toString(), row->property("displayName").toString());
    }
    return out;
  }
  QStringList offered() const {
    QStringList out;
    for (const auto& [id, name] : rows()) out << name;
    return out;
  }

  // Declared before the composer and therefore destroyed after it, which keeps the search handle's
  // pointer valid for as long as the composer lives.
  ScriptedSearch search;
  std::unique_ptr<AgentChatInputWidget> input;
  std::vector<AgentAttachment> added;
  std::vector<QString> removed;
  QStringList sent;
};

// Walks through a whole mention: the typed prefix offers a domain, Return completes it, that
// starts an item search, and a second Return turns the chosen row into token, chip and attachment.
TEST_F(ComposerMentions, ADomainThenAnItemBecomeATokenAChipAndAnAttachment) {
  type("Compare @tr");
  EXPECT_EQ(offered(), QStringList{"@training/"});
  key(Qt::Key_Return);
  EXPECT_EQ(text(), "Compare @training/");
  ASSERT_TRUE(pumpUntil([&] { return rows().size() == 2; }));
  ASSERT_FALSE(search.calls.empty());
  const auto& call = search.calls.back();
  EXPECT_EQ(*call.options.domains, std::set<SearchDomain>{SearchDomain::training});
  EXPECT_TRUE(call.options.includeTags);
  EXPECT_EQ(call.options.limit, 8);
  EXPECT_EQ(call.options.offset, 0);
  // Nothing has been typed after the slash yet, and that is passed as no text rather than as an
  // empty one.
  EXPECT_EQ(call.text, std::nullopt);
  // The first row is already marked when the list opens, so one step down reaches ride-2.
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  EXPECT_EQ(text(), "Compare @training/ride-2");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].as<TrainingSessionAttachment>()->trainingSessionId, "ride-2");
  EXPECT_TRUE(rows().empty());
  const auto chips = field()->chips();
  ASSERT_EQ(chips.size(), 1u);
  // The chip shows the result's display text, while the field's text keeps the id in its token.
  EXPECT_EQ(chips[0].label, trainingResult("ride-2", "cycling", 4).toDisplayString());
  // Enter with no list open sends, token and all; clearing reports the mention's attachment gone.
  key(Qt::Key_Return);
  EXPECT_EQ(sent, QStringList{"Compare @training/ride-2"});
  EXPECT_EQ(removed, std::vector<QString>{added[0].id});
  EXPECT_TRUE(field()->chips().empty());
}

TEST_F(ComposerMentions, EditingIntoATokenOrRemovingItsChipKeepsTextAndAttachmentsInStep) {
  type("@training/ru");
  ASSERT_TRUE(pumpUntil([&] { return !rows().empty(); }));
  // The item part typed so far becomes the search text, here "ru".
  EXPECT_EQ(search.calls.back().text, std::optional<QString>("ru"));
  key(Qt::Key_Return);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(text(), "@training/run-1");
  type(" and more");
  // Typing behind the token leaves its recorded range untouched, so the attachment stays.
  EXPECT_TRUE(removed.empty());
  // The host shows the attachment as a chip; its remove takes the token's characters out and
  // leaves the cursor where the token began.
  input->setAttachments(added);
  auto* chip = input->findChild<QWidget*>("agentChatAttachment_" + added[0].id);
  ASSERT_TRUE(chip);
  auto* remove = chip->findChild<QWidget*>("agentAttachmentChipRemove");
  ASSERT_TRUE(remove);
  QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
  ASSERT_TRUE(pumpUntil([&] { return !removed.empty(); }));
  // The token's 15 characters go and nothing else does: the blank typed after it remains.
  EXPECT_EQ(text(), " and more");
  EXPECT_EQ(field()->cursorPosition(), 0);
  EXPECT_EQ(removed, std::vector<QString>{added[0].id});

  // A second token, then one character of it deleted: plain text, attachment gone.
  removed.clear();
  // Back in the field, at its end.
  field()->setFocus();
  field()->setCursorPosition(int(text().size()));
  // The leading blank matters: an "@" directly after "more" would open no mention.
  type(" @training/");
  ASSERT_TRUE(pumpUntil([&] { return !rows().empty(); }));
  key(Qt::Key_Return);
  ASSERT_EQ(added.size(), 2u);
  // The cursor stands right behind the new token, so this deletes its last character. The range no
  // longer matches, and the composer reports the attachment as removed.
  key(Qt::Key_Backspace);
  EXPECT_EQ(removed, std::vector<QString>{added[1].id});
  EXPECT_TRUE(field()->chips().empty());
}

TEST_F(ComposerMentions, AChoiceReplacesOnlyFromTheAtToTheCursor) {
  type("see @trxyz end");
  field()->setCursorPosition(7);  // right after "@tr"
  ASSERT_EQ(offered(), QStringList{"@training/"});
  key(Qt::Key_Return);
  // The "@" is at 4 and the cursor at 7, so "@tr" is replaced and "xyz" is kept. The cursor lands
  // behind the 10 characters put in, at 14. The item part read up to there is empty, so both rows
  // are offered next.
  EXPECT_EQ(text(), "see @training/xyz end");
  EXPECT_EQ(field()->cursorPosition(), 14);
  ASSERT_TRUE(pumpUntil([&] { return rows().size() == 2; }));
  key(Qt::Key_Return);
  EXPECT_EQ(text(), "see @training/run-1xyz end");
  // The item replaces the text from the "@" again: 4 plus the 15 characters of "@training/run-1"
  // is 19.
  EXPECT_EQ(field()->cursorPosition(), 19);
  ASSERT_EQ(added.size(), 1u);
  // The token runs from the "@": its chip's remove takes those characters out.
  input->setAttachments(added);
  auto* chip = input->findChild<QWidget*>("agentChatAttachment_" + added[0].id);
  ASSERT_TRUE(chip);
  auto* remove = chip->findChild<QWidget*>("agentAttachmentChipRemove");
  ASSERT_TRUE(remove);
  QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
  ASSERT_TRUE(pumpUntil([&] { return !removed.empty(); }));
  // Taking out 4 to 19 leaves the "xyz" that was never part of the token, although it stood right
  // against it.
  EXPECT_EQ(text(), "see xyz end");
}

TEST_F(ComposerMentions, ASlashAfterAPrefixOfOneDomainCompletesIt) {
  // Just one domain starts with "tr", so the slash completes the name and counts as its closing
  // slash, which is why the text does not end in two.
  type("@tr/");
  EXPECT_EQ(text(), "@training/");
  ASSERT_TRUE(pumpUntil([&] { return rows().size() == 2; }));
  field()->clear();
  // Two domains start with "t": the slash is only a character, and "t" names no domain.
  type("@t/");
  EXPECT_EQ(text(), "@t/");
  EXPECT_TRUE(rows().empty());
}

TEST_F(ComposerMentions, EscapeClosesTheListAndAHandTypedTokenStaysPlainText) {
  type("@");
  EXPECT_EQ(rows().size(), 6u);
  key(Qt::Key_Escape);
  // Removes the "@" left behind by Escape, so the next mention starts at the beginning of the
  // field.
  key(Qt::Key_Backspace);
  type("@x");
  EXPECT_TRUE(rows().empty());
  field()->clear();
  // The text has the form of a token, but no row was chosen from the list, so there is no result
  // to attach. The final blank ends the mention.
  type("see @training/run-1 ");
  EXPECT_TRUE(field()->chips().empty());
  EXPECT_TRUE(added.empty());
}

TEST_F(ComposerMentions, AnAnswerForAnOlderTextIsDroppedAndAFailureOffersNothing) {
  // The first search's answer is held back until a newer one has come.
  *search.held = 1;
  search.answer = [](const ScriptedSearch::Call& call) {
    // The search text is used as the row's id, so the row on screen tells which search it came
    // from.
    return std::vector<SearchResult>{trainingResult(call.text.value_or("newest"), "running", 5)};
  };
  type("@training/a");
  type("b");
  ASSERT_TRUE(pumpUntil([&] { return offered() == QStringList{"running"} && rows()[0].first == "ab"; }));
  search.releaseOne();
  // The stale answer for "a" arrives and changes nothing.
  for (int i = 0; i < 20; ++i) test::processPendingEvents();
  // Waits for the released task to finish, and the events after it deliver its answer. Without
  // this the check below could pass simply because the old answer had not come yet.
  waitForWorkPool();
  test::processPendingEvents();
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].first, "ab");

  struct Recording : Logger {
    // Keeps a pointer to the test's list and not a copy, so the list must outlive the installed
    // logger.
    explicit Recording(QStringList* out) : lines(out) {}
    void log(LogLevel, const QString& message, const QString&, const QString&) override { lines->append(message); }
    QStringList* lines;
  };
  QStringList lines;
  LogManager::installForTesting(std::make_unique<Recording>(&lines));
  // Takes effect with the search started by the next key. The failure has to empty the list and
  // also leave a line in the log.
  search.fail = true;
  type("c");
  ASSERT_TRUE(pumpUntil([&] { return rows().empty() && lines.join('\n').contains("[AgentChatInputMention] item search failed"); }));
  LogManager::resetForTesting();
}

// ---- the attachment picker ----

class AttachmentPicking : public ::testing::Test {
 protected:
  std::unique_ptr<AgentAttachmentPicker> makePicker(AgentAttachmentPicker::Presentation form) {
    // The picker reports through two separate callbacks, one with the chosen attachments and one
    // for closing. It is shown at once because the helpers below go by visibility on screen.
    auto picker = std::make_unique<AgentAttachmentPicker>(form, search.handle(),
                                                          [this](std::vector<AgentAttachment> chosen) { attached = chosen; },
                                                          [this] { ++closed; });
    picker->resize(420, 600);
    picker->show();
    return picker;
  }
  // The rows the list shows now, in order; rows of an earlier listing are hidden as they go.
  static QList<QWidget*> shownRows(const AgentAttachmentPicker& picker) {
    test::processPendingEvents();  // a new row shows once the events are served
    QList<QWidget*> rows;
    // A row's object name ends in its result's id, hence the match on the prefix.
    for (QWidget* row : picker.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^attachmentPickerRow_")))) {
      if (row->isVisible()) rows << row;
    }
    return rows;
  }
  // Checks each button of this name and not just the first found, so that a hidden one does not
  // decide the answer.
  static bool showsLoadMore(const AgentAttachmentPicker& picker) {
    test::processPendingEvents();
    for (QWidget* more : picker.findChildren<QWidget*>(QStringLiteral("attachmentPickerLoadMore"))) {
      if (more->isVisible()) return true;
    }
    return false;
  }
  // Presses a row away from its check box, as a user picks a record.
  static void pressRow(QWidget* row) {
    // Aims 8 pixels in from the right edge, at half the row's height.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 8, row->height() / 2));
    test::processPendingEvents();
  }
  ScriptedSearch search;
  std::vector<AgentAttachment> attached;
  int closed = 0;
};

TEST_F(AttachmentPicking, EachKindSearchesItsOwnDomainPagesOf50WithoutTags) {
  auto picker = makePicker(AgentAttachmentPicker::Presentation::popup);
  // The order has to match the picker's kinds, because the index is what chooseKind takes: 0 is
  // training, 1 sleep and 3 widget, as the tests below use them.
  const std::vector<SearchDomain> domains = {SearchDomain::training, SearchDomain::sleep,     SearchDomain::activity,
                                             SearchDomain::widget,   SearchDomain::template_, SearchDomain::plannedSession};
  for (size_t i = 0; i < domains.size(); ++i) {
    picker->chooseKind(int(i));
    ASSERT_TRUE(pumpUntil([&] { return !picker->isLoading(); }));
    const auto& call = search.calls.back();
    EXPECT_EQ(*call.options.domains, std::set<SearchDomain>{domains[i]});
    EXPECT_FALSE(call.options.includeTags);
    EXPECT_EQ(call.options.limit, 50);
    EXPECT_EQ(call.options.offset, 0);
    EXPECT_EQ(call.text, std::nullopt);
    EXPECT_EQ(picker->searchField()->placeholderText(), "Search " + attachmentPickerKinds()[i].label.toLower() + "...");
  }
}

TEST_F(AttachmentPicking, AFullPageOffersLoadMoreUntilAPageComesBackEmpty) {
  int pages = 0;
  search.answer = [&](const ScriptedSearch::Call& call) {
    std::vector<SearchResult> out;
    // The first page has exactly the 50 rows asked for and the next one none. The days run from 1
    // to 28, so the dates stay valid.
    if (call.options.offset == 0) {
      for (int i = 0; i < 50; ++i) out.push_back(trainingResult(QStringLiteral("s%1").arg(i), "running", 1 + i % 28));
    }
    ++pages;
    return out;
  };
  auto picker = makePicker(AgentAttachmentPicker::Presentation::popup);
  picker->chooseKind(0);
  ASSERT_TRUE(pumpUntil([&] { return !picker->isLoading(); }));
  EXPECT_EQ(shownRows(*picker).size(), 50);
  EXPECT_TRUE(showsLoadMore(*picker));
  auto* more = picker->findChild<QWidget*>("attachmentPickerLoadMore");
  ASSERT_TRUE(more);
  QTest::mouseClick(more, Qt::LeftButton);
  // The page count is part of the condition because the picker may not be loading yet just after
  // the click, and the wait would then end before the second search.
  ASSERT_TRUE(pumpUntil([&] { return pages == 2 && !picker->isLoading(); }));
  EXPECT_EQ(search.calls.back().options.offset, 50);
  test::processPendingEvents();
  EXPECT_EQ(shownRows(*picker).size(), 50);
  // A full page cannot tell whether more follows, so the button stays until the empty page
  // arrives. The 50 rows already loaded are kept.
  EXPECT_FALSE(showsLoadMore(*picker));

  // Typing searches the store after the pause (lower-cased), and hides "Load More".
  const size_t callsBefore = search.calls.size();
  QTest::keyClicks(picker->searchField(), "RUN");
  EXPECT_FALSE(picker->canLoadMore());
  EXPECT_EQ(search.calls.size(), callsBefore);  // nothing is searched before the pause
  // Fires the pending timer instead of waiting out the typing pause.
  test::fireTimers(picker.get());
  ASSERT_TRUE(pumpUntil([&] { return !picker->isLoading(); }));
  EXPECT_EQ(search.calls.back().text, std::optional<QString>("run"));
}

TEST_F(AttachmentPicking, WidgetsFilterTheLoadedPageAndTheSelectionSpansKinds) {
  search.answer = [](const ScriptedSearch::Call& call) {
    if (call.options.domains->count(SearchDomain::widget)) return std::vector<SearchResult>{widgetResult("w1", "Weekly km"), widgetResult("w2", "Sleep score")};
    return std::vector<SearchResult>{trainingResult("run-1", "running", 5)};
  };
  auto picker = makePicker(AgentAttachmentPicker::Presentation::popup);
  picker->chooseKind(0);
  ASSERT_TRUE(pumpUntil([&] { return shownRows(*picker).size() == 1; }));
  pressRow(shownRows(*picker).front());
  picker->chooseKind(3);
  ASSERT_TRUE(pumpUntil([&] { return shownRows(*picker).size() == 2; }));
  const size_t calls = search.calls.size();
  QTest::keyClicks(picker->searchField(), "weekly");
  test::fireTimers(picker.get());
  // Counted after the timers have fired, so a search delayed by the typing pause would have been
  // seen here.
  EXPECT_EQ(search.calls.size(), calls);  // widgets are filtered, not searched
  const auto filtered = shownRows(*picker);
  ASSERT_EQ(filtered.size(), 1);
  EXPECT_EQ(filtered.front()->objectName(), "attachmentPickerRow_w1");
  EXPECT_FALSE(showsLoadMore(*picker));
  pressRow(filtered.front());
  // Counts the training row too, although it is no longer listed after the change of kind.
  EXPECT_EQ(picker->findChild<QLabel*>("attachmentPickerSelectedHeading")->text(), "Selected (2)");
  picker->attachSelected();
  ASSERT_EQ(attached.size(), 2u);
  // The attachments arrive in the order they were picked, across kinds.
  EXPECT_EQ(attached[0].kind(), AgentAttachmentType::trainingSession);
  EXPECT_EQ(attached[1].kind(), AgentAttachmentType::widget);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(picker->findChild<QWidget*>("attachmentPickerSelected")->isVisible());
  EXPECT_FALSE(picker->findChild<QLabel*>("attachmentPickerSelectedHeading")->isVisible());
}

TEST_F(AttachmentPicking, AFailingSearchShowsTheErrorAndRetryLoadsTheFirstPageAgain) {
  search.fail = true;
  auto picker = makePicker(AgentAttachmentPicker::Presentation::sheet);
  picker->chooseKind(1);
  ASSERT_TRUE(pumpUntil([&] { return picker->errorMessage().has_value(); }));
  EXPECT_EQ(*picker->errorMessage(), "Failed to load data");
  EXPECT_FALSE(picker->isLoading());
  // Has to be cleared before the retry, since the script reads the flag when the search is asked
  // for.
  search.fail = false;
  auto* retry = picker->findChild<QWidget*>("attachmentPickerRetry");
  ASSERT_TRUE(retry);
  QTest::mouseClick(retry, Qt::LeftButton);
  // Both conditions are needed: the error may go as soon as the retry starts, while the answer is
  // still on its way.
  ASSERT_TRUE(pumpUntil([&] { return !picker->errorMessage() && !picker->isLoading(); }));
  EXPECT_EQ(search.calls.back().options.offset, 0);
  // Retry keeps the chosen kind and does not fall back to the first one.
  EXPECT_EQ(*search.calls.back().options.domains, std::set<SearchDomain>{SearchDomain::sleep});
}

TEST(AttachmentRows, TitlesAndSecondaryPiecesFollowTheKind) {
  TrainingSessionAttachment t;
  t.trainingSessionId = "x";
  t.startTime = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 4), QTime(7, 30, 5)));
  // Without a sport the title falls back to the name of the kind.
  EXPECT_EQ(attachmentRowTitle(AgentAttachment(t)), "Training Session");
  t.sportType = "running";
  t.distance = 10500;
  t.durationMinutes = 61;
  t.integration = "garmin";
  EXPECT_EQ(attachmentRowTitle(AgentAttachment(t)), "running");
  // Training rows show the full start time, while sleep rows below show just the date. The
  // distance is written in metres with one decimal.
  EXPECT_EQ(attachmentRowSecondary(AgentAttachment(t)), (QStringList{"2024-05-04 07:30:05", "garmin", "10500.0m", "61 min"}));
  SleepDataAttachment s;
  s.sleepStart = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 4), QTime(23, 0)));
  // A score of 0 counts as no score: the row leaves out that piece, and the duration too while it
  // is not set.
  s.sleepScore = 0;
  s.integration = "oura";
  EXPECT_EQ(attachmentRowSecondary(AgentAttachment(s)), (QStringList{"2024-05-04", "oura"}));
  s.sleepScore = 81;
  s.totalSleepMinutes = 450;
  // 450 minutes divided by 60 gives the 7.5 hours.
  EXPECT_EQ(attachmentRowSecondary(AgentAttachment(s)), (QStringList{"2024-05-04", "oura", "Score: 81", "Duration: 7.5 hours"}));
  TrainingSessionTemplateAttachment tpl;
  tpl.templateName = "Tempo";
  tpl.description = "Hard";
  EXPECT_EQ(attachmentRowSecondary(AgentAttachment(tpl)), QStringList{"Hard"});
  // The chip is labelled with the start time even though the sport is known, unlike the row's
  // title.
  EXPECT_EQ(attachmentChipLabel(AgentAttachment(t)), "2024-05-04 07:30:05");
}

}  // namespace
}  // namespace vadavuv::assistant

namespace vadavuv::assistant {
namespace {

TEST(ComposerLayout, TheFieldGrowsToThreeLinesBelow850AndFourFrom850) {
  // 849 and 850 sit on either side of the limit, so a comparison off by one would fail here.
  for (const auto& [width, lines] : std::vector<std::pair<int, int>>{{849, 3}, {850, 4}, {500, 3}, {1600, 4}}) {
    QWidget window;
    window.resize(width, 700);
    auto* input = new AgentChatInputWidget({}, &window);
    window.show();
    test::processPendingEvents();
    EXPECT_EQ(composerField(input)->maxLines(), lines) << width;
    // Crosses the limit in the other direction, which shows that the line count follows a resize
    // and is not fixed when the composer is built.
    window.resize(width < 850 ? 1200 : 700, 700);
    test::processPendingEvents();
    EXPECT_EQ(composerField(input)->maxLines(), width < 850 ? 4 : 3) << width << " resized";
  }
}

}  // namespace
}  // namespace vadavuv::assistant

namespace vadavuv::assistant {
namespace {

// The send slot: shown while there is text to send or the assistant works, faded out and
// letting taps through otherwise; while it works, Stop cancels and the send button waits.
TEST(ComposerSend, TheSendSlotShowsWithTextOrWhileTheAssistantWorksAndStopCancels) {
  // The buttons are 30 pixels square in the wide window and 38 in the narrow one; the behaviour
  // below is the same for both.
  for (const auto& [width, side] : std::vector<std::pair<int, int>>{{1600, 30}, {500, 38}}) {
    SCOPED_TRACE(width);
    QStringList sent;
    int stops = 0;
    QWidget window;
    window.resize(width, 300);
    AgentChatInputWidget::Options options;
    options.onSubmit = [&](const QString& text) { sent << text; };
    options.onStop = [&] { ++stops; };
    auto* input = new AgentChatInputWidget(std::move(options), &window);
    input->setGeometry(0, 0, width, 140);
    window.show();
    QApplication::setActiveWindow(&window);
    composerField(input)->setFocus();
    test::processPendingEvents();
    auto* send = input->findChild<QWidget*>("agentChatSend");
    auto* stop = input->findChild<QWidget*>("agentChatStop");
    ASSERT_TRUE(send && stop);
    EXPECT_EQ(send->size(), QSize(side, side));
    // The slot's opacity as drawn; a slot faded out lets taps through.
    auto opacity = [&] { return static_cast<QGraphicsOpacityEffect*>(send->graphicsEffect())->opacity(); };
    // Finishes running animations first, so the final state is read and not a point within the
    // fade. Opacity and mouse handling are checked together because a faded slot would otherwise
    // still catch clicks.
    auto slotHidden = [&] {
      test::finishAnimations(input);
      return opacity() == 0.0 && send->testAttribute(Qt::WA_TransparentForMouseEvents);
    };
    auto slotShown = [&] {
      test::finishAnimations(input);
      return opacity() == 1.0 && !send->testAttribute(Qt::WA_TransparentForMouseEvents);
    };
    EXPECT_TRUE(slotHidden()) << "an empty composer offers to send";
    // Asks whether the button would show if the window did, so the answer does not depend on the
    // window itself being on screen.
    EXPECT_FALSE(stop->isVisibleTo(&window));

    // Blanks are nothing to send: the slot stays away and Enter sends nothing.
    QTest::keyClicks(composerField(input), "   ");
    EXPECT_TRUE(slotHidden());
    QTest::keyClick(composerField(input), Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());
    composerField(input)->clear();

    {
      // It fades in over 120 ms.
      test::FrozenAnimationClock clock;
      QTest::keyClicks(composerField(input), "hi");
      test::processPendingEvents();
      // Clicks are accepted as soon as the fade starts, not when it ends.
      EXPECT_FALSE(send->testAttribute(Qt::WA_TransparentForMouseEvents));
      EXPECT_TRUE(send->isEnabled());
      // 40 of 120 ms leaves the opacity between 0 and 1; another 100 makes 140, past the end, so
      // it rests at exactly 1.
      clock.advance(40);
      EXPECT_GT(opacity(), 0.0);
      EXPECT_LT(opacity(), 1.0);
      clock.advance(100);
      EXPECT_EQ(opacity(), 1.0);
    }
    // Leaves "h", which is still something to send; the second Backspace empties the field and the
    // slot goes.
    QTest::keyClick(composerField(input), Qt::Key_Backspace);
    EXPECT_TRUE(slotShown());
    QTest::keyClick(composerField(input), Qt::Key_Backspace);
    EXPECT_TRUE(slotHidden()) << "the slot stays after the text was erased";

    QTest::keyClicks(composerField(input), "How far?");
    ASSERT_TRUE(slotShown());
    QTest::mouseClick(send, Qt::LeftButton, {}, send->rect().center());
    test::processPendingEvents();
    EXPECT_EQ(sent, QStringList{"How far?"});
    EXPECT_TRUE(composerField(input)->toPlainText().isEmpty());
    EXPECT_TRUE(slotHidden());

    // The assistant works: the slot shows with the field empty, the send button waits, Stop cancels.
    input->setLoading(true);
    EXPECT_TRUE(slotShown());
    // The slot is visible for the sake of Stop, so the send button in it has to be disabled
    // separately.
    EXPECT_FALSE(send->isEnabled());
    ASSERT_TRUE(stop->isVisibleTo(&window));
    EXPECT_LT(stop->x(), send->x()) << "Stop stands before the send slot";
    EXPECT_EQ(stop->size(), QSize(side, side));
    QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center());
    test::processPendingEvents();
    EXPECT_EQ(stops, 1);
    QTest::keyClicks(composerField(input), "more");
    QTest::keyClick(composerField(input), Qt::Key_Return);
    EXPECT_TRUE(composerField(input)->toPlainText().isEmpty()) << "the field took keys while the assistant works";
    // Still the one message from before: neither the typed keys nor Enter got through while the
    // assistant worked.
    EXPECT_EQ(sent.size(), 1);

    // The field is empty at this point, so once the work ends nothing keeps the slot on screen.
    input->setLoading(false);
    EXPECT_FALSE(stop->isVisibleTo(&window));
    EXPECT_TRUE(slotHidden());
  }
}

}  // namespace
}  // namespace vadavuv::assistant
