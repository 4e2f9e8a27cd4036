#include <gtest/gtest.h>

#include "features/training/screens/details_view/training_session_details_with_query.h"
#include "features/training/model/session_model.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <stdexcept>

namespace vadavuv::training {
namespace {

using State = TrainingSessionDetailsWithQuery::State;

// A loader whose answers are queued up by the test, counting the reads (they run on a worker).
struct ScriptedLoader {
  std::vector<std::function<std::optional<TrainingSession>(const QString&)>> answers;
  std::atomic<int> reads = 0;
  int loads = 0;
  SessionByIdLoader loader() {
    return [this](const QString& id) -> SessionByIdRead {
      auto answer = answers.at(static_cast<std::size_t>(loads++));
      return [this, answer, id] {
        ++reads;
        return answer(id);
      };
    };
  }
};

SessionDetailsBuilder labelBuilder() {
  return [](const TrainingSession& s, QWidget* parent) -> QWidget* { return new QLabel(s.type, parent); };
}

// The queued retry runs, the page waits for its read and shows the answer, and the view it
// replaced goes.
void settle(TrainingSessionDetailsWithQuery& page) {
  QCoreApplication::processEvents();
  page.settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString textOf(const QWidget* page, const char* name) {
  const auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

TEST(DetailsLoaderTest, PendingWhileTheReadRunsOffTheWindowsThreadThenNotFoundNamesTheId) {
  ScriptedLoader script;
  QSemaphore started;
  QSemaphore release;
  QThread* readOn = nullptr;
  script.answers.push_back([&](const QString&) -> std::optional<TrainingSession> {
    readOn = QThread::currentThread();
    started.release();
    release.acquire();
    return std::nullopt;
  });
  TrainingSessionDetailsWithQuery page(QString(), script.loader(), labelBuilder());
  QCoreApplication::processEvents();
  EXPECT_EQ(page.state(), State::pending);
  // Settling waits for the read, and a wait on a read the pool has not begun yet runs it on the
  // waiting thread, so the read is seen started before it is let go.
  started.acquire();
  release.release();
  settle(page);
  EXPECT_NE(readOn, QThread::currentThread());
  EXPECT_EQ(page.state(), State::notFound);
  EXPECT_EQ(textOf(&page, "notFoundText"), "The requested training session (ID: ) could not be found.");
}

TEST(DetailsLoaderTest, RetryAfterAFailureLoadsAgainAndShowsEachFailuresText) {
  ScriptedLoader script;
  script.answers.push_back([](const QString&) -> std::optional<TrainingSession> { throw std::runtime_error("disk gone"); });
  script.answers.push_back([](const QString&) -> std::optional<TrainingSession> { throw std::runtime_error("still gone"); });
  script.answers.push_back([](const QString& id) -> std::optional<TrainingSession> {
    TrainingSession s;
    s.id = id;
    s.type = QStringLiteral("running");
    return s;
  });
  TrainingSessionDetailsWithQuery page(QStringLiteral("abc"), script.loader(), labelBuilder());
  std::vector<State> seen;
  QObject::connect(&page, &TrainingSessionDetailsWithQuery::stateChanged, [&](State s) { seen.push_back(s); });
  settle(page);
  ASSERT_EQ(page.state(), State::failed);
  EXPECT_EQ(textOf(&page, "errorText"), "disk gone");

  auto* retry = page.findChild<QAbstractButton*>(QStringLiteral("retryButton"));
  ASSERT_NE(retry, nullptr);
  retry->click();
  settle(page);
  // Retry shows the pending state again before the second failure.
  EXPECT_EQ(seen, (std::vector<State>{State::failed, State::pending, State::failed}));
  ASSERT_EQ(page.state(), State::failed);
  EXPECT_EQ(textOf(&page, "errorText"), "still gone");

  page.retry();
  settle(page);
  ASSERT_EQ(page.state(), State::loaded);
  ASSERT_NE(page.content(), nullptr);
  EXPECT_EQ(page.content()->objectName(), "with_query_abc");
  EXPECT_EQ(script.reads, 3);
  EXPECT_EQ(page.loadsStarted(), 3);
}

TEST(DetailsLoaderTest, ResizingOrShowingAgainNeverReadsTwice) {
  ScriptedLoader script;
  script.answers.push_back([](const QString&) { return std::nullopt; });
  TrainingSessionDetailsWithQuery page(QStringLiteral("x"), script.loader(), labelBuilder());
  page.resize(400, 300);
  page.show();
  page.resize(900, 700);
  settle(page);
  QCoreApplication::processEvents();
  EXPECT_EQ(script.reads, 1);

  // Two pages for one id each read on their own.
  TrainingSessionDetailsWithQuery second(QStringLiteral("x"), [&](const QString&) -> SessionByIdRead {
    return [&] {
      ++script.reads;
      return std::optional<TrainingSession>();
    };
  }, labelBuilder());
  settle(second);
  EXPECT_EQ(script.reads, 2);
}

}  // namespace
}  // namespace vadavuv::training
