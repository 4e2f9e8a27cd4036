#pragma once

#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace vadavuv::ui {
class VadavuvIcon;
}

namespace vadavuv::app {

// A page with, centred, the animated bike icon, a 16 px gap and a text ("Syncing your data..."
// while the application initialises, in the user's language).
class AppLoadingPlaceholder : public QWidget {
  Q_OBJECT

 public:
  explicit AppLoadingPlaceholder(const QString& text, QWidget* parent = nullptr);

  QString text() const;
  ui::VadavuvIcon* icon() const { return icon_; }

 private:
  void applyTheme();

  ui::VadavuvIcon* icon_;
  QLabel* label_;
  QVariantAnimation* pulse_;
};

}  // namespace vadavuv::app
