#include "integrations/history_archives/parse_pool.h"

namespace vadavuv::integrations::history {

ParseAheadWindow::ParseAheadWindow(std::size_t count, int threads, const ParsePoolOptions& options)
    : count_(count),
      piecesAhead_(static_cast<std::size_t>(threads) * 2 + options.moreAhead),
      // Small items count by the piece, but no more of them are held than that many pieces full.
      itemsAhead_(piecesAhead_ + static_cast<std::size_t>(threads) * 2 * (std::max<std::size_t>(1, options.pieces.items) - 1)),
      maxHeavyAhead_(std::max<std::size_t>(1, options.maxHeavyAhead)),
      heavy_(options.heavy),
      pieces_(options.pieces) {}

// A heavy item waits for the ones ahead of it; the first unconsumed item always goes.
bool ParseAheadWindow::mayStart() const {
  if (next_ >= count_ || pieceEnds_.size() >= piecesAhead_ || next_ >= consumed_ + itemsAhead_) return false;
  return !isHeavy(next_) || heavyAhead_ < maxHeavyAhead_ || next_ == consumed_;
}

// A run of small items that are not heavy, or one item.
std::size_t ParseAheadWindow::pieceEnd() const {
  std::size_t end = next_ + 1;
  if (isHeavy(next_) || !pieces_.isSmall(next_)) return end;
  const std::size_t last = std::min(count_, consumed_ + itemsAhead_);
  while (end < last && end - next_ < pieces_.items && pieces_.isSmall(end) && !isHeavy(end)) ++end;
  return end;
}

std::pair<std::size_t, std::size_t> ParseAheadWindow::start() {
  const std::size_t first = next_;
  next_ = pieceEnd();
  pieceEnds_.push_back(next_);
  if (isHeavy(first)) ++heavyAhead_;
  return {first, next_};
}

bool ParseAheadWindow::consumedThrough(std::size_t end) {
  const std::size_t heavyBefore = heavyAhead_;
  for (std::size_t k = consumed_; k < end; ++k) {
    if (isHeavy(k)) --heavyAhead_;
  }
  consumed_ = end;
  const std::size_t before = pieceEnds_.size();
  while (!pieceEnds_.empty() && pieceEnds_.front() <= consumed_) pieceEnds_.pop_front();
  return pieceEnds_.size() < before || heavyAhead_ < heavyBefore;
}

void ParseAheadWindow::pieceEndsThrough(std::size_t through, std::vector<std::size_t>& ends) const {
  for (std::size_t end : pieceEnds_) {
    if (end > through) break;
    ends.push_back(end);
  }
}

}  // namespace vadavuv::integrations::history
