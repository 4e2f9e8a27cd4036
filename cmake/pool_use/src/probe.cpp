// Starts its work on Qt's global pool and without naming a pool: both lines are refused.
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

void probe() {
  QThreadPool::globalInstance()->start([] {});
  auto future = QtConcurrent::run([] { return 1; });
}
