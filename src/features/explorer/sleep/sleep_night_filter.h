#pragma once

#include <QStringList>

#include <map>
#include <vector>

namespace vadavuv::explorer {

class SleepExplorerState;

// The nights matching the side list's filter text, by month. A change that left the list, the
// text and the order alike (a night joining the workbench) keeps the matches found before.
class SleepNightFilter {
 public:
  // `lowered` is the filter text in lower case; `sortedMonths` the months in the order shown.
  void apply(const SleepExplorerState& state, const QString& lowered, const QStringList& sortedMonths);
  void clear();

  bool isActive() const { return active_; }
  // The months with a match, in the order shown.
  const QStringList& monthKeys() const { return monthKeys_; }
  // The matching nights of a month (indices into the state's nights); null when it has none.
  const std::vector<std::size_t>* nightsOf(const QString& month) const;

 private:
  bool active_ = false;
  std::map<QString, std::vector<std::size_t>> byMonth_;
  QStringList monthKeys_;
  // What the matches above were found for.
  QString text_;
  quint64 listVersion_ = 0;
  bool ascending_ = false;
};

}  // namespace vadavuv::explorer
