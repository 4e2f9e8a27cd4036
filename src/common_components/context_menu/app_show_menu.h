#pragma once

#include <QPoint>

class QMenu;
class QWidget;

namespace vadavuv::ui::components {

// The application's own placement of a component-kit menu: the kit's placement with only a
// minimum width and an offset; returns when the menu has closed.
void showAppMenu(QWidget* context, QMenu* menu, const QPoint& position, int minWidth = 128,
                 const QPoint& offset = {});

}  // namespace vadavuv::ui::components
