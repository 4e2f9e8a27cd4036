#pragma once

// Values that hold over spans of instants (a day, a month), found by any instant inside one:
// rows come in runs over many days, so a calendar value is worked out once per span.
#include <QtGlobal>

#include <map>
#include <utility>

namespace vadavuv::core {

template <class T>
class InstantSpans {
 public:
  const T* find(qint64 us) const {
    auto it = spans_.upper_bound(us);
    if (it == spans_.begin()) return nullptr;
    --it;
    return us < it->second.to ? &it->second.value : nullptr;
  }
  // [from, to) with its value; a span that does not hold the instant it was worked out for is
  // not kept, so that instant is worked out again next time.
  void keep(qint64 from, qint64 to, qint64 us, T value) {
    if (from <= us && us < to) spans_.insert_or_assign(from, Span{to, std::move(value)});
  }

 private:
  struct Span {
    qint64 to;
    T value;
  };
  std::map<qint64, Span> spans_;  // by the span's first instant
};

}  // namespace vadavuv::core
