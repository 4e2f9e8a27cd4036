#pragma once

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace vadavuv::ui {

// Shared plumbing of the kit's buttons: a press action, hover fade (200 ms), theme and
// window-width tracking. Subclasses paint and size themselves from `isCompact()`.
class ButtonBase : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ButtonBase(QWidget* parent = nullptr);

  // Run on press (after `clicked`); none is allowed.
  void setOnPressed(std::function<void()> action);
  bool hasPressAction() const { return static_cast<bool>(onPressed_); }

  // Caption text (most buttons take a plain text label).
  void setLabel(const QString& label);
  QString label() const { return text(); }

  bool isCompact() const;
  // Re-reads theme and window width (called automatically on changes).
  void refresh();

 protected:
  // Called on every refresh: set enabled state, tooltip, cursor, size.
  virtual void updateState() {}
  qreal hoverLevel() const { return hoverLevel_; }

  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void animateHover(qreal to);

  std::function<void()> onPressed_;
  QVariantAnimation* hoverAnimation_ = nullptr;
  qreal hoverLevel_ = 0;
};

}  // namespace vadavuv::ui
