#pragma once

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_route.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLabel;

namespace vadavuv::ui {

class VadavuvDropdownButton;

// The UI package's map tile style.
enum class TileStyle { dark, light };
QString toString(TileStyle style);

using RouteGroups = std::map<QString, std::vector<SessionRoute>>;

// What a card's content builder is told besides the route.
struct OverlayExtras {
  int similarCount = 0;
  std::optional<bool> isSecondaryHover;  // hover card only
  const RouteGroups* routeGroups = nullptr;  // hover card only, when the caller has groups
};
using RouteContentBuilder = std::function<QWidget*(const SessionRoute&, const OverlayExtras&)>;

// A square button with an icon in the translucent map box; never faded.
class MapZoomButton : public QWidget {
  Q_OBJECT

 public:
  MapZoomButton(LucideIcon icon, std::function<void()> onPressed, QWidget* parent = nullptr);
  void click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  LucideIcon icon_;
  std::function<void()> onPressed_;
};

// Minus and plus in one translucent box; each passes `zoomStep`.
class MapZoomControls : public QWidget {
  Q_OBJECT

 public:
  MapZoomControls(std::function<void(double)> onZoomIn, std::function<void(double)> onZoomOut, double zoomStep = 1.0,
                  QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  MapZoomButton* in_;
  MapZoomButton* out_;
};

// The kit's dropdown alone, 100 px wide, placeholder "Style": "Dark", "Light".
class TileStyleSelector : public QWidget {
  Q_OBJECT

 public:
  TileStyleSelector(TileStyle selectedStyle, std::function<void(TileStyle)> onChanged, QWidget* parent = nullptr);
  VadavuvDropdownButton* dropdown() const { return dropdown_; }
  void setSelectedStyle(TileStyle style);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  VadavuvDropdownButton* dropdown_;
};

// A card over the map holding a caller's content.
class MapInfoCard : public QWidget {
  Q_OBJECT

 public:
  MapInfoCard(QWidget* content, QWidget* parent = nullptr);
  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* content_;
};

// Where the hover card sits: 16 px from the left, 180 px from the top while a route is selected
// or similar routes are shown, else 52 px.
QPoint hoverInfoOverlayPosition(bool isSecondaryHover, int similarCount);
// Where the selected-session card sits: 16 px from the left, 80 px from the top with similar
// routes, else 32 px.
QPoint sessionInfoOverlayPosition(int similarCount);

// "n similar routes highlighted" with a close button; nothing for an empty list.
class SimilarSessionsHighlightBanner : public QWidget {
  Q_OBJECT

 public:
  SimilarSessionsHighlightBanner(int similarCount, std::function<void()> onClear, QWidget* parent = nullptr);
  QString text() const;
  void clear();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRectF closeRect() const;
  int count_;
  std::function<void()> onClear_;
};

// The crossed-out pin over a message, centred in a translucent box.
class NoPositionDataOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit NoPositionDataOverlay(QString message, LucideIcon icon = LucideIcon::mapPinOff, QWidget* parent = nullptr);
  const QString& message() const { return message_; }
  QSize sizeHint() const override { return QSize(240, 110); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString message_;
  LucideIcon icon_;
};

}  // namespace vadavuv::ui
