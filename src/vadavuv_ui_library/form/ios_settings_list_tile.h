/*
 * Declares the switch and the settings tile that can hold one; the tile is configured once through
 * an options struct, and its type decides which of those options are used.
 */
#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace vadavuv::ui {

enum class IosSettingsListTileType { navigation, toggle, info, action };

// A phone-style switch.
class IosSwitch : public QAbstractButton {
  Q_OBJECT

 public:
  explicit IosSwitch(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {51, 31}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// One row of a settings group: navigation (chevron), switch, information or action.
class IosSettingsListTile : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    QString title;
    QString subtitle;
    // Reparented to the tile, which then owns it.
    QWidget* leading = nullptr;
    std::function<void()> onTap;
    IosSettingsListTileType type = IosSettingsListTileType::navigation;
    // Read for the toggle type; unset means off.
    std::optional<bool> switchValue;
    std::function<void(bool)> onSwitchChanged;
    // Shown by the navigation and info types, and left out when empty.
    QString valueText;
  };

  explicit IosSettingsListTile(const Options& options, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Options options_;
  // Stays null unless the type is toggle.
  IosSwitch* switch_ = nullptr;
};

}  // namespace vadavuv::ui
