#pragma once

#include "features/routes/screens/components/route_page_services.h"
#include "features/routes/screens/components/route_texts.h"
#include "features/routes/data/route_storage.h"
#include "features/routes/data/route_tables.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvIconButton;
}
namespace vadavuv::training {
class RouteMapWidget;
}

namespace vadavuv::routes {

// The page of one saved route: its figures, map, elevation profile, sections with their best and
// average times and the sessions matched to it with their time on every section. Sections are
// marked on the map (start, end, name), deleted, and opened on a page pushed over this one; the
// route can be exported to Garmin as a course.
class RouteDetailPage : public QWidget {
  Q_OBJECT

 public:
  enum class CreationStep { idle, pickingStart, pickingEnd, naming };

  RouteDetailPage(SavedRoute route, RoutePageServices services, QWidget* parent = nullptr);
  ~RouteDetailPage() override;

  const SavedRoute& route() const { return route_; }
  const std::vector<RoutePoint>& routePoints() const { return routePoints_; }
  const std::vector<RouteSection>& sections() const { return sections_; }
  const std::vector<RouteSessionMatch>& matches() const { return matches_; }
  const std::optional<QString>& error() const { return error_; }
  bool isGarminConnected() const { return garminConnected_; }
  bool isExporting() const { return exporting_; }
  CreationStep creationStep() const { return step_; }
  std::optional<int> pickedStart() const { return pickedStart_; }
  std::optional<int> pickedEnd() const { return pickedEnd_; }
  training::RouteMapWidget* routeMap() const { return map_; }

  void startCreation();
  void cancelCreation();
  // A tap on the map, as the index of the nearest route point.
  void onMapTap(int index);
  void deleteSection(const RouteSection& section);
  void exportToGarmin();
  void openSectionDetail(const RouteSection& section, const QColor& color);
  // The section page pushed over this one, if any.
  QWidget* pushedSectionPage() const;
  void popSectionPage();

 Q_SIGNALS:
  void exportFinished();

 private:
  void load();
  // A session matched to this route meanwhile: its row, figures and section times appear.
  void showNewMatches();
  void reloadSections();
  void showNameDialog();
  void saveSection(const QString& name);
  void buildContent();
  void refresh();
  void refreshSections();
  void refreshElevation();
  void refreshMatches();
  void refreshCreation();
  std::vector<QColor> sectionColors() const;

  SavedRoute route_;
  RoutePageServices services_;
  std::vector<RoutePoint> routePoints_;
  std::vector<RouteSessionMatch> matches_;
  std::vector<RouteSection> sections_;
  QHash<QString, std::vector<SectionEffort>> effortsBySection_;
  QHash<QString, SectionStats> statsBySection_;
  bool garminConnected_ = false;
  bool exporting_ = false;
  bool savingSection_ = false;
  std::optional<QString> error_;
  CreationStep step_ = CreationStep::idle;
  std::optional<int> pickedStart_;
  std::optional<int> pickedEnd_;

  QStackedWidget* navigator_;
  QWidget* routePage_ = nullptr;
  QPointer<QWidget> sectionPage_;
  training::RouteMapWidget* map_ = nullptr;
  QWidget* banner_ = nullptr;
  QLabel* bannerText_ = nullptr;
  QVBoxLayout* elevationHolder_ = nullptr;
  QVBoxLayout* sectionsHolder_ = nullptr;
  QVBoxLayout* matchesHolder_ = nullptr;
  ui::VadavuvIconButton* addButton_ = nullptr;
  QWidget* addBusy_ = nullptr;
  ui::VadavuvIconButton* exportButton_ = nullptr;
  QWidget* exportBusy_ = nullptr;
};

}  // namespace vadavuv::routes
