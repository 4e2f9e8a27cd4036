// A home holding 5,000 kept conversations: the chat's "View all" shows the newest hundred and
// "Show more" the next hundred; a search typed into it lists every match and nothing else.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "assistant_chat_steps.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/model/agent_records.h"
#include "features/assistant/model/stored_values.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "utils/json.h"

namespace vadavuv::test {
// Named: the journeys build as one unit, where file-local helpers of the same name meet.
namespace long_history_journey {

constexpr int kKept = 5000;

QString titleOf(int i) {
  return QStringLiteral("%1 run %2 at easy pace").arg(i % 3 ? QStringLiteral("Morning") : QStringLiteral("Evening")).arg(i);
}

// The conversations as the chat keeps them: a file each in its own text and the index beside
// (newest first, an hour apart), written with the chat's encoders at once; saved one by one, each
// save writes the growing index again.
void keepConversations(const QString& home) {
  const QDir chats(QDir(home).filePath(QStringLiteral("chats")));
  ASSERT_TRUE(QDir().mkpath(chats.path()));
  const QDateTime now = QDateTime::currentDateTime();
  vadavuv::Json index = vadavuv::Json::array();
  for (int i = 0; i < kKept; ++i) {
    auto c = assistant::AgentConversation::create(std::nullopt);
    c.id = QString::number(1700000000000LL + i);
    c.title = titleOf(i);
    c = std::move(c).addMessage(assistant::AgentMessage::user(c.title));
    c.createdAt = c.updatedAt = DateTime::fromQDateTime(now.addSecs(-3600LL * (i + 1)));
    index.push_back(assistant::ConversationMetadata::fromConversation(c).toJson());
    auto text = assistant::encodeConversationFile(c);
    ASSERT_FALSE(text.isFailure()) << text.error().toStdString();
    QFile file(chats.filePath(c.id + QStringLiteral(".json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(text.value()));
  }
  QFile file(chats.filePath(QStringLiteral("_index.json")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(index.dump(2)));
}

// The ids of the rows the dialog shows.
QStringList shownRows(QWidget* dialog) {
  QStringList ids;
  const QString prefix = QStringLiteral("agentChatHistoryRow_");
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    if (w->objectName().startsWith(prefix) && JourneyDriver::isShown(w)) ids << w->objectName().mid(prefix.size());
  }
  return ids;
}

class AssistantLongHistoryJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(AssistantLongHistoryJourney, ViewAllOfFiveThousandShowsAHundredAtATimeAndTheSearchListsEveryMatch) {
  JourneyDriver app(GetParam());
  keepConversations(app.home());
  if (HasFatalFailure()) return;
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  QWidget* chat = openMetricsChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";
  app.settle();
  // The chat's actions: its own row, or the phone's app bar where that stands aside.
  QWidget* bar = app.find("agentChatHistory", chat) ? chat : app.find("phoneAppBar");
  ASSERT_TRUE(bar);

  const QString typed = QStringLiteral("evening run 42");
  QStringList matches;
  for (int i = 0; i < kKept; ++i)
    if (titleOf(i).contains(typed, Qt::CaseInsensitive)) matches << QString::number(1700000000000LL + i);
  ASSERT_GT(matches.size(), 10);
  ASSERT_LT(matches.size(), 100);

  QStringList first, more, searched, cleared;
  const auto inTheDialog = [&](QWidget* dialog) {
    // The rows are built as the dialog opens (a model view would have them at once too).
    ASSERT_TRUE(app.waitFor([&] { return !shownRows(dialog).isEmpty(); }));
    first = shownRows(dialog);
    ASSERT_EQ(first.size(), 100);
    ASSERT_TRUE(app.click(l10n::uiText(l10n::ChatText::showMore), dialog));
    ASSERT_TRUE(app.waitFor([&] { return shownRows(dialog).size() == 200; })) << shownRows(dialog).size() << " rows";
    more = shownRows(dialog);
    ASSERT_TRUE(app.type("agentChatHistorySearch", typed, dialog));
    // A debounce, where the search waits for the typing to rest, is driven, never waited out.
    app.fireTimers(dialog);
    ASSERT_TRUE(app.waitFor([&] { return shownRows(dialog).size() == matches.size(); })) << shownRows(dialog).size() << " rows";
    searched = shownRows(dialog);
    // Every match fits in the first hundred: no "Show more" under them.
    EXPECT_FALSE(app.find(l10n::uiText(l10n::ChatText::showMore), dialog));
    ASSERT_TRUE(app.type("agentChatHistorySearch", "", dialog));
    app.fireTimers(dialog);
    ASSERT_TRUE(app.waitFor([&] { return shownRows(dialog).size() == 100; })) << shownRows(dialog).size() << " rows";
    cleared = shownRows(dialog);
    ASSERT_TRUE(app.click(l10n::uiText(l10n::CommonText::commonClose), dialog));
  };
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("agentChatHistory", bar)); },
                             {[&](QWidget* menu) { ASSERT_TRUE(app.click(l10n::uiText(l10n::ChatText::chatViewAll).arg(kKept), menu)); },
                              inTheDialog}));

  // The newest hundred, then the next hundred below them.
  QStringList newest, twoHundred;
  for (int i = 0; i < 200; ++i) (i < 100 ? newest : twoHundred) << QString::number(1700000000000LL + i);
  twoHundred = newest + twoHundred;
  first.sort();
  newest.sort();
  more.sort();
  twoHundred.sort();
  EXPECT_EQ(first.join(' ').toStdString(), newest.join(' ').toStdString());
  EXPECT_EQ(more.join(' ').toStdString(), twoHundred.join(' ').toStdString());
  searched.sort();
  matches.sort();
  EXPECT_EQ(searched.join(' ').toStdString(), matches.join(' ').toStdString());
  cleared.sort();
  EXPECT_EQ(cleared.join(' ').toStdString(), newest.join(' ').toStdString());
  // The history is as kept: nothing was written over.
  EXPECT_EQ(QDir(QDir(app.home()).filePath("chats")).entryList({"*.json"}, QDir::Files).size(), kKept + 1);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantLongHistoryJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace long_history_journey
}  // namespace vadavuv::test
