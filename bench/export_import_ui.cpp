// Starts the application's root offscreen against a temporary app folder, opens the pages that
// watch the stores through the shell's navigator (Home with a dashboard of charts and the recent
// training and sleep cards, the sessions, sleep and metrics explorers), then imports a generated
// Garmin and then Polar export through the provider's import dialog (its "Start Import", the
// dialog left open with its progress until the import ends). While each runs a
// 5 ms timer on the UI thread measures the gaps between its runs: the longest, the 99th
// percentile, the count over 50 ms and what the import reported at the longest, with what was
// delivered in that gap (and the nested deliveries that took the time) and how much of it was
// spent outside any delivery and how long the UI thread was on the processor in it (the rest a
// wait: on a lock, or for a processor another thread or the host held); the gaps of 10 ms or
// more are listed with their ends on the monotonic clock, to find them in a
// `perf record -k CLOCK_MONOTONIC` profile, and the deliveries that took most of each; the
// slowest events the UI thread delivered meanwhile are listed with their receivers.
//
// The exports end this week, as a user's own do, so Home's recent cards show what comes in.
// `--activities N` (300) and `--years Y` (10) scale the exports (3,000 over 10 years is the size
// the import is made for); `--only-garmin` and `--only-polar` run one of the two; `--show PAGE`
// (home, sessions, sleep, metrics; sessions by default) is the page in view during the imports;
// `--write-exports DIR` only writes the two exports into DIR (to import them in the app by hand);
// `--exports DIR` imports those instead of generating new ones (give the same sizes). Slow events
// are listed with the nested deliveries (a repaint's widgets) that took the time.
// `--busy N` runs the imports beside a process of N threads at normal priority that keep the
// processors busy (as a compiler or an encoder does); `--busy-ratio N` runs this program twice on
// the same exports, idle and with `--busy N`, and prints each import's time beside the other's
// (the target: at most twice its idle time). Pin it (`taskset -c 0,1`) to see a small machine.
// The busy work is forked from this program and shares its session (and so its autogroup, where
// the kernel shares processors out by session first); `--busy-own-session` gives it a session of
// its own, as a compiler started in a terminal has, and `--busy-ratio` runs that case too and
// prints its ratio on a line of its own.
// Each gap over 12 ms is told apart: the UI thread's own processor time in it, its wait on a run
// queue (its schedstat) and the rest (asleep or blocked), the handlers it delivered and the
// import's heap trims it overlapped; `--why-blocked` samples where the UI thread sleeps when a
// delivery takes over 2 ms, and its stack where that is a lock in libc or a malloc arena.
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"
#include "utils/thread_scheduling.h"
#include "export_generator.h"
#include "startup_bench.h"

#include "features/dashboard/data/native_dashboard_repository.h"
#include "integrations/screens/historical_import_controller.h"
#include "integrations/screens/historical_import_dialog.h"
#include "integrations/screens/integration_info_controller.h"
#include "navigation/lazy_indexed_stack.h"
#include "navigation/main_navigation.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/page_table.h"

#include <QApplication>
#include <QEvent>
#include <QMetaEnum>
#include <QThread>
#include <QTimer>

#include <QProcess>
#include <QRegularExpression>

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace vadavuv;
using bench::ms;

