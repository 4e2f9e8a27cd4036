#pragma once

#include "features/home/dashboard_widget/dashboard_widget_services.h"

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QFontMetrics;
class QLabel;
class QVBoxLayout;

namespace vadavuv::ui::components {
class AbstractVadavuvWidgetController;
class WidgetControllerRegistry;
class Subscription;
class VadavuvPlatformCard;
}

namespace vadavuv::home {

class VadavuvWidgetContent;

// The document a tile shows; tells its listeners only when the document really changed.
class WidgetTileNotifier : public QObject {
  Q_OBJECT

 public:
  explicit WidgetTileNotifier(ui::VadavuvWidgetSpecV2 spec, QObject* parent = nullptr);
  const ui::VadavuvWidgetSpecV2& widgetSpec() const { return spec_; }
  void updateWidget(const ui::VadavuvWidgetSpecV2& spec);

 Q_SIGNALS:
  void changed();

 private:
  ui::VadavuvWidgetSpecV2 spec_;
};

// A tile's title within `room` pixels: whole on one line, else broken between words over up to
// three lines, cut with an ellipsis only on the third.
QString tileTitleLines(const QFontMetrics& metrics, const QString& title, int room);

// How the tile frames its content at a height (unbounded heights lay out as 200).
struct TileFrameMetrics {
  enum class Separator { divider, gap };
  double height = 200;
  bool bounded = true;
  bool graphView = false;
  bool compact = false;
  bool tiny = false;
  int padding = 8;
  int margin = 4;
  int titleFontSize = 18;
  Separator separator = Separator::divider;
  int separatorHeight = 16;

  bool operator==(const TileFrameMetrics&) const = default;
};
TileFrameMetrics tileFrameMetrics(ui::WidgetView view, std::optional<double> offeredHeight);

// The tile of one dashboard widget: finds or creates the widget's controller under its tag (the
// document's id unless given) in `controllers`, frames the content in a card with the title the controller holds
// and, on tiles too low for a title row, floats the title over the content while hovered.
// Views without a controller are shown bare. Controllers are never deleted here.
class VadavuvWidgetWidget : public QWidget {
  Q_OBJECT

 public:
  VadavuvWidgetWidget(DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers,
                      ui::VadavuvWidgetSpecV2 widgetSpec, bool isFullScreen = false,
                      std::optional<QString> controllerTag = std::nullopt, QWidget* parent = nullptr);
  ~VadavuvWidgetWidget() override;

  // The parent shows another document; an equal one changes nothing.
  void setWidgetSpec(const ui::VadavuvWidgetSpecV2& spec);
  const ui::VadavuvWidgetSpecV2& widgetSpec() const;

  std::shared_ptr<ui::components::AbstractVadavuvWidgetController> controller() const { return controller_; }
  QString controllerTag() const;
  QString shownTitle() const;
  bool isHovered() const { return hovered_; }
  VadavuvWidgetContent* content() const { return content_; }
  int separatorHeight() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class OverlayHeader;
  void rebuild();
  void applyMetrics();
  void applyTitle();
  void setHovered(bool hovered);
  ui::VadavuvWidgetSpecV2 titleSource() const;

  DashboardWidgetServices services_;
  ui::components::WidgetControllerRegistry& controllers_;
  bool isFullScreen_;
  std::optional<QString> controllerTag_;
  bool hovered_ = false;
  WidgetTileNotifier* tileNotifier_;
  std::shared_ptr<ui::components::AbstractVadavuvWidgetController> controller_;
  std::unique_ptr<ui::components::Subscription> specSubscription_;
  TileFrameMetrics metrics_;
  QVBoxLayout* outer_;
  QWidget* body_ = nullptr;
  ui::components::VadavuvPlatformCard* card_ = nullptr;
  QLabel* title_ = nullptr;
  QWidget* separator_ = nullptr;
  OverlayHeader* overlay_ = nullptr;
  VadavuvWidgetContent* content_ = nullptr;
};

}  // namespace vadavuv::home
