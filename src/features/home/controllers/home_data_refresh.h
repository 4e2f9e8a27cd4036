#pragma once

#include "features/home/controllers/selected_dashboard.h"
#include "utils/observable.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace vadavuv::ui::components {
class AbstractVadavuvWidgetController;
}

namespace vadavuv::home {

// When the selected dashboard's widgets fetch their data again: on request, and once stored data
// changed, after a burst of changes pauses (a run of imports commits again and again) and at
// least a second after the last fetch, and not while Home is out of sight.
class HomeDataRefresh : public QObject {
  Q_OBJECT

 public:
  using WidgetController = std::function<std::shared_ptr<ui::components::AbstractVadavuvWidgetController>(const QString& id)>;

  HomeDataRefresh(const SelectedDashboard& dashboard,
                  WidgetController widgetController, QObject* parent = nullptr);

  // Counts the fetches of every widget.
  ui::components::Observable<int> reloads{0};

  // Every widget of the selected dashboard fetches again.
  void reloadAll();
  void reload(const ui::VadavuvWidgetSpecV2& spec);
  // Stored data changed: the widgets fetch once the changes pause.
  void storedDataChanged();
  // Home out of sight: stored changes wait for it to show again, so an import watched from
  // another page makes no tile fetch; shown again, the tiles fetch once if anything changed.
  void setPageShown(bool shown);
  // Runs while stored data changed and the widgets have not fetched again yet.
  QTimer* timer() const { return timer_; }

 private:
  const SelectedDashboard& dashboard_;
  WidgetController widgetController_;
  QTimer* timer_ = nullptr;
  bool pageShown_ = true;
  bool changedUnseen_ = false;
  QElapsedTimer lastFetch_;
};

}  // namespace vadavuv::home
