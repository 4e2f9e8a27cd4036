#include "core/local_days.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace vadavuv::core {

namespace {

constexpr qint64 kDayUs = 86'400'000'000LL;
constexpr qint64 kSecondUs = 1'000'000LL;
// Offsets are read for this reach around the first instant asked for outside the known span.
constexpr qint64 kReachUs = 400 * kDayUs;

qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

int localOffsetAt(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc(); }

}  // namespace

void LocalDays::load(qint64 us) {
  from_ = us - kReachUs;
  to_ = us + kReachUs;
  changes_.clear();
  const QTimeZone zone = QTimeZone::systemTimeZone();
  const QDateTime first = QDateTime::fromMSecsSinceEpoch(from_ / 1000, Qt::UTC);
  const QDateTime last = QDateTime::fromMSecsSinceEpoch(to_ / 1000, Qt::UTC);
  if (!zone.isValid()) {
    usable_ = false;
    return;
  }
  baseOffset_ = zone.offsetFromUtc(first);
  for (const QTimeZone::OffsetData& change : zone.transitions(first, last))
    changes_.emplace_back(change.atUtc.toMSecsSinceEpoch() * 1000, change.offsetFromUtc);
  // The zone's rules as Qt's local time applies them, or not used at all.
  usable_ = baseOffset_ == localOffsetAt(from_ / 1000) && zone.offsetFromUtc(last) == localOffsetAt(to_ / 1000);
}

std::optional<std::pair<qint64, qint64>> LocalDays::plainDay(qint64 us) {
  if (!usable_) return std::nullopt;
  if (us < from_ + 2 * kDayUs || us >= to_ - 2 * kDayUs) {
    load(us);
    if (!usable_) return std::nullopt;
  }
  const auto after = [](qint64 at) {
    return [at](const std::pair<qint64, int>& change) { return change.first > at; };
  };
  const auto next = std::find_if(changes_.begin(), changes_.end(), after(us));
  const int offset = next == changes_.begin() ? baseOffset_ : std::prev(next)->second;
  const qint64 offsetUs = offset * kSecondUs;
  const qint64 start = floorDiv(us + offsetUs, kDayUs) * kDayUs - offsetUs;
  // No change from a day before to a day after: the day is 24 hours from its local midnight.
  const auto near = std::find_if(changes_.begin(), changes_.end(), after(start - kDayUs - 1));
  if (near != changes_.end() && near->first <= start + 2 * kDayUs) return std::nullopt;
  return std::make_pair(start, start + kDayUs);
}

}  // namespace vadavuv::core
