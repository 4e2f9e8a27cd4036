#pragma once

#include <QPointer>

class QWidget;

namespace vadavuv::navigation {

class PageNavigator;

// Where a flow that no widget started puts its dialogs, sheets, toasts and pages: over the window
// it belongs to. Handed to the wiring and screens that need one; a flow started from a widget
// uses that widget's window instead.
class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // What dialogs, sheets and toasts are placed over; null while there is no window.
  virtual QWidget* dialogParent() const = 0;
  // Where pages are pushed; null while there is none.
  virtual PageNavigator* pageNavigator() const = 0;
};

// The host over one window's page navigator, which the shell attaches once it has built it.
class PageNavigatorDialogHost : public DialogHost {
 public:
  explicit PageNavigatorDialogHost(PageNavigator* navigator = nullptr);
  ~PageNavigatorDialogHost() override;
  void attach(PageNavigator* navigator);
  QWidget* dialogParent() const override;
  PageNavigator* pageNavigator() const override;

 private:
  // Held as a QObject: the navigator's header is not needed here.
  QPointer<QObject> navigator_;
};

}  // namespace vadavuv::navigation