namespace {

// The UI thread's processor time: a gap much longer than it was spent waiting (for a lock, or for
// a processor the host or another thread held), not working.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The UI thread's time waiting on a run queue (runnable, not running), from the kernel's
// schedstat: its second field. 0 where the kernel does not keep it.
double threadRunQueueWaitMs() {
  static const int fd = [] {
    const QByteArray path = "/proc/self/task/" + QByteArray::number(qint64(::gettid())) + "/schedstat";
    return ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  }();
  if (fd < 0) return 0;
  char text[128];
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  text[n] = 0;
  unsigned long long onCpu = 0, waited = 0;
  if (std::sscanf(text, "%llu %llu", &onCpu, &waited) != 2) return 0;
  return waited / 1e6;
}

double monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The heap trims the import makes (on its own thread, holding each arena's lock in turn): when
// each began and ended, to tell a window that waited on an arena's lock from one that worked.
struct Trim {
  double beganMs, endedMs;
};
std::mutex trimsMutex;
std::vector<Trim> trims;

// The UI thread's stack where it waits on a lock in libc or an arena: the sampler signals it there
// and its handler (which allocates nothing) takes the return addresses; the wait resumes after.
constexpr int kStackDepth = 40;
void* stackSeen[kStackDepth];
std::atomic<int> stackDepthSeen{-1};
void takeStack(int) {
  const int n = ::backtrace(stackSeen, kStackDepth);
  stackDepthSeen.store(n, std::memory_order_release);
}

// With `--why-blocked`, a thread looks every millisecond at the UI thread while a delivery from its
// loop has taken over 2 ms, and counts where in the kernel it is when it is not running: its state,
// the kernel function it sleeps in and its system call (a futex is a lock or a wait, a page fault
// or an mmap can wait on the address space's lock).
class BlockedSampler {
 public:
  void start(pid_t window) {
    window_ = window;
    void* warm[4];
    ::backtrace(warm, 4);  // loads the unwinder now, not inside the handler
    struct sigaction action {};
    action.sa_handler = takeStack;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGRTMIN + 3, &action, nullptr);
    thread_ = std::thread([this] { run(); });
  }
  ~BlockedSampler() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  void delivering(bool on) { since_ = on ? monotonicMs() : 0; }
  void clear() {
    std::lock_guard lock(mutex_);
    seen_.clear();
    stacks_.clear();
  }
  std::map<std::string, int> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  bool running() const { return thread_.joinable(); }
  std::map<std::string, int> stacks() const {
    std::lock_guard lock(mutex_);
    return stacks_;
  }

 private:
  static std::string read(const std::string& path) {
    char text[512];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return n > 0 ? std::string(text, std::size_t(n)) : std::string();
  }
  static std::string placeOf(unsigned long long address) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
      unsigned long long from = 0, to = 0;
      if (std::sscanf(line.c_str(), "%llx-%llx", &from, &to) != 2 || address < from || address >= to) continue;
      const auto slash = line.find('/');
      const auto bracket = line.find('[');
      if (slash != std::string::npos) {
        const std::string file = line.substr(line.rfind('/') + 1);
        char at[32];
        std::snprintf(at, sizeof at, "+0x%llx", address - from);
        return "in " + file + " data" + at;
      }
      if (bracket != std::string::npos) return "in " + line.substr(bracket);
      const unsigned long long intoHeap = address % (64ull << 20);
      return intoHeap < 4096 ? "at an arena's start (its lock)" : "in anonymous memory";
    }
    return "unmapped";
  }
  void run() {
    const std::string dir = "/proc/self/task/" + std::to_string(window_) + "/";
    while (!stop_) {
      const timespec pause{0, 1'000'000};
      ::nanosleep(&pause, nullptr);
      const double since = since_;
      if (since == 0 || monotonicMs() - since < 2) continue;
      const std::string stat = read(dir + "stat");
      const auto close = stat.rfind(')');
      if (close == std::string::npos || close + 2 >= stat.size()) continue;
      const char state = stat[close + 2];
      if (state == 'R') continue;
      std::string wchan = read(dir + "wchan");
      const std::string callLine = read(dir + "syscall");
      std::string call = callLine.substr(0, callLine.find(' '));
      while (!call.empty() && call.back() == '\n') call.pop_back();
      // A futex: where its word is (a glibc arena's lock is in libc's data or at the start of an
      // arena's own 64 MB heap; an object's mutex on a heap).
      if (call == "202") {
        const std::string place = placeOf(std::strtoull(callLine.c_str() + callLine.find(' ') + 1, nullptr, 16));
        call += ", word " + place;
        if (place.rfind("at an arena", 0) == 0 || place.rfind("in libc", 0) == 0) takeWindowsStack(place);
      }
      bool trimming = false;
      {
        std::lock_guard lock(trimsMutex);
        trimming = !trims.empty() && trims.back().endedMs == 0;
      }
      std::lock_guard lock(mutex_);
      ++seen_[std::string(1, state) + " in " + (wchan.empty() ? "?" : wchan) + ", system call " + call +
              (trimming ? ", the import trimming the heap" : "")];
    }
  }
  // A frame as the dynamic symbols name it, else as its library and offset (for addr2line).
  static std::string frameText(void* address) {
    Dl_info info{};
    char text[256];
    if (::dladdr(address, &info) && info.dli_fname) {
      const char* file = std::strrchr(info.dli_fname, '/');
      file = file ? file + 1 : info.dli_fname;
      if (info.dli_sname)
        std::snprintf(text, sizeof text, "%s+0x%lx", info.dli_sname, (unsigned long)((char*)address - (char*)info.dli_saddr));
      else
        std::snprintf(text, sizeof text, "%s@0x%lx", file, (unsigned long)((char*)address - (char*)info.dli_fbase));
      return text;
    }
    std::snprintf(text, sizeof text, "%p", address);
    return text;
  }
  void takeWindowsStack(const std::string& place) {
    stackDepthSeen.store(-1);
    if (::syscall(SYS_tgkill, ::getpid(), window_, SIGRTMIN + 3) != 0) return;
    for (int i = 0; i < 200 && stackDepthSeen.load(std::memory_order_acquire) < 0; ++i) {
      const timespec pause{0, 50'000};
      ::nanosleep(&pause, nullptr);
    }
    const int n = stackDepthSeen.load(std::memory_order_acquire);
    if (n <= 0) return;
    std::string stack = " (" + place + ")";
    // The first two frames are the handler and the signal's return.
    for (int i = 2; i < n && i < 2 + 22; ++i) stack += "\n          " + frameText(stackSeen[i]);
    std::lock_guard lock(mutex_);
    ++stacks_[stack];
  }
  std::map<std::string, int> stacks_;
  pid_t window_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<double> since_{0};
  mutable std::mutex mutex_;
  std::map<std::string, int> seen_;
};
BlockedSampler blockedSampler;

// What a delivery from the loop was for, by its receiver and event.
const char* handlerOf(QObject* receiver, QEvent::Type type) {
  switch (type) {
    case QEvent::UpdateRequest:
    case QEvent::Paint:
    case QEvent::UpdateLater:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Expose:
      return "repaint or layout";
    default:
      break;
  }
  auto is = [](const QObject* o, const char* cls) { return o && o->inherits(cls); };
  if (is(receiver, "vadavuv::integrations::history::ExportImportJob") ||
      is(receiver->parent(), "vadavuv::integrations::history::ExportImportJob"))
    return "progress update";
  if (is(receiver, "vadavuv::db::TableWatcher")) return "change notice";
  if (type == QEvent::Timer || type == QEvent::MetaCall) return "page refresh or other timer/queued call";
  return "other events";
}

struct SlowEvent {
  double ms = 0;
  QString what;
  QString doing;
  long serial = 0;  // of the event delivered from the loop, for nested ones that within it
  double monotonicStart = 0;  // seconds on CLOCK_MONOTONIC, to find the event in a profile
};

