/*
 * Fills the state of one route's page from storage and steps the marking of a new section through
 * its stages. load reads into locals first and replaces the fields once all reads are through, so
 * the page can go on drawing from a consistent set. SectionCreation runs idle, pickingStart,
 * pickingEnd, naming; start and cancel clear both picks, and tap does the moves in between.
 */
#include "features/routes/screens/components/route_detail_state.h"

#include "features/routes/screens/components/route_texts.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace vadavuv::routes {

void RouteDetailState::load(const RoutePageServices& services) {
  try {
    if (!services.database) throw std::runtime_error("the database is not open");
    const std::shared_ptr<duck::DuckDBService> store = services.store;
    std::vector<RoutePoint> readPoints = getRoutePoints(store.get(), route.id);
    std::vector<RouteSessionMatch> readMatches = getMatchesForRoute(*services.database, route.id);
    std::vector<RouteSection> readSections = getSectionsForRoute(*services.database, route.id);
    QHash<QString, std::vector<SectionEffort>> efforts;
    QHash<QString, SectionStats> stats;
    for (const auto& s : readSections) {
      auto list = getEffortsForSection(*services.database, s.id);
      stats.insert(s.id, sectionStats(list));
      efforts.insert(s.id, std::move(list));
    }
    // Reached only when no read threw; a failure above leaves all five fields as they were and
    // sets just the error.
    points = std::move(readPoints);
    matches = std::move(readMatches);
    sections = std::move(readSections);
    effortsBySection = std::move(efforts);
    statsBySection = std::move(stats);
    error.reset();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
}

// Efforts and statistics are not read again here, and an exception from the read passes to the
// caller, unlike in load.
void RouteDetailState::reloadSections(const RoutePageServices& services) {
  if (!services.database) return;
  sections = getSectionsForRoute(*services.database, route.id);
}

void RouteDetailState::forgetSection(const QString& sectionId) {
  effortsBySection.remove(sectionId);
  statsBySection.remove(sectionId);
}

std::vector<QColor> RouteDetailState::sectionColors() const {
  std::vector<QColor> colors;
  for (std::size_t i = 0; i < sections.size(); ++i) colors.push_back(sectionColor(static_cast<int>(i)));
  return colors;
}

void SectionCreation::start() {
  step = SectionCreationStep::pickingStart;
  pickedStart.reset();
  pickedEnd.reset();
}

void SectionCreation::cancel() {
  step = SectionCreationStep::idle;
  pickedStart.reset();
  pickedEnd.reset();
}

bool SectionCreation::tap(int index) {
  if (step == SectionCreationStep::pickingStart) {
    pickedStart = index;
    step = SectionCreationStep::pickingEnd;
    return false;
  }
  // A second tap on the start point is ignored, so a section cannot have zero length.
  if (step != SectionCreationStep::pickingEnd || !pickedStart || index == *pickedStart) return false;
  const int a = *pickedStart;
  // The ends may be tapped in either order: 40 then 12 gives start 12 and end 40.
  pickedStart = std::min(a, index);
  pickedEnd = std::max(a, index);
  step = SectionCreationStep::naming;
  return true;
}

}  // namespace vadavuv::routes
