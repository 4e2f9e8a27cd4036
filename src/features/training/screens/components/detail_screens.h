#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vadavuv::training {

// Where the training screens open a screen "in detail" (a detail window, a pushed page) and how
// they close it again, handed in by the application.
struct DetailScreens {
  // Takes ownership of `screen`; empty: the screen opens in a window of its own.
  std::function<void(QWidget* screen, const QString& title)> open;
  // Closes a screen `open` placed; false when it does not hold the screen.
  std::function<bool(QWidget* screen)> close;
};

// Hands `screen` to `screens.open` (or a window of its own).
void openInDetail(const DetailScreens& screens, QWidget* screen, const QString& title);
// Closes a screen openInDetail opened: through `screens.close`, else its pushed page over the
// window stack when it is the top one, or its own window; anything else is left open.
void closeInDetail(const DetailScreens& screens, QWidget* screen);

}  // namespace vadavuv::training