// Times every event the UI thread delivers from its loop (not the ones nested in a delivery, but
// those of a modal dialog's loop too).
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    int& depth = depths_[QThread::currentThread()->loopLevel()];
    if (!recording) {
      ++depth;
      const bool handled = QApplication::notify(receiver, event);
      --depth;
      return handled;
    }
    if (depth > 0) {
      // Nested deliveries (a repaint's widgets, a slot's sends) name what inside a slow event took
      // the time.
      const char* nestedClass = receiver->metaObject()->className();
      const int nestedType = int(event->type());
      QString nestedName = receiver->objectName();
      const int at = depth;
      ++depth;
      QElapsedTimer nt;
      nt.start();
      const bool handled = QApplication::notify(receiver, event);
      --depth;
      const double took = ms(nt);
      if (took >= 0.5) nestedSinceTick.push_back({took, QStringLiteral("depth %1: ").arg(at) + label(nestedClass, nestedType, nestedName), doing, serial_});
      if (took >= 2) {
        nested.push_back({took, QStringLiteral("depth %1: ").arg(at) + label(nestedClass, nestedType, nestedName), doing,
                          serial_});
      }
      return handled;
    }
    // The delivery may delete the receiver (and the event).
    const char* className = receiver->metaObject()->className();
    const int type = int(event->type());
    const char* handler = handlerOf(receiver, event->type());
    QString name = receiver->objectName();
    // A watcher or timer without a name is told by the object that owns it.
    if (name.isEmpty() && receiver->parent())
      name = QStringLiteral("in ") + QString::fromLatin1(receiver->parent()->metaObject()->className());
    ++serial_;
    const long serial = serial_;
    ++depth;
    QElapsedTimer t;
    t.start();
    blockedSampler.delivering(true);
    const bool handled = QApplication::notify(receiver, event);
    blockedSampler.delivering(false);
    --depth;
    const double took = ms(t);
    auto& [count, total] = sinceTick[{className, type}];
    ++count;
    total += took;
    auto& [allCount, allTotal] = whileRecording[{className, type}];
    ++allCount;
    allTotal += took;
    handlersSinceTick[handler] += took;
    if (took < 20) {
      while (!nested.empty() && nested.back().serial == serial) nested.pop_back();
    } else {
      slow.push_back({took, label(className, type, name), doing, serial, t.msecsSinceReference() / 1000.0});
    }
    return handled;
  }

  bool recording = false;
  QString doing;
  std::vector<SlowEvent> slow;
  std::vector<SlowEvent> nested;
  // The events delivered since the stall meter's last run: count and time by receiver class and
  // event type.
  using Kinds = std::map<std::pair<const char*, int>, std::pair<int, double>>;
  Kinds sinceTick;
  // The same over the whole measurement: what the window spent its time on.
  Kinds whileRecording;
  // The same time by what the deliveries were for.
  std::map<std::string, double> handlersSinceTick;
  // The nested deliveries of 0.5 ms or more since the stall meter's last run, in the order they
  // ended.
  std::vector<SlowEvent> nestedSinceTick;

  static QString describe(const std::pair<const char*, int>& kind) {
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(kind.second);
    return QString::fromLatin1(kind.first) + QLatin1Char(' ') +
           (type ? QString::fromLatin1(type) : QString::number(kind.second));
  }

 private:
  // The receiver's class, the event's type and the receiver's name when it has one.
  static QString label(const char* className, int type, const QString& name) {
    QString what = describe({className, type});
    if (!name.isEmpty()) what += QStringLiteral(" (") + name + QLatin1Char(')');
    return what;
  }

  std::map<int, int> depths_;
  long serial_ = 0;
};

