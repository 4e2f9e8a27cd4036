#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace vadavuv::ui {

// Where a dialog of `wanted` size goes inside `available` (the screen less its panels): no larger
// than the room less a margin on each side, centred over `anchor` where that fits, and always
// wholly inside, so its buttons stay on screen on a small screen.
QRect fittedDialogGeometry(const QSize& wanted, const QSize& minimum, const QRect& available, const QRect& anchor);

// The toolkit's file pickers, sized and placed by fittedDialogGeometry on the parent's screen.
// An empty result (an empty list) means cancelled.
QStringList pickOpenFileNames(QWidget* parent, const QString& caption, const QString& filter);
QString pickOpenFileName(QWidget* parent, const QString& caption, const QString& filter);
QString pickSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath, const QString& filter);

}  // namespace vadavuv::ui
