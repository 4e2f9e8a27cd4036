#include "utils/work_pool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace vadavuv {
namespace {

// Most of the work waits (on the network, the disk): a one-core machine still runs a streamed
// answer, a sync's call and a read side by side.
struct WorkPool : QThreadPool {
  WorkPool() { setMaxThreadCount(std::max(4, QThread::idealThreadCount())); }
};
Q_GLOBAL_STATIC(WorkPool, theWorkPool)

}  // namespace

QThreadPool* workPool() { return theWorkPool(); }

bool waitForWorkPool(int msecs) {
  if (theWorkPool.isDestroyed()) return false;
  return theWorkPool()->waitForDone(msecs);
}

}  // namespace vadavuv