// The gaps between runs of a 5 ms timer, with what the import reported at each.
class StallMeter {
 public:
  explicit StallMeter(TimedApplication& app) : app_(app) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const double now = ms(clock_);
      const double gap = now - last_;
      last_ = now;
      const double cpuNow = threadCpuMs();
      const double onProcessor = cpuNow - lastCpu_;
      lastCpu_ = cpuNow;
      const double waitNow = threadRunQueueWaitMs();
      const double waited = waitNow - lastWait_;
      lastWait_ = waitNow;
      const double monoNow = monotonicMs();
      if (gap > kExplainedFromMs) explain(gap, onProcessor, waited, monoNow);
      gaps_.push_back(gap);
      if (gap >= 10) {
        QElapsedTimer at;
        at.start();
        double delivered = 0;
        for (const auto& [kind, v] : app_.sinceTick) delivered += v.second;
        long_.push_back({gap, at.msecsSinceReference() / 1000.0, delivered, onProcessor, app_.doing, heaviest()});
        if (gap > longest_) longestEndedAt_ = long_.back().endedAt;
      }
      if (gap > longest_) {
        longest_ = gap;
        longestOnProcessor_ = onProcessor;
        longestAt_ = app_.doing;
        longestEvents_ = app_.sinceTick;
        longestNested_ = app_.nestedSinceTick;
      }
      app_.sinceTick.clear();
      app_.handlersSinceTick.clear();
      app_.nestedSinceTick.clear();
    });
  }
  void start() {
    gaps_.clear();
    long_.clear();
    longestEndedAt_ = 0;
    longest_ = 0;
    longestAt_.clear();
    app_.slow.clear();
    app_.nested.clear();
    app_.sinceTick.clear();
    app_.whileRecording.clear();
    app_.handlersSinceTick.clear();
    app_.nestedSinceTick.clear();
    explained_.clear();
    blockedSampler.clear();
    longestEvents_.clear();
    longestNested_.clear();
    app_.recording = true;
    clock_.start();
    last_ = 0;
    lastCpu_ = threadCpuMs();
    lastWait_ = threadRunQueueWaitMs();
    {
      std::lock_guard lock(trimsMutex);
      trims.clear();
    }
    timer_.start();
  }
  void stop() {
    timer_.stop();
    app_.recording = false;
  }
  void print(const char* label) const {
    std::vector<double> sorted = gaps_;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    const auto over50 = std::count_if(sorted.begin(), sorted.end(), [](double g) { return g > 50; });
    // The longest stall is held to a frame.
    std::printf("  %s: UI-thread gaps between 5 ms timer runs over %.1f s (%zu runs): longest %.1f ms (target < 16 ms)%s, "
                "p99 %.1f ms, %ld over 50 ms\n",
                label, ms(clock_) / 1000.0, gaps_.size(), longest_, longest_ < 16 ? "" : " OVER", p99,
                static_cast<long>(over50));
    if (!longestAt_.isEmpty()) std::printf("    at the longest the import reported: %s\n", longestAt_.toUtf8().constData());
    std::printf("    the longest ended at %.3f s monotonic; the UI thread was on the processor %.1f ms of it\n",
                longestEndedAt_, longestOnProcessor_);
    std::vector<std::pair<double, QString>> within;
    for (const auto& [kind, v] : longestEvents_) {
      within.emplace_back(v.second, QStringLiteral("%1 x %2").arg(v.first).arg(TimedApplication::describe(kind)));
    }
    std::sort(within.rbegin(), within.rend());
    double delivered = 0;
    for (const auto& w : within) delivered += w.first;
    std::printf("    delivered within the longest gap (%.1f ms in all, %.1f ms outside any delivery):\n", delivered,
                std::max(0.0, longest_ - delivered));
    for (std::size_t i = 0; i < within.size() && i < 6; ++i) {
      std::printf("      %6.1f ms  %s\n", within[i].first, within[i].second.toUtf8().constData());
    }
    if (!longestNested_.empty()) std::printf("    nested in them, of 0.5 ms or more, in the order they ended:\n");
    for (std::size_t i = 0; i < longestNested_.size() && i < 30; ++i) {
      std::printf("      %6.1f ms  %s\n", longestNested_[i].ms, longestNested_[i].what.toUtf8().constData());
    }
    // What the window delivered over the whole measurement, heaviest first: what an import has it
    // refresh and repaint.
    std::vector<std::pair<double, QString>> all;
    double allMs = 0;
    for (const auto& [kind, v] : app_.whileRecording) {
      all.emplace_back(v.second, QStringLiteral("%1 x %2").arg(v.first).arg(TimedApplication::describe(kind)));
      allMs += v.second;
    }
    std::sort(all.rbegin(), all.rend());
    std::printf("    delivered over the whole measurement: %.0f ms; the heaviest kinds:\n", allMs);
    for (std::size_t i = 0; i < all.size() && i < 10; ++i)
      std::printf("      %7.1f ms  %s\n", all[i].first, all[i].second.toUtf8().constData());
    std::vector<LongGap> longGaps = long_;
    std::sort(longGaps.begin(), longGaps.end(), [](const LongGap& a, const LongGap& b) { return a.ms > b.ms; });
    std::printf("    gaps of 10 ms or more: %zu\n", longGaps.size());
    for (std::size_t i = 0; i < longGaps.size() && i < 12; ++i) {
      std::printf("      %6.1f ms, %.1f ms of it delivering, %.1f ms on the processor, ended at %.3f s monotonic (import: %s)\n",
                  longGaps[i].ms, longGaps[i].delivered, longGaps[i].onProcessor, longGaps[i].endedAt,
                  longGaps[i].doing.toUtf8().constData());
      if (!longGaps[i].heaviest.isEmpty()) std::printf("          %s\n", longGaps[i].heaviest.toUtf8().constData());
    }
    std::vector<SlowEvent> slow = app_.slow;
    std::sort(slow.begin(), slow.end(), [](const SlowEvent& a, const SlowEvent& b) { return a.ms > b.ms; });
    std::map<QString, std::pair<int, double>> byWhat;
    for (const auto& e : slow) {
      auto& [count, total] = byWhat[e.what];
      ++count;
      total += e.ms;
    }
    std::printf("    events of 20 ms or more: %zu\n", slow.size());
    for (std::size_t i = 0; i < slow.size() && i < 5; ++i) {
      std::printf("      %6.1f ms  %s  (import: %s; began at %.3f s monotonic)\n", slow[i].ms,
                  slow[i].what.toUtf8().constData(), slow[i].doing.toUtf8().constData(), slow[i].monotonicStart);
    }
    for (const auto& [what, v] : byWhat) {
      std::printf("      %4d x %s, %.0f ms in all\n", v.first, what.toUtf8().constData(), v.second);
    }
    for (std::size_t i = 0; i < slow.size() && i < 3; ++i) {
      std::printf("    nested in the %.1f ms %s, of 2 ms or more:\n", slow[i].ms, slow[i].what.toUtf8().constData());
      for (const auto& e : app_.nested) {
        if (e.serial == slow[i].serial) std::printf("      %6.1f ms  %s\n", e.ms, e.what.toUtf8().constData());
      }
    }
    printCauses();
  }

  // What each gap over 12 ms was: the window's own work (and in which handler), a wait for a
  // processor (runnable on a run queue), or neither (asleep or blocked: on a lock, as on an
  // arena's while the import trims the heap, or in the loop's poll).
  void printCauses() const {
    std::vector<Trim> trimsSeen;
    {
      std::lock_guard lock(trimsMutex);
      trimsSeen = trims;
    }
    double trimMs = 0;
    for (const Trim& t : trimsSeen) trimMs += t.endedMs > 0 ? t.endedMs - t.beganMs : 0;
    std::map<std::string, int> verdicts;
    std::map<std::string, std::pair<int, double>> byHandler;  // own-work gaps by their heaviest handler
    double sumGap = 0, sumCpu = 0, sumWait = 0;
    for (const Cause& c : explained_) {
      sumGap += c.ms;
      sumCpu += c.onProcessor;
      sumWait += c.waited;
      ++verdicts[c.verdict()];
      if (c.verdict() == "own work") {
        auto& [n, t] = byHandler[c.heaviestHandler()];
        ++n;
        t += c.onProcessor;
      }
    }
    std::printf("    gaps over %.0f ms: %zu, %.0f ms in all: the window on the processor %.0f ms, waiting for one %.0f ms, "
                "asleep or blocked %.0f ms (the import trimmed the heap %zu times, %.0f ms)\n",
                kExplainedFromMs, explained_.size(), sumGap, sumCpu, sumWait, std::max(0.0, sumGap - sumCpu - sumWait),
                trimsSeen.size(), trimMs);
    for (const auto& [verdict, n] : verdicts) std::printf("      %3d x %s\n", n, verdict.c_str());
    if (blockedSampler.running()) {
      std::vector<std::pair<int, std::string>> where;
      for (const auto& [what, n] : blockedSampler.seen()) where.emplace_back(n, what);
      std::sort(where.rbegin(), where.rend());
      std::printf("      the window not running in a delivery over 2 ms, sampled each ms (%zu places):\n", where.size());
      for (std::size_t i = 0; i < where.size() && i < 8; ++i)
        std::printf("      %5d x %s\n", where[i].first, where[i].second.c_str());
      std::vector<std::pair<int, std::string>> stacks;
      for (const auto& [stack, n] : blockedSampler.stacks()) stacks.emplace_back(n, stack);
      std::sort(stacks.rbegin(), stacks.rend());
      for (std::size_t i = 0; i < stacks.size() && i < 6; ++i)
        std::printf("      %5d x the window's stack on a futex%s\n", stacks[i].first, stacks[i].second.c_str());
    }
    for (const auto& [handler, v] : byHandler)
      std::printf("      own work in %s: %d gaps, %.0f ms on the processor\n", handler.c_str(), v.first, v.second);
    std::vector<Cause> longest = explained_;
    std::sort(longest.begin(), longest.end(), [](const Cause& a, const Cause& b) { return a.ms > b.ms; });
    for (std::size_t i = 0; i < longest.size() && i < 15; ++i) {
      const Cause& c = longest[i];
      double overlap = 0;
      for (const Trim& t : trimsSeen)
        overlap += std::max(0.0, std::min(t.endedMs > 0 ? t.endedMs : c.endedMs, c.endedMs) - std::max(t.beganMs, c.endedMs - c.ms));
      QStringList handlers;
      for (const auto& [h, took] : c.handlers)
        if (took >= 0.5) handlers << QStringLiteral("%1 %2 ms").arg(QString::fromStdString(h)).arg(took, 0, 'f', 1);
      std::printf("      %5.1f ms: on the processor %.1f, waiting for it %.1f, asleep or blocked %.1f%s: %s [%s]\n", c.ms,
                  c.onProcessor, c.waited, std::max(0.0, c.ms - c.onProcessor - c.waited),
                  overlap > 0 ? qPrintable(QStringLiteral(" (a heap trim %1 ms of it)").arg(overlap, 0, 'f', 1)) : "",
                  c.verdict().c_str(), handlers.join(QStringLiteral(", ")).toUtf8().constData());
      if (i < 5 && !c.heaviest.isEmpty()) std::printf("        %s\n", c.heaviest.toUtf8().constData());
    }
  }

 private:
  TimedApplication& app_;
  QTimer timer_;
  QElapsedTimer clock_;
  double last_ = 0;
  double lastCpu_ = 0;
  double longest_ = 0;
  double longestOnProcessor_ = 0;
  QString longestAt_;
  TimedApplication::Kinds longestEvents_;
  std::vector<SlowEvent> longestNested_;
  double longestEndedAt_ = 0;  // seconds on CLOCK_MONOTONIC, to find the gap in a profile
  // Gaps of 10 ms or more: how long, when they ended (CLOCK_MONOTONIC), the time delivering
  // events in them and what the import reported.
  struct LongGap {
    double ms, endedAt, delivered;
    double onProcessor;  // the UI thread's own processor time in the gap
    QString doing;
    QString heaviest;  // the deliveries that took most of it
  };

  // The three kinds of event that took longest since the last run, and the nested deliveries of
  // 1 ms or more in them.
  QString heaviest() const {
    std::vector<std::pair<double, QString>> kinds;
    for (const auto& [kind, v] : app_.sinceTick) kinds.emplace_back(v.second, TimedApplication::describe(kind));
    std::sort(kinds.rbegin(), kinds.rend());
    QStringList parts;
    for (std::size_t i = 0; i < kinds.size() && i < 3 && kinds[i].first >= 0.5; ++i)
      parts << QStringLiteral("%1 ms %2").arg(kinds[i].first, 0, 'f', 1).arg(kinds[i].second);
    QStringList nested;
    for (const auto& e : app_.nestedSinceTick) {
      if (e.ms >= 1) nested << QStringLiteral("%1 ms %2").arg(e.ms, 0, 'f', 1).arg(e.what);
    }
    if (!nested.isEmpty()) parts << QStringLiteral("nested: ") + nested.join(QStringLiteral(", "));
    return parts.join(QStringLiteral("; "));
  }
  std::vector<LongGap> long_;
  std::vector<double> gaps_;

  static constexpr double kExplainedFromMs = 12;
  struct Cause {
    double ms, onProcessor, waited, endedMs;
    std::map<std::string, double> handlers;  // delivery time by what it was for
    QString heaviest;  // the deliveries that took most of it, nested ones named
    std::string verdict() const {
      const double rest = ms - onProcessor - waited;
      if (onProcessor >= waited && onProcessor >= rest) return "own work";
      if (waited >= rest) return "waiting for a processor";
      return "asleep or blocked";
    }
    std::string heaviestHandler() const {
      std::string best = "no delivery (the loop itself)";
      double most = 0;
      for (const auto& [h, took] : handlers) {
        if (took > most) {
          most = took;
          best = h;
        }
      }
      return best;
    }
  };
  void explain(double gap, double onProcessor, double waited, double endedMs) {
    explained_.push_back({gap, onProcessor, waited, endedMs, app_.handlersSinceTick, heaviest()});
  }
  std::vector<Cause> explained_;
  double lastWait_ = 0;
};

