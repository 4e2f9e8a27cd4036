/*
 * Holds one process-wide theme and tells listeners when it changes; `follow` keeps it in step with
 * a notifier by passing each reported theme through `setTheme`, which drops repeats.
 */
#include "vadavuv_ui_library/theme/vadavuv_theme_provider.h"

#include <QCoreApplication>

#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::ui {

VadavuvThemeProvider& VadavuvThemeProvider::instance() {
  static VadavuvThemeProvider* provider = new VadavuvThemeProvider(QCoreApplication::instance());
  return *provider;
}

std::optional<VadavuvTheme> VadavuvThemeProvider::of(const QWidget*) { return instance().theme_; }

void VadavuvThemeProvider::setTheme(std::optional<VadavuvTheme> theme) {
  if (theme == theme_) return;
  // Stored before the signal, so a slot that calls `of()` already reads the new theme.
  theme_ = std::move(theme);
  Q_EMIT changed();
}

void VadavuvThemeProvider::follow(VadavuvThemeNotifier* notifier) {
  disconnect(followConnection_);
  if (notifier == nullptr) return;
  setTheme(notifier->activeTheme());
  // Qt drops the connection when either object is destroyed, so the captured `notifier` pointer is
  // not used after its end.
  followConnection_ = connect(notifier, &VadavuvThemeNotifier::changed, this,
                              [this, notifier] { setTheme(notifier->activeTheme()); });
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_theme_provider.cpp"
