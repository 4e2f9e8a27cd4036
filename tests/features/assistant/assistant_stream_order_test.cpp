// A long event line is read on a worker so the window never waits for it, and the events after
// it still come in the order of their lines. The worker here is the test's: its jobs are held
// until the test runs them, so what arrives before and after is known without any clock.
#include "features/assistant/api/sse_event_pump.h"
#include "streaming_chat_fixture.h"
#include "support/event_driving.h"

#include <QObject>

#include <gtest/gtest.h>

#include <thread>

namespace vadavuv::assistant {
namespace {

using test::FakeAssistantBackend;
using test::processPendingEvents;
using test::pumpUntil;

// Jobs kept until the test runs them, each on a thread of its own as a pool would.
struct HeldWorker {
  std::vector<std::function<void()>> jobs;
  WorkerRun run() {
    return [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
  }
  void runAll() {
    for (auto& job : std::exchange(jobs, {})) std::thread(std::move(job)).join();
  }
};

QByteArray deltaLine(const QString& text) { return FakeAssistantBackend::delta(text); }

// A pump on the held worker, and what it said in order: a delta's text, "done", or another
// event's message.
struct HeldPump {
  std::unique_ptr<QObject> context = std::make_unique<QObject>();
  HeldWorker worker;
  QStringList said;
  int stops = 0;
  bool drained = false;
  std::shared_ptr<SseEventPump> pump;

  HeldPump() {
    SseEventPump::Options options;
    options.context = context.get();
    options.runOnWorker = worker.run();
    pump = SseEventPump::create(
        options,
        [this](const SSEEvent& e) {
          said << (e.type == SSEEventType::assistantTextDelta ? e.delta.value_or("")
                   : e.type == SSEEventType::done             ? QStringLiteral("done")
                                                              : e.message.value_or("error"));
        },
        [this] { ++stops; });
  }
  // Fed, then left waiting on the worker with the end asked for.
  ::testing::AssertionResult feedUntilTheWorker(const QByteArray& bytes) {
    pump->feed(bytes);
    if (!pumpUntil([&] { return worker.jobs.size() == 1; })) return ::testing::AssertionFailure() << "no line went to the worker";
    pump->whenDrained([this] { drained = true; });
    return ::testing::AssertionSuccess();
  }
};

TEST(SseEventPump, EventsAfterALongLineWaitForItsWorkerAndComeInTheirOrder) {
  const QString longText(200 * 1024, QLatin1Char('A'));
  const QByteArray body = deltaLine("first ") + deltaLine(longText) + deltaLine("B") + deltaLine("C") + FakeAssistantBackend::done() +
                          deltaLine("after done");
  // However the bytes arrive: all at once, or cut inside the long line and between the short ones.
  for (const qsizetype cut : {body.size(), qsizetype(3000), qsizetype(100 * 1024), body.size() - 20}) {
    SCOPED_TRACE(cut);
    HeldPump p;
    p.pump->feed(body.left(cut));
    for (int i = 0; i < 5; ++i) processPendingEvents();
    ASSERT_TRUE(p.feedUntilTheWorker(body.mid(cut)));
    for (int i = 0; i < 20; ++i) processPendingEvents();
    // Only what came before the long line; the rest waits behind it.
    EXPECT_EQ(p.said, QStringList{"first "});
    EXPECT_FALSE(p.drained);
    p.worker.runAll();
    ASSERT_TRUE(pumpUntil([&] { return p.drained; }));
    EXPECT_EQ(p.said, (QStringList{"first ", longText, "B", "C", "done"}));
    EXPECT_EQ(p.stops, 1);
    EXPECT_TRUE(p.pump->stopped());
  }
}

TEST(SseEventPump, ALongLineThatCannotBeReadStopsTheStreamThere) {
  HeldPump p;
  const QByteArray unreadable = "data: {\"type\":\"assistant_text_delta\",\"delta\":\"" + QByteArray(100 * 1024, 'x') + "\xff\xfe\"}\n";
  ASSERT_TRUE(p.feedUntilTheWorker(deltaLine("first ") + unreadable + deltaLine("never")));
  p.worker.runAll();
  ASSERT_TRUE(pumpUntil([&] { return p.drained; }));
  EXPECT_EQ(p.said, (QStringList{"first ", "Failed to parse event: the stream is not UTF-8"}));
  EXPECT_EQ(p.stops, 1);
}

TEST(SseEventPump, NothingRunsOnceItsContextIsGone) {
  HeldPump p;
  ASSERT_TRUE(p.feedUntilTheWorker(deltaLine(QString(100 * 1024, QLatin1Char('A'))) + deltaLine("B")));
  p.context.reset();
  p.worker.runAll();
  for (int i = 0; i < 5; ++i) processPendingEvents();
  EXPECT_TRUE(p.said.isEmpty());
  EXPECT_FALSE(p.drained);
  EXPECT_EQ(p.stops, 0);
}

// The whole road: the strict fake streams a long piece and short ones after it; the answer is
// shown in their order, and it ends only when the long one has been read.
TEST(StreamOrder, AnAnswerKeepsTheOrderOfItsPiecesWhenOneIsLong) {
  StreamingChat e;
  HeldWorker worker;
  e.runOnWorker = worker.run();
  const QString longText(300 * 1024, QLatin1Char('A'));
  e.fake.queueTurn(FakeAssistantBackend::answer({"Your week: ", longText, " and then", " the rest."}));
  auto chat = e.chat();
  bool ended = false;
  bool ok = false;
  chat->send("How was my week?", {}, {}, [&](bool result) {
    ended = true;
    ok = result;
  });
  ASSERT_TRUE(pumpUntil([&] { return worker.jobs.size() == 1; }));
  for (int i = 0; i < 20; ++i) processPendingEvents();
  EXPECT_EQ(chat->conversation()->messages.back().content, "Your week: ") << "a piece after the long one went first";
  EXPECT_FALSE(ended);
  worker.runAll();
  ASSERT_TRUE(pumpUntil([&] { return ended; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(chat->conversation()->messages.back().content, "Your week: " + longText + " and then the rest.");
  EXPECT_EQ(chat->conversation()->messages.back().status, AgentMessageStatus::completed);
}

}  // namespace
}  // namespace vadavuv::assistant