// The context switches of the process's threads other than this (the window's) one, and of this
// one: a voluntary switch is a thread blocking, an involuntary one a thread preempted.
struct Switches {
  long importBlocked = 0, importPreempted = 0, windowBlocked = 0, windowPreempted = 0;
  static Switches now() {
    rusage all{}, window{};
    ::getrusage(RUSAGE_SELF, &all);
    ::getrusage(RUSAGE_THREAD, &window);
    return {all.ru_nvcsw - window.ru_nvcsw, all.ru_nivcsw - window.ru_nivcsw, window.ru_nvcsw, window.ru_nivcsw};
  }
  Switches operator-(const Switches& o) const {
    return {importBlocked - o.importBlocked, importPreempted - o.importPreempted, windowBlocked - o.windowBlocked,
            windowPreempted - o.windowPreempted};
  }
};

void runEventsFor(int msToRun) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < msToRun) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Home's dashboard: charts of the imported figures over the export's years, and the cards that
// follow the stores.
void storeDashboard(int firstYear, int years) {
  const char* metrics[] = {"training.distance", "training.duration", "training.hr_average", "training.calories"};
  const ui::VadavuvTimeRange range{QDateTime(QDate(firstYear, 1, 1), QTime(0, 0)), QDateTime(QDate(firstYear + years, 1, 1), QTime(0, 0)),
                                   ui::VadavuvTimeRangeQuickSelection::custom};
  dashboard::Dashboard board;
  board.name = QStringLiteral("default");
  board.id = QStringLiteral("6f1c2d3e-4b5a-4c6d-8e7f-901234567890");
  for (int i = 0; i < 4; ++i) {
    ui::ChartSeries series;
    series.key = QStringLiteral("series%1").arg(i);
    series.graphType = i % 2 ? ui::GraphType::line : ui::GraphType::bar;
    ui::ChartPresentation presentation;
    presentation.xAxisType = ui::XAxisType::month;
    presentation.series = {series};
    ui::AnalyticsQueryData query;
    query.timeRange = range;
    query.metrics = {ui::QueryMetric{series.key, QString::fromLatin1(metrics[i]), QStringLiteral("m%1").arg(i),
                                     ui::CalculationType::sum, {}, std::nullopt}};
    ui::VadavuvWidgetSpecV2 spec;
    spec.id = QStringLiteral("bench-chart-%1").arg(i);
    spec.title = QStringLiteral("Chart %1").arg(i + 1);
    spec.presentation = presentation;
    spec.data = query;
    spec.timeRange = range;
    spec.layout = {.x = (i % 2) * 6, .y = (i / 2) * 3, .width = 6, .height = 3};
    board.widgets.push_back(spec);
  }
  const ui::WidgetView cards[] = {ui::WidgetView::recentTraining, ui::WidgetView::recentSleep};
  for (int i = 0; i < 2; ++i) {
    ui::VadavuvWidgetSpecV2 spec;
    spec.id = QStringLiteral("bench-card-%1").arg(i);
    spec.title = i ? QStringLiteral("Recent Sleep") : QStringLiteral("Recent Training");
    spec.presentation = ui::WidgetPresentation::defaultFor(cards[i]);
    spec.data = ui::EntitySelectionData{};
    spec.layout = {.x = i * 6, .y = 6, .width = 6, .height = 3};
    board.widgets.push_back(spec);
  }
  dashboard::NativeDashboardRepository(settings::getVadavuvSettingsDirectory()).saveSingleDashboard(board);
}

