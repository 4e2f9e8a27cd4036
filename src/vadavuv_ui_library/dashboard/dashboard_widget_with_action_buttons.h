#pragma once

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace vadavuv::ui {

struct VadavuvWidgetSpecV2;
class VadavuvIconButton;

// One entry of a tile's actions menu.
struct DashboardActionButtonMenuItem {
  QString id;
  QString label;
  LucideIcon icon = LucideIcon::none;
  std::function<void()> onTap;
  bool isDestructive = false;
  std::optional<QColor> textColor{};
  std::optional<QColor> iconColor{};
  // Preferred over onTap when set: gets the actions button's rectangle on the window.
  std::function<void(const QRect&)> onTapWithPosition{};

  void invokeTap(const QRect& anchor) const;
  QString toString() const;
};
using DashboardMenuItems = std::vector<DashboardActionButtonMenuItem>;

class DashboardMenuHelper {
 public:
  using SpecAction = std::function<void(const VadavuvWidgetSpecV2&)>;
  // Refresh, edit, full screen (charts, samples, tables, maps, calendars), export, copy and
  // copy with changes (not on phones), remove.
  static DashboardMenuItems buildCommonItems(bool isMobile, SpecAction onCopy, SpecAction onCopyWithChanges,
                                             SpecAction onEdit, SpecAction onExport, SpecAction onRefresh,
                                             std::function<void(const QString&)> onRemove, SpecAction onFullScreen,
                                             const VadavuvWidgetSpecV2& widget);
};

// The frame of a dashboard tile: the content with rounded corners and, while the pointer is
// over the tile, after a long press or always in edit mode, a "Widget actions" button at the
// top right that opens the tile's menu. An extra overlay (the lane arrows) may lie under it.
class DashboardWidgetWithActionButtons : public QWidget {
  Q_OBJECT

 public:
  // The width the actions button and its margin take at the tile's top right: content that puts
  // a control up there (a widget without a title row) keeps it free, as edit mode shows it always.
  static constexpr int kActionsRoom = 52;
  struct Options {
    std::function<QWidget*(QWidget* parent)> contentBuilder;
    // (isEditing, isMobile, laneIndex, sectionIndex).
    std::function<DashboardMenuItems(bool, bool, qint64, qint64)> menuItemsBuilder;
    // Shows the entries at the anchor (the button's rectangle in global coordinates).
    std::function<void(QWidget* context, const DashboardMenuItems&, const QRect& anchor)> showMenu;
    // (parent, hovered, longPressed): an extra overlay, rebuilt when either flag changes.
    std::function<QWidget*(QWidget* parent, bool hovered, bool longPressed)> overlayBuilder;
    bool isMobile = false;
    bool isEditing = false;
  };

  explicit DashboardWidgetWithActionButtons(Options options, QWidget* parent = nullptr);

  bool isHovered() const { return hovered_; }
  bool actionsButtonShown() const;
  QWidget* content() const { return content_; }
  // Builds the entries and shows them (nothing opens when there are none).
  void showActionsMenu();
  void setEditing(bool editing);
  // The content's height for a width, where its text wraps (a note): -1 otherwise.
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setFlags(bool hovered, bool longPressed);
  void refreshOverlay();

  Options options_;
  QWidget* content_ = nullptr;
  QWidget* extraOverlay_ = nullptr;
  VadavuvIconButton* button_ = nullptr;
  QTimer* longPressTimer_ = nullptr;
  bool hovered_ = false;
  bool longPressed_ = false;
};

}  // namespace vadavuv::ui
