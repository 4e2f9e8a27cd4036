#include "features/home/controllers/home_data_refresh.h"

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "vadavuv_logger/log_manager.h"

#include "utils/store_change_gate.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace vadavuv::home {
namespace {

// The pause in a burst of commits after which the tiles fetch.
constexpr int kPauseMs = 300;

}  // namespace

HomeDataRefresh::HomeDataRefresh(const SelectedDashboard& dashboard,
                                 WidgetController widgetController, QObject* parent)
    : QObject(parent), dashboard_(dashboard), widgetController_(std::move(widgetController)) {
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  // The tiles fetch once the commits pause, not after each while the import still works.
  timer_->setInterval(kPauseMs);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (!pageShown_) {
      changedUnseen_ = true;
      return;
    }
    // A menu open over a tile: the fetch would rebuild the tile under it.
    if (QApplication::activePopupWidget()) {
      timer_->start();
      return;
    }
    changedUnseen_ = false;
    if (dashboard_()) reloadAll();
  });
}

void HomeDataRefresh::storedDataChanged() {
  // Once the commits pause, and never sooner than a second after the last fetch: an import whose
  // saves come slower than the pause would otherwise fetch every tile at each.
  const qint64 sinceFetch = lastFetch_.isValid() ? lastFetch_.elapsed() : StoreChangeGate::kIntervalMs;
  timer_->start(static_cast<int>(std::max<qint64>(kPauseMs, StoreChangeGate::kIntervalMs - sinceFetch)));
}

void HomeDataRefresh::reload(const ui::VadavuvWidgetSpecV2& spec) {
  if (!widgetController_) return;
  try {
    if (auto controller = widgetController_(spec.id)) controller->fetchData();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error refreshing data for widget ") + spec.title + QStringLiteral(": ") +
                      QString::fromUtf8(e.what()));
  }
}

void HomeDataRefresh::reloadAll() {
  // A copy: a fetch may change the dashboard.
  const auto widgets = widgetsOf(dashboard_);
  lastFetch_.start();
  for (const auto& w : widgets) reload(w);
  reloads.set(reloads() + 1);
}

void HomeDataRefresh::setPageShown(bool shown) {
  if (pageShown_ == shown) return;
  pageShown_ = shown;
  if (shown && changedUnseen_) {
    changedUnseen_ = false;
    if (dashboard_()) reloadAll();
  }
}

}  // namespace vadavuv::home

#include "moc_home_data_refresh.cpp"