// Ends the calling (just forked) process with its parent, however the parent ends: a crash runs
// no destructor that would kill it. False when the parent is gone already.
bool dieWithParent(pid_t parent) {
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return false;
  return ::getppid() == parent;
}

// This program's autogroup, as /proc names it.
std::string ownAutogroup() {
  std::ifstream in("/proc/self/autogroup");
  std::string line;
  std::getline(in, line);
  return line;
}

// A child process whose threads spin at normal priority once `start` is called, until it ends.
// It is forked before the application makes threads of its own, and dies with this process;
// `ownSession` puts it in a session (an autogroup) of its own.
class BusyProcess {
 public:
  BusyProcess(int threads, bool ownSession) {
    if (threads <= 0 || ::pipe(go_) != 0) return;
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      if (!dieWithParent(parent)) ::_exit(0);
      if (ownSession && ::setsid() < 0) ::_exit(0);
      ::close(go_[1]);
      char c = 0;
      if (::read(go_[0], &c, 1) != 1) ::_exit(0);
      std::vector<std::thread> spinning;
      for (int i = 0; i < threads; ++i) {
        spinning.emplace_back([] {
          volatile unsigned long n = 0;
          for (;;) n = n + 1;
        });
      }
      for (auto& t : spinning) t.join();
      ::_exit(0);
    }
    ::close(go_[0]);
  }
  void start() {
    if (pid_ > 0 && go_[1] >= 0) {
      const char c = 1;
      if (::write(go_[1], &c, 1) == 1) running_ = true;
    }
  }
  bool running() const { return running_; }
  // The kernel's autogroup of the busy process ("/autogroup-12 nice 0"), empty where it has none.
  std::string autogroup() const {
    if (pid_ <= 0) return {};
    std::ifstream in("/proc/" + std::to_string(pid_) + "/autogroup");
    std::string line;
    std::getline(in, line);
    return line;
  }
  ~BusyProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(go_[1]);
  }

 private:
  pid_t pid_ = -1;
  int go_[2] = {-1, -1};
  bool running_ = false;
};

