// A conversation deleted in one view while another streams into it: the other view's answer
// stops and says why, and no later save brings the file or its index entry back.
#include "features/assistant/state/agent_chat_state.h"
#include "features/assistant/streaming_chat_fixture.h"
#include "support/event_driving.h"

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

using test::FakeAssistantBackend;
using test::pumpUntil;

bool indexLists(const QString& chats, const QString& id) {
  const Json index = readFile(QDir(chats).filePath("_index.json"));
  if (!index.is_array()) return false;
  for (const Json& entry : index)
    if (entry.value("id", "") == id.toStdString()) return true;
  return false;
}

TEST(ConversationDelete, ADeletedConversationStaysDeletedWhileAnotherViewStreamsIntoIt) {
  StreamingChat e;
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + FakeAssistantBackend::delta("Counting your runs. ");
  turn.stayOpen = true;
  e.fake.queueTurn(turn);
  auto streaming = e.chat("side");
  bool ended = false;
  streaming->send("How many runs?", {}, {}, [&](bool) { ended = true; });
  ASSERT_TRUE(pumpUntil([&] {
    const auto* c = streaming->conversation();
    return e.server.openCount() == 1 && c && c->messages.size() == 2 && c->messages.back().content.contains("Counting");
  }));
  const QString id = streaming->conversation()->id;
  // Saved once, as an answer on its way is.
  e.timers->advance(AgentChatStateNotifier::kAutoSaveMaxWait);
  ASSERT_TRUE(pumpUntil([&] { return e.stored(id).is_object(); }));

  // Another view opens it from the history and deletes it there.
  auto other = e.store->session("page");
  std::optional<bool> loaded;
  other->notifier().loadConversationFromHistory(id, [&](bool ok) { loaded = ok; });
  ASSERT_TRUE(pumpUntil([&] { return loaded.has_value(); }));
  ASSERT_TRUE(*loaded);
  std::optional<QString> deleted;
  other->notifier().deleteConversationFromHistory(id, [&](const QString& error) { deleted = error; });
  ASSERT_TRUE(pumpUntil([&] { return deleted.has_value(); }));
  EXPECT_TRUE(deleted->isEmpty()) << deleted->toStdString();

  // The streaming view hears it: its answer stops and it says so.
  ASSERT_TRUE(pumpUntil([&] { return ended; })) << "the stream into a deleted conversation went on";
  EXPECT_TRUE(!streaming->conversation() || streaming->conversation()->id != id);
  ASSERT_EQ(e.notices.size(), 1u);
  EXPECT_EQ(e.notices[0].first, "Conversation deleted");
  // What still arrives and every save after it leave the deleted conversation deleted.
  e.server.sendMore(FakeAssistantBackend::delta("You ran 12 times.") + FakeAssistantBackend::done());
  for (int i = 0; i < 4; ++i) {
    e.timers->advance(AgentChatStateNotifier::kAutoSaveMaxWait);
    test::processPendingEvents();
  }
  streaming->flush();
  other->flush();
  e.history->waitForIdle();
  test::processPendingEvents();
  EXPECT_FALSE(QFile::exists(QDir(e.chats()).filePath(id + ".json"))) << "a save wrote the deleted conversation back";
  EXPECT_FALSE(indexLists(e.chats(), id)) << "a save put the deleted conversation back into the history";
  // A save of it asked for directly is refused, and says so.
  AgentConversation again = AgentConversation::create(std::nullopt);
  again.id = id;
  QString error;
  e.history->saveConversation(again, [&](const QString& err) { error = err; });
  ASSERT_TRUE(pumpUntil([&] { return !error.isEmpty(); }));
  EXPECT_TRUE(error.contains("was deleted")) << error.toStdString();
  e.history->waitForIdle();
  EXPECT_FALSE(QFile::exists(QDir(e.chats()).filePath(id + ".json")));
}

}  // namespace
}  // namespace vadavuv::assistant
