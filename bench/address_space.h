// What the process's address space holds at its largest: a watch thread samples the size every
// 5 ms and keeps /proc/self/smaps of the largest it saw, which it then sorts by kind (glibc's
// arena heaps, thread stacks, DuckDB's allocator, other anonymous blocks, mapped files).
#pragma once

#include <dlfcn.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "utils/worker_thread.h"

namespace vadavuv::bench {

// The number after the first match of `key`, or 0 when the key is absent. strtol skips the blanks
// and stops at the unit, so "VmSize:   204800 kB" gives 204800. "Threads:" has no unit and is read
// the same way, as a plain count.
inline long statusFieldKb(const std::string& text, const char* key) {
  const auto at = text.find(key);
  return at == std::string::npos ? 0 : std::strtol(text.c_str() + at + std::char_traits<char>::length(key), nullptr, 10);
}

// Read to the end through the stream buffer, because /proc files report no size to read by. A file
// that can't be opened gives an empty string.
inline std::string readWhole(const char* path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// DuckDB's own allocator (the jemalloc its Linux library carries), read through its exported
// mallctl; all zero where the library has none.
struct DuckAllocatorFigures {
  bool present = false;
  std::size_t mappedBytes = 0, retainedBytes = 0, residentBytes = 0;
  unsigned arenas = 0;
  static DuckAllocatorFigures now() {
    using Ctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);
    // Looked up once per process: the first call settles whether the allocator counts as present.
    static const auto ctl = reinterpret_cast<Ctl>(dlsym(RTLD_DEFAULT, "duckdb_je_mallctl"));
    DuckAllocatorFigures f;
    if (!ctl) return f;
    // jemalloc serves its statistics from a cache; writing the epoch refreshes them, and without
    // it the reads below could return old figures.
    std::uint64_t epoch = 1;
    std::size_t size = sizeof(epoch);
    ctl("epoch", &epoch, &size, &epoch, sizeof(epoch));
    f.present = true;
    // `size` is both input and output for mallctl, so it is set again before each read to match
    // the type of the field being filled.
    size = sizeof(std::size_t);
    ctl("stats.mapped", &f.mappedBytes, &size, nullptr, 0);
    size = sizeof(std::size_t);
    ctl("stats.retained", &f.retainedBytes, &size, nullptr, 0);
    size = sizeof(std::size_t);
    ctl("stats.resident", &f.residentBytes, &size, nullptr, 0);
    size = sizeof(unsigned);
    ctl("arenas.narenas", &f.arenas, &size, nullptr, 0);
    return f;
  }
};

// The thread starts with the object and ends with it. It alone writes peak_; doing() and print()
// may be called from other threads meanwhile, and the mutex guards the label and the replacement
// of the peak.
class AddressSpaceWatch {
 public:
  // On a worker's stack, as the app's own workers: this watch's thread should not add to what it sees.
  AddressSpaceWatch() : thread_(kWorkerStackBytes, [this] { run(); }) {}
  // The flag goes up before the join, which then waits for at most the sample in progress and its
  // 5 ms sleep. Joining here keeps run() from outliving the members it uses.
  ~AddressSpaceWatch() {
    stop_ = true;
    thread_.join();
  }
  void doing(const std::string& what) {
    std::lock_guard lock(mutex_);
    doing_ = what;
  }