// Runs this program on the same exports idle and beside `busy` threads, and compares the imports.
int compareBesideBusyWork(const char* self, const QStringList& passOn, int busy) {
  QTemporaryDir exportsDir;
  bool runsFailed = false;
  auto runSelf = [&](const QStringList& args) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A comparison stopped half-way leaves no run behind (and so no busy work).
    const pid_t parent = ::getpid();
    child.setChildProcessModifier([parent] {
      if (!dieWithParent(parent)) ::_exit(1);
    });
    child.start(QString::fromLocal8Bit(self), args);
    child.waitForFinished(-1);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
      std::printf("  the run with %s %s\n", args.join(QLatin1Char(' ')).toUtf8().constData(),
                  child.exitStatus() != QProcess::NormalExit ? "crashed" : "failed");
      runsFailed = true;
    }
    return QString::fromUtf8(child.readAllStandardOutput());
  };
  runSelf(QStringList(passOn) << QStringLiteral("--write-exports") << exportsDir.path());
  const QStringList withExports = QStringList(passOn) << QStringLiteral("--exports") << exportsDir.path();
  const QString idle = runSelf(withExports);
  const QString besideBusy = runSelf(QStringList(withExports) << QStringLiteral("--busy") << QString::number(busy));
  const QString besideOwnSession = runSelf(QStringList(withExports) << QStringLiteral("--busy") << QString::number(busy)
                                                                    << QStringLiteral("--busy-own-session"));
  // "Garmin export" then "  import took 12.3 s: ..."
  auto times = [](const QString& out) {
    std::map<QString, double> took;
    static const QRegularExpression line(QStringLiteral("^(\\w+) export\\n  import took ([0-9.]+) s"),
                                         QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(out); m.hasNext();) {
      const auto hit = m.next();
      took[hit.captured(1)] = hit.captured(2).toDouble();
    }
    return took;
  };
  const auto a = times(idle), b = times(besideBusy), c = times(besideOwnSession);
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int processors = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
  std::printf("imports idle and beside %d busy threads of normal priority (%d processors to run on):\n", busy,
              processors);
  // The window's gaps in each run, as each child measured them.
  for (const auto& [run, out] : {std::pair{"idle", idle}, std::pair{"beside busy work", besideBusy},
                                 std::pair{"beside busy work in a session of its own", besideOwnSession}}) {
    for (const QString& l : out.split(QLatin1Char('\n')))
      if (l.contains(QStringLiteral("UI-thread gaps")) && !l.contains(QStringLiteral("idle, before")))
        std::printf("  %s, window:%s\n", run, l.mid(l.indexOf(QLatin1Char(':')) + 1).toUtf8().constData());
      else if (l.contains(QStringLiteral("stores') blocked")) || l.contains(QStringLiteral("progress signals")))
        std::printf("  %s:%s\n", run, l.toUtf8().constData());
  }
  // What each run's gaps over 12 ms were, by import.
  for (const auto& [run, out] : {std::pair{"idle", idle}, std::pair{"beside busy work", besideBusy}}) {
    QString import;
    bool inCauses = false;
    int listed = 0;
    for (const QString& l : out.split(QLatin1Char('\n'))) {
      if (l.endsWith(QStringLiteral(" export"))) import = l;
      if (l.contains(QStringLiteral("gaps over 12 ms")) && !import.isEmpty()) {
        std::printf("  %s, %s, %s\n", run, import.toUtf8().constData(), l.trimmed().toUtf8().constData());
        inCauses = true;
        listed = 0;
      } else if (inCauses && l.startsWith(QStringLiteral("      "))) {
        if (++listed <= 20) std::printf("    %s\n", l.trimmed().toUtf8().constData());
      } else {
        inCauses = false;
      }
    }
  }
  int status = a.empty() || runsFailed ? 1 : 0;
  for (const auto& [label, idleS] : a) {
    const auto other = b.find(label);
    if (other == b.end()) {
      std::printf("  %s: the import beside the busy work did not end\n", label.toUtf8().constData());
      status = 1;
      continue;
    }
    const double ratio = idleS > 0 ? other->second / idleS : 0;
    std::printf("  %s import beside busy work: %.1f s against %.1f s idle = %.2fx (target <= 2.00x)%s\n",
                label.toUtf8().constData(), other->second, idleS, ratio, ratio > 2.0 ? "  OVER" : "");
    // The same busy work as a program of another session would run it, beside the figure above.
    const auto apart = c.find(label);
    if (apart != c.end() && idleS > 0)
      std::printf("  %s import beside busy work in a session of its own: %.1f s against %.1f s idle = %.2fx\n",
                  label.toUtf8().constData(), apart->second, idleS, apart->second / idleS);
  }
  return status;
}

}  // namespace

namespace {

// Times each trim the import makes; it makes them one at a time, on its own thread.
void timeTrim(bool ended) {
  std::lock_guard lock(trimsMutex);
  if (!ended) trims.push_back({monotonicMs(), 0});
  else if (!trims.empty()) trims.back().endedMs = monotonicMs();
}

}  // namespace

