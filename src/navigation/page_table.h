#pragma once

#include <QString>

#include <functional>
#include <map>
#include <optional>

class QWidget;

namespace vadavuv::navigation {

// Indices of the page table.
enum MainPage : int {
  kHomePage = 0,
  kSessionsExplorerPage = 1,
  kSleepExplorerPage = 2,
  kMetricsExplorerPage = 3,
  kPlanningPage = 4,
  kIntegrationsPage = 5,
  kGeneralSettingsPage = 6,
  kCustomMetricsPage = 7,
  kTagsPage = 8,
  kCustomScriptsPage = 9,
  kAssistantPage = 10,
};

inline constexpr int kFixedPageCount = 10;

// The page of the table: its title and what it will show while its screen is not there yet.
struct PageDescription {
  QString title;
  QString comingText;
};
PageDescription describePage(int index);

// Screens of the page table that their subsystems provide, by index. A page without one shows
// its titled empty page.
class NavigationPageRegistry {
 public:
  using Builder = std::function<QWidget*()>;

  void setPage(int index, Builder builder) { builders_[index] = std::move(builder); }
  bool hasPage(int index) const { return builders_.count(index) > 0; }
  // The page's screen (the caller owns it): the registered one, else its empty page.
  QWidget* build(int index) const;

 private:
  std::map<int, Builder> builders_;
};

// One entry of the page table.
struct PageEntry {
  int index = 0;
  QString title;
  std::function<QWidget*()> build;
};

}  // namespace vadavuv::navigation
