#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

class QWidget;

namespace vadavuv::ui::components {

// The application window the detail windows belong to: its size decides between floating
// windows and pushed pages, and it shows a pushed page on phone widths.
class DetailViewHost {
 public:
  virtual ~DetailViewHost() = default;
  // Logical size of the area the windows are drawn in (the application window below an in-window
  // menu bar); none before it is shown.
  virtual std::optional<QSizeF> screenSize() const = 0;
  // Shows `page` full-screen with a titled back bar; takes ownership.
  virtual void pushDetailPage(const QString& title, QWidget* page) = 0;
};

}  // namespace vadavuv::ui::components