int main(int argc, char** argv) {
  int busyThreads = 0, busyRatio = 0;
  bool busyOwnSession = false;
  QStringList passOn;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 < argc && !std::strcmp(argv[i], "--busy")) {
      busyThreads = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--busy-own-session")) {
      busyOwnSession = true;
    } else if (i + 1 < argc && !std::strcmp(argv[i], "--busy-ratio")) {
      busyRatio = std::atoi(argv[++i]);
    } else {
      passOn << QString::fromLocal8Bit(argv[i]);
    }
  }
  if (busyRatio > 0) {
    QCoreApplication parent(argc, argv);
    return compareBesideBusyWork(argv[0], passOn, busyRatio);
  }
  BusyProcess busy(busyThreads, busyOwnSession);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  observeFreedMemoryReturns(timeTrim);
  preferShortTimeSlices();
  TimedApplication application(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  int activities = 300, years = 10;
  bool garminRun = true, polarRun = true;
  QString show = QStringLiteral("sessions"), writeTo, readFrom;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 < argc && !std::strcmp(argv[i], "--activities")) activities = std::atoi(argv[i + 1]);
    if (i + 1 < argc && !std::strcmp(argv[i], "--years")) years = std::atoi(argv[i + 1]);
    if (i + 1 < argc && !std::strcmp(argv[i], "--show")) show = QString::fromLatin1(argv[i + 1]);
    if (i + 1 < argc && !std::strcmp(argv[i], "--write-exports")) writeTo = QString::fromLocal8Bit(argv[i + 1]);
    if (i + 1 < argc && !std::strcmp(argv[i], "--exports")) readFrom = QString::fromLocal8Bit(argv[i + 1]);
    if (!std::strcmp(argv[i], "--why-blocked")) blockedSampler.start(::gettid());
    if (!std::strcmp(argv[i], "--only-garmin")) polarRun = false;
    if (!std::strcmp(argv[i], "--only-polar")) garminRun = false;
  }
  // The last activity two days ago, the daily records until the end of this year.
  const int spacing = std::max(1, years * 365 / std::max(1, activities));  // as the generator spaces them
  const std::int64_t firstActivityMs = QDateTime(QDate::currentDate().addDays(-2), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch() -
                                       std::int64_t(activities - 1) * spacing * 86'400'000LL;
  const int firstYear = QDate::currentDate().year() - years + 1;
  if (!writeTo.isEmpty()) {
    QDir().mkpath(writeTo);
    const bench::GeneratedExports exports = bench::generateExports(writeTo, activities, years, firstYear, firstActivityMs);
    std::printf("Garmin export: %s\nPolar export: %s\n", exports.garminFolder.toUtf8().constData(),
                exports.polarZip.toUtf8().constData());
    return 0;
  }
  bench::StartupBench startup;
  QTemporaryDir work;
  QElapsedTimer t;
  t.start();
  // Exports written earlier today by --write-exports (same options) save the generation.
  bench::GeneratedExports exports;
  if (!readFrom.isEmpty()) {
    exports = bench::exportsIn(readFrom);
    std::printf("exports from %s\n", readFrom.toUtf8().constData());
  } else {
    exports = bench::generateExports(work.path(), activities, years, firstYear, firstActivityMs);
    std::printf("generated: %d activities (%lld samples), %d years of sleep and daily summaries in %.1f s\n", activities,
                exports.sampleCount, years, t.elapsed() / 1000.0);
  }
#if defined(__GLIBC__)
  // The generator's freed heap is on this (the UI) thread's arena; the import's first trim would
  // hand it back while holding that arena, a pause a started application does not have.
  malloc_trim(0);
#endif
  storeDashboard(firstYear, years);
  bench::saveReturningAthlete();

  QMainWindow window;
  app::VadavuvApp* root = startup.startRoot(window);
  bool initialized = false;
  QObject::connect(root, &app::VadavuvApp::initialized, [&] { initialized = true; });
  while (!initialized && startup.total.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  auto* shell = root->findChild<navigation::BaseNavigation*>();
  if (!shell) {
    std::printf("the shell did not start\n");
    return 1;
  }
  // Each page is opened as the sidebar does and left to load; the built pages stay alive.
  const std::map<QString, int> pages{{QStringLiteral("home"), navigation::kHomePage},
                                     {QStringLiteral("sessions"), navigation::kSessionsExplorerPage},
                                     {QStringLiteral("sleep"), navigation::kSleepExplorerPage},
                                     {QStringLiteral("metrics"), navigation::kMetricsExplorerPage}};
  for (int page : {navigation::kHomePage, navigation::kSessionsExplorerPage, navigation::kSleepExplorerPage,
                   navigation::kMetricsExplorerPage}) {
    shell->controller().showPage(page);
    runEventsFor(1500);
  }
  const auto shown = pages.find(show);
  shell->controller().showPage(shown == pages.end() ? navigation::kSessionsExplorerPage : shown->second);
  runEventsFor(1500);
  QStringList built;
  for (int page : {navigation::kHomePage, navigation::kSessionsExplorerPage, navigation::kSleepExplorerPage,
                   navigation::kMetricsExplorerPage}) {
    QWidget* w = shell->findChild<navigation::LazyIndexedStack*>(QStringLiteral("lazyIndexedStack"))->page(page);
    built << (w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("(not built)"));
  }
  std::printf("pages open: %s; in view: %s\n", built.join(QStringLiteral(", ")).toUtf8().constData(),
              show.toUtf8().constData());

  StallMeter meter(application);
  meter.start();
  runEventsFor(2000);
  meter.stop();
  meter.print("idle, before the imports");

  if (busyThreads > 0) {
    busy.start();
    std::printf("beside %d busy threads of normal priority: %s (its autogroup %s, this program's %s)\n", busyThreads,
                busy.running() ? "running" : "not started", busy.autogroup().c_str(), ownAutogroup().c_str());
  }
  auto database = startup.appRoot().database;
  std::map<QString, int> changes;
  if (database) {
    QObject::connect(database->watcher(), &db::TableWatcher::tableChanged, [&](const QString& table) { ++changes[table]; });
  }
  auto importThrough = [&](integrations::HistoricalImportController& controller, const QString& path, const char* label) {
    for (auto& option : controller.options()) option.on->set(true);
    controller.importAllDates.set(true);
    controller.selectedPath.set(path);
    int progressSignals = 0;
    const auto progressed = QObject::connect(
        controller.job(), &integrations::history::ExportImportJob::progressed,
        [&](const integrations::history::ExportImportProgress& p) {
          ++progressSignals;
          application.doing = QStringLiteral("%1 %2/%3 (%4)").arg(p.kind).arg(p.done).arg(p.total).arg(p.statusText);
        });
    changes.clear();
    application.doing = QStringLiteral("starting");
    std::printf("%s export\n", label);
    QElapsedTimer run;
    double took = 0;
    Switches before;
    integrations::HistoricalImportForm* form = nullptr;
    // The dialog runs its own modal loop: what follows happens inside it.
    QTimer::singleShot(100, [&] {
      for (QWidget* w : QApplication::allWidgets()) {
        if (auto* f = qobject_cast<integrations::HistoricalImportForm*>(w)) form = f;
      }
      if (!form) return;
      run.start();
      before = Switches::now();
      meter.start();
      form->startImport();
    });
    Switches during;
    const auto end = QObject::connect(&controller, &integrations::HistoricalImportController::importEnded, [&] {
      took = run.elapsed() / 1000.0;
      during = Switches::now() - before;
      // What the import's last commits posted is still taken in, then the dialog is closed.
      application.doing = QStringLiteral("after the import");
      QTimer::singleShot(1000, [&] {
        meter.stop();
        if (form) form->close();
      });
    });
    integrations::showHistoricalImportDialog(shell, controller);
    QObject::disconnect(progressed);
    QObject::disconnect(end);
    if (!form) {
      std::printf("  the import dialog did not open\n");
      return;
    }
    std::printf("  import took %.1f s: %s\n", took,
                controller.state.importStatusText().toUtf8().constData());
    int total = 0;
    QStringList tables;
    for (const auto& [table, n] : changes) {
      total += n;
      tables << QStringLiteral("%1 %2").arg(table).arg(n);
    }
    std::printf("  %d progress signals, %d table-change signals (%s)\n", progressSignals, total,
                tables.join(QStringLiteral(", ")).toUtf8().constData());
    // A thread that blocks (on a hand-over, a lock or the disk) waits for a processor to go on.
    const double seconds = std::max(took, 0.001);
    std::printf("  the other threads (the import's, the stores') blocked %ld times (%.0f a second), were preempted %ld times; the window's "
                "thread blocked %ld times, was preempted %ld times\n",
                during.importBlocked, during.importBlocked / seconds, during.importPreempted, during.windowBlocked,
                during.windowPreempted);
    meter.print(label);
  };
  if (garminRun) {
    auto garmin = startup.appRoot().integrations.garmin;
    if (!garmin) {
      std::printf("no Garmin import in the app\n");
      return 1;
    }
    importThrough(garmin->import, exports.garminFolder, "Garmin");
  }
  if (polarRun) {
    auto polar = startup.appRoot().integrations.polar;
    if (!polar) {
      std::printf("no Polar import in the app\n");
      return 1;
    }
    importThrough(polar->import, exports.polarZip, "Polar");
  }
  window.close();
  return 0;
}
