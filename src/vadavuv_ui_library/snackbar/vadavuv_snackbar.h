#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "vadavuv_ui_library/utils/rounded_surface.h"

class QLabel;
class QTimer;

namespace vadavuv::ui {

enum class SnackbarType { error, success, info };

// Border colour of a notice: error colour, success green, or the primary colour.
QColor snackbarBorderColor(SnackbarType type);

// A bar along the bottom of a window (the phone's tab bar) that notices stand above, so it stays
// pressable while they show.
void keepNoticesAbove(QWidget* bar);
// A panel laid over its window's pages (a sheet) that notices show on while it is open: under
// it they would be hidden.
void showNoticesOnOverlay(QWidget* overlay);
// The height such bars take at the bottom of `host` while they are shown; 0 without any.
int noticeBottomBarInset(const QWidget* host);

// One notice: title, message, an optional action widget, a 1-px border in the type's colour.
class VadavuvToast : public QWidget {
  Q_OBJECT

 public:
  VadavuvToast(const QString& title, const QString& message, SnackbarType type,
               QWidget* action = nullptr, QWidget* parent = nullptr);

  QColor borderColor() const { return snackbarBorderColor(type_); }
  // A new message in place (a run's progress); the toaster fits the toast to it.
  void setMessage(const QString& message);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString message_;
  SnackbarType type_;
  QWidget* action_;
  QLabel* messageLabel_ = nullptr;
  RoundedSurface surface_;
};

// The toaster host of a window: shows one toast at a time, bottom right; a new toast
// replaces the one on screen and restarts the timer.
class VadavuvToaster : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultDurationMs = 5000;

  // Creates the toaster of `host` (once; later calls give the same one).
  static VadavuvToaster* install(QWidget* host);
  // The nearest toaster above `context` (its window or an ancestor), or null. Without a context:
  // the active window's toaster, else that of the first visible window holding one. While a
  // modal dialog or a sheet stands over that toaster's window: the dialog's or sheet's own.
  static VadavuvToaster* of(const QWidget* context);

  void show(const QString& title, const QString& message, SnackbarType type,
            QWidget* action = nullptr);
  // A toast that stays until another replaces it or endLasting() lets it go as others do.
  VadavuvToast* showLasting(const QString& title, const QString& message, SnackbarType type);
  // The lasting toast's new message, fitted in place; false when it is no longer on screen.
  bool updateLasting(const VadavuvToast* toast, const QString& message);
  // The lasting toast, if still on screen, goes after the usual time.
  void endLasting(const VadavuvToast* toast);
  void hideToast();

  void setDurationMs(int ms) { durationMs_ = ms; }
  int durationMs() const { return durationMs_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit VadavuvToaster(QWidget* host);
  static VadavuvToaster* behind(const QWidget* context);
  static VadavuvToaster* inFront(VadavuvToaster* found);
  void place();

  QWidget* host_;
  QPointer<VadavuvToast> current_;
  // The last toast's text fonts, kept past it: a font nothing holds may lose its engine and its
  // drawn glyphs from the font cache, and the next toast (the end of a long import) would make
  // them again in the frame that shows it.
  std::vector<QFont> keptFonts_;
  QTimer* timer_;
  int durationMs_ = kDefaultDurationMs;
};

// The snack-bar operations. They hand the toast to the toaster above `context` and give
// false (logging why) when there is none. Only the general one takes an action widget,
// which the toast then owns.
bool showVadavuvSnackbar(const QWidget* context, const QString& title, const QString& message,
                         SnackbarType type, QWidget* action = nullptr);
bool showVadavuvErrorSnackbar(const QWidget* context, const QString& title, const QString& message);
bool showVadavuvSuccessSnackbar(const QWidget* context, const QString& title,
                                const QString& message);
bool showVadavuvInfoSnackbar(const QWidget* context, const QString& title, const QString& message);

}  // namespace vadavuv::ui
