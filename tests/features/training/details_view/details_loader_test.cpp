#include <gtest/gtest.h>

#include "features/training/screens/details_view/training_session_details_with_query.h"
#include "features/training/model/session_model.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

#include <stdexcept>

namespace vadavuv::training {
namespace {

using State = TrainingSessionDetailsWithQuery::State;

// A loader whose answers are queued up by the test, counting the reads.
struct ScriptedLoader {
  std::vector<std::function<std::optional<TrainingSession>(const QString&)>> answers;
  int reads = 0;
  SessionByIdLoader loader() {
    return [this](const QString& id) { return answers.at(static_cast<std::size_t>(reads++))(id); };
  }
};

SessionDetailsBuilder labelBuilder() {
  return [](const TrainingSession& s, QWidget* parent) -> QWidget* { return new QLabel(s.type, parent); };
}

void settle() { QCoreApplication::processEvents(); }

QString textOf(const QWidget* page, const char* name) {
  const auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

TEST(DetailsLoaderTest, PendingUntilTheReadEndsThenNotFoundNamesTheId) {
  ScriptedLoader script;
  script.answers.push_back([](const QString&) { return std::nullopt; });
  TrainingSessionDetailsWithQuery page(QString(), script.loader(), labelBuilder());
  EXPECT_EQ(page.state(), State::pending);
  EXPECT_EQ(script.reads, 0);
  settle();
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
  settle();
  ASSERT_EQ(page.state(), State::failed);
  EXPECT_EQ(textOf(&page, "errorText"), "disk gone");

  auto* retry = page.findChild<QAbstractButton*>(QStringLiteral("retryButton"));
  ASSERT_NE(retry, nullptr);
  retry->click();
  settle();
  settle();
  // Retry shows the pending state again before the second failure.
  EXPECT_EQ(seen, (std::vector<State>{State::failed, State::pending, State::failed}));
  ASSERT_EQ(page.state(), State::failed);
  EXPECT_EQ(textOf(&page, "errorText"), "still gone");

  page.retry();
  settle();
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
  settle();
  settle();
  EXPECT_EQ(script.reads, 1);

  // Two pages for one id each read on their own.
  TrainingSessionDetailsWithQuery second(QStringLiteral("x"), [&](const QString&) {
    ++script.reads;
    return std::optional<TrainingSession>();
  }, labelBuilder());
  settle();
  EXPECT_EQ(script.reads, 2);
}

}  // namespace
}  // namespace vadavuv::training