  // The largest sampled address space, sorted by kind, one kind a line.
  void print(const char* indent) {
    Snapshot s;
    {
      // Copied under the lock and parsed outside it, so a new peak waits only for the copy.
      std::lock_guard lock(mutex_);
      s = peak_;
    }
    if (s.smaps.empty()) return;
    struct Mapping {
      unsigned long start, end;
      std::string perms, path;
      long rssKb = 0;
      long sizeKb() const { return long((end - start) / 1024); }
    };
    std::vector<Mapping> maps;
    std::istringstream in(s.smaps);
    for (std::string line; std::getline(in, line);) {
      // Tells a mapping's header from the fields under it. "7f10000-7f20000 rw-p ..." has its dash
      // before the first space and no colon before that space, while "Rss:   12 kB" has the colon
      // first. An empty line fails on the dash, before line[0] is looked at.
      const auto dash = line.find('-'), space = line.find(' ');
      if (dash != std::string::npos && space != std::string::npos && dash < space && std::isxdigit(line[0]) &&
          line.find(':') > space) {
        Mapping m;
        m.start = std::strtoul(line.c_str(), nullptr, 16);
        m.end = std::strtoul(line.c_str() + dash + 1, nullptr, 16);
        std::istringstream fields(line.substr(space + 1));
        std::string offset, dev, inode;
        fields >> m.perms >> offset >> dev >> inode;
        // The rest of the line, since a path may contain spaces. An anonymous mapping has nothing
        // here, and its path stays empty.
        std::getline(fields >> std::ws, m.path);
        maps.push_back(m);
      } else if (!maps.empty() && line.rfind("Rss:", 0) == 0) {
        // The field belongs to the header read last; 4 is the length of "Rss:".
        maps.back().rssKb = std::strtol(line.c_str() + 4, nullptr, 10);
      }
    }
    struct Kind {
      int count = 0;
      long sizeKb = 0, rssKb = 0;
      void add(long size, long rss) {
        ++count;
        sizeKb += size;
        rssKb += rss;
      }
    };
    constexpr unsigned long kHeap = 64ul << 20;
    Kind arenas, stacks, otherAnon, reserved, libraries, others;
    std::map<long, int> stackSizes;
    std::map<std::string, Kind> dataFiles;
    std::map<std::string, std::string> dataMappings;
    Kind main;
    int joinedArenas = 0;
    std::map<long, int> reservedSizes;
    // The first matching kind takes the mapping, so the order of the tests matters. smaps is
    // sorted by address, which is why a region split in two is found by looking at the next entry;
    // such a pair is counted once and `i` steps over its second half.
    for (std::size_t i = 0; i < maps.size(); ++i) {
      const Mapping& m = maps[i];
      const bool anonymous = m.path.empty();
      const bool adjacentNext = i + 1 < maps.size() && maps[i + 1].start == m.end && maps[i + 1].path.empty();
      if (!m.path.empty() && m.path[0] == '[') {
        main.add(m.sizeKb(), m.rssKb);
      } else if (anonymous && m.start % kHeap == 0 && m.perms != "---p" &&
                 (m.end - m.start == kHeap ||
                  (adjacentNext && maps[i + 1].perms == "---p" && maps[i + 1].end - m.start == kHeap))) {
        // A glibc arena heap: 64 MB, aligned, its unused top kept inaccessible.
        arenas.add(long(kHeap / 1024), m.rssKb);
        // The inaccessible top is already in the 64 MB added: a 10 MB used part followed by a 54
        // MB top is one heap.
        if (m.end - m.start != kHeap) ++i;
      } else if (anonymous && m.perms == "---p" && m.sizeKb() <= 64 && adjacentNext && maps[i + 1].perms == "rw-p") {
        // A thread's stack: its guard below it.
        const Mapping& stack = maps[i + 1];
        stacks.add(m.sizeKb() + stack.sizeKb(), stack.rssKb);
        // Rounded to the nearest MB so the guard doesn't show: 8192 kB and a 4 kB guard give (8196
        // + 512) / 1024 = 8.
        ++stackSizes[(m.sizeKb() + stack.sizeKb() + 512) / 1024];
        ++i;
      } else if (anonymous && m.perms == "---p" && m.end % kHeap == 0 && m.end - m.start < kHeap) {
        // The top of an arena heap whose used part the kernel joined to the mapping below it.
        arenas.add(m.sizeKb(), 0);
        // These tops are also in arenas.count, with only their own size and nothing resident. This
        // test must precede the next, which would take them for plain reservations.
        ++joinedArenas;
      } else if (anonymous && m.perms == "---p") {
        reserved.add(m.sizeKb(), m.rssKb);
        ++reservedSizes[(m.sizeKb() + 512) / 1024];
      } else if (anonymous) {
        otherAnon.add(m.sizeKb(), m.rssKb);
      } else if (m.path.find(".so") != std::string::npos) {
        libraries.add(m.sizeKb(), m.rssKb);
      } else if (m.path.find(".sqlite") != std::string::npos || m.path.find(".duckdb") != std::string::npos) {
        // Keyed by file name without its directory, so a database's "-wal" file gets a row of its
        // own, and files of the same name in different directories share one.
        const std::string name = m.path.substr(m.path.rfind('/') + 1);
        dataFiles[name].add(m.sizeKb(), m.rssKb);
        char one[48];
        std::snprintf(one, sizeof one, " %ld (%ld)", m.sizeKb() / 1024, m.rssKb / 1024);
        dataMappings[name] += one;
      } else {
        others.add(m.sizeKb(), m.rssKb);
      }
    }
    const auto mb = [](long kb) { return kb / 1024.0; };
    std::printf("%sat the largest sampled address space, %.0f MB (resident %.0f MB, %ld threads), while: %s\n", indent,
                mb(s.sizeKb), mb(s.rssKb), s.threads, s.doing.c_str());
    std::printf("%s  glibc arena heaps: %d, %.0f MB reserved, %.0f MB resident (of %d only the unused top, its used part "
                "joined to the mapping below it and counted there)\n",
                indent, arenas.count, mb(arenas.sizeKb), mb(arenas.rssKb), joinedArenas);
    // Each piece starts with a space; printing from c_str() + 1 drops the first one.
    std::string sizes;
    for (const auto& [sizeMb, n] : stackSizes) {
      char one[48];
      std::snprintf(one, sizeof one, " %d of %ld MB", n, sizeMb);
      sizes += one;
    }
    std::printf("%s  thread stacks: %d (%s), %.0f MB reserved, %.0f MB resident\n", indent, stacks.count,
                sizes.empty() ? "none" : sizes.c_str() + 1, mb(stacks.sizeKb), mb(stacks.rssKb));
    std::string reservations;
    for (const auto& [sizeMb, n] : reservedSizes) {
      char one[48];
      std::snprintf(one, sizeof one, " %d of %ld MB", n, sizeMb);
      reservations += one;
    }
    // The allocators' own figures stand beside the anonymous total and are not subtracted from it.
    // The string joined for DuckDB is a temporary that lives until printf returns, so its c_str()
    // stays valid for the call.
    std::printf("%s  other anonymous: %.0f MB in %d mappings (%.0f MB resident; glibc's mapped blocks %.0f MB; DuckDB's "
                "allocator %s), inaccessible reservations %.0f MB (%s)\n",
                indent, mb(otherAnon.sizeKb), otherAnon.count, mb(otherAnon.rssKb), s.glibcMappedBytes / 1048576.0,
                s.duck.present ? (std::to_string(s.duck.mappedBytes >> 20) + " MB mapped, " +
                                  std::to_string(s.duck.residentBytes >> 20) + " MB resident, " +
                                  std::to_string(s.duck.retainedBytes >> 20) + " MB retained unmapped, " +
                                  std::to_string(s.duck.arenas) + " arenas")
                                     .c_str()
                                 : "absent",
                mb(reserved.sizeKb), reservations.empty() ? "none" : reservations.c_str() + 1);
    std::printf("%s  shared libraries %.0f MB (%.0f MB resident), main heap and stack %.0f MB (%.0f MB resident), other "
                "files %.0f MB (%.0f MB resident)\n",
                indent, mb(libraries.sizeKb), mb(libraries.rssKb), mb(main.sizeKb), mb(main.rssKb), mb(others.sizeKb),
                mb(others.rssKb));
    for (const auto& [name, k] : dataFiles)
      std::printf("%s  file %s: %d mappings, %.0f MB (%.0f MB resident):%s\n", indent, name.c_str(), k.count,
                  mb(k.sizeKb), mb(k.rssKb), dataMappings[name].c_str());
  }

