/*
 * Drives a LoadingPage with promises that the test finishes by hand, so it decides when and in
 * which order answers arrive. The page gets a function that starts a load and returns its future,
 * plus one view builder per state; reload calls the function and shows the pending view. Answers
 * come through the event loop, so tests run deliverPosted before they look at the page. A filled
 * optional means loaded and an empty one not found, while an exception or a future finished
 * without a result means failed.
 */
#include "vadavuv_ui_library/loading_page/loading_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPromise>

#include <memory>
#include <stdexcept>
#include <vector>

namespace vadavuv::ui {
namespace {

using Page = LoadingPage<int>;

// Each view a label naming its state, so the test reads what the page shows.
Page::Views labelledViews() {
  Page::Views v;
  v.pending = [](QWidget* parent) { return new QLabel(QStringLiteral("pending"), parent); };
  v.failed = [](const QString& error, QWidget* parent) { return new QLabel(QStringLiteral("failed: ") + error, parent); };
  v.notFound = [](QWidget* parent) { return new QLabel(QStringLiteral("not found"), parent); };
  v.loaded = [](const int& value, QWidget* parent) { return new QLabel(QStringLiteral("loaded %1").arg(value), parent); };
  return v;
}

// Gives an empty string when the content is missing or is no label, so a wrong view shows up as a
// text mismatch and not as a crash.
QString shown(const Page& page) {
  const auto* label = qobject_cast<const QLabel*>(page.content());
  return label ? label->text() : QString();
}

// Handling one posted event can post another, so several rounds are run to let a chain of them
// finish.
void deliverPosted() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// The finish member is a plain function pointer, so the lambdas given for it cannot capture
// anything and get the promise as their argument.
struct Answer {
  const char* name;
  // Ends the promise as the load would.
  void (*finish)(QPromise<std::optional<int>>&);
  LoadingState state;
  const char* view;
};

class LoadingPageAnswers : public ::testing::TestWithParam<Answer> {};

TEST_P(LoadingPageAnswers, PendingUntilTheLoadAnswersThenTheAnswersView) {
  QPromise<std::optional<int>> promise;
  promise.start();
  // The start function holds the promise by reference, so the promise is declared first and
  // outlives the page.
  Page page([&promise] { return promise.future(); }, labelledViews());
  std::vector<LoadingState> seen;
  // Connected before reload, so the change to pending is recorded too and the whole sequence can
  // be compared.
  QObject::connect(&page, &LoadingPageBase::stateChanged, [&](LoadingState s) { seen.push_back(s); });
  page.reload();
  deliverPosted();
  EXPECT_EQ(page.state(), LoadingState::pending);
  EXPECT_EQ(shown(page), "pending");

  GetParam().finish(promise);
  deliverPosted();
  EXPECT_EQ(page.state(), GetParam().state);
  EXPECT_EQ(shown(page), QString::fromUtf8(GetParam().view));
  EXPECT_EQ(seen, (std::vector<LoadingState>{LoadingState::pending, GetParam().state}));
  EXPECT_EQ(page.value().has_value(), GetParam().state == LoadingState::loaded);
}

// The case named none adds an empty optional, which is still a result, while noAnswer finishes
// with no result at all; the first ends as not found, the second as failed. The last lambda turns
// each name into part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Answers, LoadingPageAnswers,
    ::testing::Values(
        Answer{"aRecord",
               [](QPromise<std::optional<int>>& p) {
                 p.addResult(std::optional<int>(42));
                 p.finish();
               },
               LoadingState::loaded, "loaded 42"},
        Answer{"none",
               [](QPromise<std::optional<int>>& p) {
                 p.addResult(std::optional<int>());
                 p.finish();
               },
               LoadingState::notFound, "not found"},
        Answer{"aThrow",
               [](QPromise<std::optional<int>>& p) {
                 p.setException(std::make_exception_ptr(std::runtime_error("disk gone")));
                 p.finish();
               },
               LoadingState::failed, "failed: disk gone"},
        Answer{"noAnswer",
               [](QPromise<std::optional<int>>& p) { p.finish(); },
               LoadingState::failed, "failed: the work was cancelled"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadingPage, AStartThatThrowsFailsAtOnceWithItsText) {
  // The exception leaves the start function before there is any future, so the page must be in the
  // failed state as soon as reload returns, with no events run.
  Page page([]() -> QFuture<std::optional<int>> { throw std::runtime_error("no store"); }, labelledViews());
  page.reload();
  EXPECT_EQ(page.state(), LoadingState::failed);
  EXPECT_EQ(page.errorText(), "no store");
  EXPECT_EQ(shown(page), "failed: no store");
}

TEST(LoadingPage, OnlyTheNewestLoadShowsAndAReloadForgetsTheOldRecord) {
  std::vector<std::unique_ptr<QPromise<std::optional<int>>>> promises;
  // Each reload calls this once and straight away, so promises[n] belongs to load n, counted from
  // 0, and can be used as soon as reload returns.
  Page page([&promises] {
    promises.push_back(std::make_unique<QPromise<std::optional<int>>>());
    promises.back()->start();
    return promises.back()->future();
  }, labelledViews());
  page.reload();
  promises[0]->addResult(std::optional<int>(1));
  promises[0]->finish();
  deliverPosted();
  ASSERT_EQ(page.value(), std::optional<int>(1));

  page.reload();
  page.reload();
  // The value 1 is gone while the new loads are still open, so an old record cannot be taken for
  // the new one.
  EXPECT_FALSE(page.value().has_value());
  EXPECT_EQ(page.loadsStarted(), 3);
  // The newest load answers first and the overtaken one after it. A page that took whichever
  // answer came last would end up showing 2.
  promises[2]->addResult(std::optional<int>(3));
  promises[2]->finish();
  deliverPosted();
  promises[1]->addResult(std::optional<int>(2));
  promises[1]->finish();
  deliverPosted();
  EXPECT_EQ(page.value(), std::optional<int>(3));
  EXPECT_EQ(shown(page), "loaded 3");
  // The views replaced go: the page holds its current view alone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The search goes through the whole tree below the page, so a replaced view left at any depth
  // would be counted.
  EXPECT_EQ(page.findChildren<QLabel*>().size(), 1);
}

TEST(LoadingPage, APageClosedBeforeItsAnswerHearsNothing) {
  QPromise<std::optional<int>> promise;
  promise.start();
  int built = 0;
  auto views = labelledViews();
  views.loaded = [&built](const int&, QWidget* parent) {
    ++built;
    return new QWidget(parent);
  };
  auto page = std::make_unique<Page>([&promise] { return promise.future(); }, views);
  page->reload();
  // The page goes while its load is still open. The promise lives on and answers afterwards, and
  // that answer must not reach the view builder.
  page.reset();
  promise.addResult(std::optional<int>(9));
  promise.finish();
  deliverPosted();
  EXPECT_EQ(built, 0);
}

}  // namespace
}  // namespace vadavuv::ui
