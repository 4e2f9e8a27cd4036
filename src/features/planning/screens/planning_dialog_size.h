#pragma once

#include <QSize>

class QWidget;

namespace vadavuv::planning {

// A planning dialog's size over the window of `anchor`: as wanted in a desktop window; in a
// phone window (under 850 px) no wider or taller than the window less 16 px on each side.
QSize planningDialogSize(const QWidget* anchor, QSize wanted);
// The widest a content-sized planning dialog may grow over that window (no bound on a desktop).
int planningDialogMaxWidth(const QWidget* anchor);

}  // namespace vadavuv::planning
