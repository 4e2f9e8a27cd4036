#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::platform {
namespace {

constexpr std::array<int, 3> kTerminationSignals{SIGTERM, SIGINT, SIGHUP};

// Read by the handler, which may touch nothing but lock-free atomics and the system's
// async-signal-safe calls.
std::atomic<int> wakeEnd{-1};
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void onTerminationSignal(int number) {
  const int savedErrno = errno;
  const int fd = wakeEnd.load();
  if (received.fetch_add(1) > 0 || fd < 0) {
    // The quit is already under way: this one ends the process as the signal does by default,
    // once the handler returns and the signal is no longer blocked.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(number, &byDefault, nullptr);
    raise(number);
  } else {
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool setNonBlockingAndCloseOnExec(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

QString signalName(int number) {
  switch (number) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGINT: return QStringLiteral("SIGINT");
    case SIGHUP: return QStringLiteral("SIGHUP");
    default: return QString::number(number);
  }
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> quit) : quit_(std::move(quit)) {
  if (!quit_) quit_ = [this](int) { exitApplication(); };
  if (wakeEnd.load() >= 0) {
    problem_ = QStringLiteral("the termination signals are already handled");
    return;
  }
  int ends[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
    problem_ = QStringLiteral("no socket pair for the termination signals (%1)").arg(systemError());
    getLogger().error(*problem_);
    return;
  }
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  // The handler never waits on a full socket, and no program started later inherits either end.
  if (!setNonBlockingAndCloseOnExec(readEnd_) || !setNonBlockingAndCloseOnExec(writeEnd_)) {
    problem_ = QStringLiteral("the termination signals' socket pair cannot be set up (%1)").arg(systemError());
    getLogger().error(*problem_);
    ::close(readEnd_);
    ::close(writeEnd_);
    readEnd_ = writeEnd_ = -1;
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readSignals(); });
  // Made with the application, before the others' slots: a loop one of them runs once the
  // application's loop has ended is not ended by the exit asked again.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    QObject::connect(application, &QCoreApplication::aboutToQuit, notifier_.get(), [this] {
      if (exitAgain_) exitAgain_->stop();
    });
  }
  received.store(0);
  wakeEnd.store(writeEnd_);

  struct sigaction mine {};
  mine.sa_handler = onTerminationSignal;
  sigemptyset(&mine.sa_mask);
  // One handler at a time on a thread; the count keeps threads apart.
  for (const int number : kTerminationSignals) sigaddset(&mine.sa_mask, number);
  mine.sa_flags = SA_RESTART;
  for (const int number : kTerminationSignals) {
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) != 0) continue;
    // Started ignoring it (nohup): the one who started the process wants it so.
    if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) continue;
    if (sigaction(number, &mine, &before) == 0) previous_.push_back({number, before});
  }
}

TerminationSignals::~TerminationSignals() {
  for (const Previous& previous : previous_) sigaction(previous.signalNumber, &previous.action, nullptr);
  if (writeEnd_ < 0) return;
  wakeEnd.store(-1);
  notifier_.reset();
  exitAgain_.reset();
  ::close(readEnd_);
  ::close(writeEnd_);
}

void TerminationSignals::readSignals() {
  int last = 0;
  unsigned char bytes[16];
  ssize_t count = 0;
  while ((count = ::read(readEnd_, bytes, sizeof bytes)) > 0) last = bytes[count - 1];
  if (last == 0 || quitting_) return;
  quitting_ = true;
  getLogger().info(QStringLiteral("Quit: %1 received").arg(signalName(last)));
  quit_(last);
}

void TerminationSignals::exitApplication() {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return;
  QCoreApplication::exit(0);
  // Read in a loop of the start-up's own (a dialog's, before the application's loop runs), the
  // exit ends that loop only, and the application's loop would start afresh: the exit is asked
  // again at each turn of a loop until the application's own has ended.
  exitAgain_ = std::make_unique<QTimer>();
  exitAgain_->setInterval(0);
  QObject::connect(exitAgain_.get(), &QTimer::timeout, exitAgain_.get(), [] { QCoreApplication::exit(0); });
  exitAgain_->start();
}

}  // namespace vadavuv::platform
