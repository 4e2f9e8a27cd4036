/*
 * Queues notices in one observable list: raise appends to it, take returns the whole list and
 * empties it.
 */
#include "features/home/controllers/home_notices.h"

namespace vadavuv::home {

std::vector<HomePageNotice> HomeNotices::take() {
  std::vector<HomePageNotice> out = pending();
  if (!out.empty()) pending.set({});
  return out;
}

void HomeNotices::raise(const QString& title, const QString& message) {
  pending.update([&](auto& list) { list.push_back({title, message}); });
}

}  // namespace vadavuv::home