 private:
  // sizeKb and rssKb are in kB as /proc gives them; the allocators' figures are in bytes.
  struct Snapshot {
    long sizeKb = 0, rssKb = 0, threads = 0;
    std::size_t glibcMappedBytes = 0;
    DuckAllocatorFigures duck;
    std::string smaps, doing;
  };
  void run() {
    while (!stop_) {
      const std::string status = readWhole("/proc/self/status");
      const long sizeKb = statusFieldKb(status, "VmSize:");
      // Read without the lock, which is fine because only this thread changes peak_. The costly
      // smaps read happens only at a new maximum; an unreadable status gives 0, which is never
      // larger.
      if (sizeKb > peak_.sizeKb) {
        Snapshot s;
        s.sizeKb = sizeKb;
        s.rssKb = statusFieldKb(status, "VmRSS:");
        s.threads = statusFieldKb(status, "Threads:");
        s.glibcMappedBytes = mallinfo2().hblkhd;
        s.duck = DuckAllocatorFigures::now();
        // Read a little after VmSize while other threads go on allocating, so the kinds needn't
        // add up exactly to the size in the heading.
        s.smaps = readWhole("/proc/self/smaps");
        // Locked only after the slow reads, so doing() isn't held up by them. The label is
        // therefore the one in force when the sample is stored.
        std::lock_guard lock(mutex_);
        s.doing = doing_;
        peak_ = std::move(s);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string doing_;
  Snapshot peak_;
  // Declared last: members are built in order, so everything run() touches exists before the
  // thread starts.
  WorkerThread thread_;
};

}  // namespace vadavuv::bench
