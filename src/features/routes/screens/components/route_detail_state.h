#pragma once

#include "features/routes/data/route_storage.h"
#include "features/routes/data/route_tables.h"
#include "features/routes/screens/components/route_page_services.h"
#include "features/routes/screens/components/route_texts.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::routes {

// What the page of one route shows, as stored: its points, the sessions matched to it and its
// sections with their efforts and statistics. A failed read keeps what was read before and says
// why in `error`.
struct RouteDetailState {
  SavedRoute route;
  std::vector<RoutePoint> points;
  std::vector<RouteSessionMatch> matches;
  std::vector<RouteSection> sections;
  QHash<QString, std::vector<SectionEffort>> effortsBySection;
  QHash<QString, SectionStats> statsBySection;
  std::optional<QString> error;

  void load(const RoutePageServices& services);
  void reloadSections(const RoutePageServices& services);
  // A deleted section's efforts and figures go with it.
  void forgetSection(const QString& sectionId);
  std::vector<QColor> sectionColors() const;
};

enum class SectionCreationStep { idle, pickingStart, pickingEnd, naming };

// A section being marked on the map: its ends are picked by two taps, then it is named.
struct SectionCreation {
  SectionCreationStep step = SectionCreationStep::idle;
  std::optional<int> pickedStart;
  std::optional<int> pickedEnd;
  bool saving = false;

  bool isPicking() const { return step == SectionCreationStep::pickingStart || step == SectionCreationStep::pickingEnd; }
  void start();
  void cancel();
  // A tap on the route point `index`; true when it picked the second end and the section awaits
  // its name.
  bool tap(int index);
};

}  // namespace vadavuv::routes
