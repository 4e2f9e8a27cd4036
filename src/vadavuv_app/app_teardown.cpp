#include "vadavuv_app/app_teardown.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

#include "features/assistant/screens/answer_layout.h"
#include "features/explorer/sleep/sleep_explorer_page.h"
#include "utils/quit_hold.h"
#include "utils/work_pool.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {
namespace {

// Runs the event loop until no QuitHold is held or the bound passes.
void finishHeldWork(std::chrono::milliseconds bound) {
  if (QuitHold::held() == 0) return;
  QEventLoop loop;
  bool cutOff = false;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
    cutOff = true;
    loop.quit();
  });
  deadline.start(bound);
  QuitHold::setWhenNoneHeld([&loop] { loop.quit(); });
  loop.exec();
  QuitHold::setWhenNoneHeld(nullptr);
  if (cutOff)
    getLogger().error(QStringLiteral("Quit: %1 piece(s) of work still running after %2 s were left unfinished")
                          .arg(QuitHold::held())
                          .arg(bound.count() / 1000.0));
}

}  // namespace

bool tearDownApplication(std::unique_ptr<QMainWindow>& window, const TeardownOptions& options) {
  QDeadlineTimer deadline(options.workBound);
  const auto left = [&deadline] { return std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())); };
  // The chat's long layouts stop at their next piece.
  const bool layoutsEnded = assistant::AnswerLayout::stopAllAndWait(left());
  // Pooled threads end while the application still lives: a thread's network manager stops its
  // helper thread as the thread ends, which crashed inside the application's destructor.
  const bool poolEnded = waitForWorkPool(int(left().count())) &&
                         QThreadPool::globalInstance()->waitForDone(int(left().count()));
  if (!layoutsEnded || !poolEnded) {
    getLogger().error(QStringLiteral("Quit: background work still running after %1 s; the process ends without it")
                          .arg(options.workBound.count() / 1000.0));
    // Hidden, not destroyed: what still runs may reach it.
    if (window) window->hide();
    return false;
  }
  explorer::waitForSleepExplorerReads();
  // Then the window with its chats, and the services after it, in this order while the
  // application stands: left to the exit handlers, the root's services ended after
  // objects they still reach.
  window.reset();
  // What the window's pages left running for the user (their queued exports) ends before the
  // services it uses go.
  finishHeldWork(options.heldWorkBound);
  // What is still posted runs while the services it may reach stand; after them nothing does.
  QCoreApplication::sendPostedEvents();
  // The root's members in the reverse of their making: the stores last.
  releaseAppServices().reset();
  return waitForWorkPool(int(left().count()) + 1000) &&
         QThreadPool::globalInstance()->waitForDone(int(left().count()) + 1000);
}

}  // namespace vadavuv::app
