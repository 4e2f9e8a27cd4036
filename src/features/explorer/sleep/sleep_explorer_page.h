#pragma once

#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "features/explorer/sleep/sleep_explorer_state.h"

#include <QWidget>

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;
class QLabel;
class QStackedLayout;
class QVariantAnimation;
class QImage;

namespace vadavuv::db {
class VadavuvDatabase;
}
namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::ui {
class VadavuvButtonDestructive;
class VadavuvIconButton;
}  // namespace vadavuv::ui
namespace vadavuv::ui::components {
class VadavuvExplorerTab;
}
namespace vadavuv::sleep {
class SleepMultiSessionGraph;
class SleepMultiSessionGraphProvider;
}  // namespace vadavuv::sleep

namespace vadavuv::explorer {


// A workbench tab's date: "2024-03-05".
QString sleepTabLabel(const SleepWorkbenchData& night);

// The frosted glass behind a control: the picture blurred (a Gaussian of the given deviation,
// three box passes) and darkened by black at 30 % opacity.
QImage frostedBackdropImage(const QImage& behind, double sigma = 5.0);

// The sleep explorer's workbench: a tab per night, "Clear Workbench", and the comparison graph of
// the nights fed by its provider.
class SleepExplorerWorkbenchWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SleepExplorerWorkbenchWidget(SleepExplorerState* state, QWidget* parent = nullptr);
  ~SleepExplorerWorkbenchWidget() override;

  sleep::SleepMultiSessionGraph* graph() const { return graph_; }
  std::vector<ui::components::VadavuvExplorerTab*> tabs() const { return tabs_; }
  void setGraphMaximized(bool on);
  // The phone form: the workbench is as tall as its content (the page scrolls, not the
  // workbench), its graph at half the window's height; an empty one keeps to its hint.
  void setPhoneForm(bool phone);
  bool isPhoneForm() const { return phone_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void rebuildTabs();
  ui::components::VadavuvExplorerTab* makeTab(const SleepWorkbenchData& night);
  void applyRegionHeight();
  // The new content of the graph region fades in while sliding up from 5 % of its height below.
  void animateIn(QWidget* child);
  // Where the entering child stands at the entrance's current value.
  void placeEntering();

  QPointer<SleepExplorerState> state_;
  bool phone_ = false;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  sleep::SleepMultiSessionGraphProvider* provider_ = nullptr;
  sleep::SleepMultiSessionGraph* graph_ = nullptr;
  ui::VadavuvButtonDestructive* clear_ = nullptr;
  QWidget* tabsRow_ = nullptr;
  std::vector<ui::components::VadavuvExplorerTab*> tabs_;
  QStringList builtTabs_;
  QWidget* region_ = nullptr;
  QStackedLayout* regionStack_ = nullptr;
  QWidget* emptyState_ = nullptr;
  QWidget* graphArea_ = nullptr;
  ui::VadavuvIconButton* toggle_ = nullptr;
  QWidget* backdrop_ = nullptr;
  QVariantAnimation* entrance_ = nullptr;
  QPointer<QWidget> entering_;
  bool maximized_ = false;
};

// The sleep explorer page: the nights by month on the left (above, on phone-sized windows) and
// the workbench. It owns the explorer's state and loads the nights when it opens.
class SleepExplorerPageWithDrawer : public QWidget {
  Q_OBJECT

 public:
  SleepExplorerPageWithDrawer(SleepExplorerServices services, OpenSleepDetails openDetails, QWidget* parent = nullptr);
  ~SleepExplorerPageWithDrawer() override;

  SleepExplorerState* state() const { return state_; }
  SleepExplorerWorkbenchWidget* workbench() const { return workbench_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void applyLayout();

  SleepExplorerState* state_ = nullptr;
  SleepExplorerSideList* sideList_ = nullptr;
  SleepExplorerWorkbenchWidget* workbench_ = nullptr;
  QBoxLayout* layout_ = nullptr;
  QScrollArea* pageScroll_ = nullptr;
  bool stacked_ = false;
};

// The explorer's reads run on a thread of their own; the application waits for them before it
// ends, as it does for the shared pool.
void waitForSleepExplorerReads();

// The loads on the given stores (none without a database), run off the UI thread.
SleepExplorerServices sleepExplorerServicesFor(std::shared_ptr<db::VadavuvDatabase> database,
                                               std::shared_ptr<duck::DuckDBService> analytical);

}  // namespace vadavuv::explorer
