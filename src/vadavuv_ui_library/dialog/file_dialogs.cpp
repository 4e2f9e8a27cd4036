/*
 * Runs Qt's file dialogs modally, sized and placed to fit the screen. The three pickers differ in
 * their file and accept modes and all go through runFitted, which blocks until the dialog closes
 * and returns the chosen paths, or an empty list on cancel.
 */
#include "vadavuv_ui_library/dialog/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vadavuv::ui {

namespace {

constexpr int kScreenMargin = 8;

QStringList runFitted(QFileDialog& dialog, QWidget* parent) {
  const QWidget* anchor = parent ? parent->window() : nullptr;
  const QScreen* screen = anchor && anchor->screen() ? anchor->screen() : QApplication::primaryScreen();
  if (screen) {
    // Applies the style first, since it can change fonts and margins and with them the size hints
    // read next.
    dialog.ensurePolished();
    const QRect place = fittedDialogGeometry(dialog.sizeHint().expandedTo(dialog.size()), dialog.minimumSizeHint(),
                                             screen->availableGeometry(), anchor ? anchor->frameGeometry() : QRect());
    // A widget cannot be made smaller than its minimum size, so that is lowered to the fitted size
    // before the geometry is set.
    dialog.setMinimumSize(dialog.minimumSize().boundedTo(place.size()));
    dialog.setGeometry(place);
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace

QRect fittedDialogGeometry(const QSize& wanted, const QSize& minimum, const QRect& available, const QRect& anchor) {
  const QRect room = available.adjusted(kScreenMargin, kScreenMargin, -kScreenMargin, -kScreenMargin);
  // The room caps the size even below the dialog's own minimum: a cut layout beats lost buttons.
  QSize size = wanted.expandedTo(minimum).boundedTo(room.size());
  size = size.expandedTo(QSize(1, 1));
  QPoint topLeft = anchor.isValid() ? anchor.center() - QPoint(size.width() / 2, size.height() / 2)
                                    : room.center() - QPoint(size.width() / 2, size.height() / 2);
  // QRect::right() is the last pixel inside, hence the + 1. On an 800-pixel-wide screen starting
  // at 0 the room spans 8 to 791, so a 500-wide dialog may start at 292 at most and then ends
  // exactly at 791.
  topLeft.setX(std::clamp(topLeft.x(), room.left(), room.right() - size.width() + 1));
  topLeft.setY(std::clamp(topLeft.y(), room.top(), room.bottom() - size.height() + 1));
  return {topLeft, size};
}

QStringList pickOpenFileNames(QWidget* parent, const QString& caption, const QString& filter) {
  QFileDialog dialog(parent, caption, QString(), filter);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return runFitted(dialog, parent);
}

QString pickOpenFileName(QWidget* parent, const QString& caption, const QString& filter) {
  QFileDialog dialog(parent, caption, QString(), filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // On cancel the list is empty and value(0) gives an empty string instead of failing.
  return runFitted(dialog, parent).value(0);
}

QString pickSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath, const QString& filter) {
  QFileDialog dialog(parent, caption, suggestedPath, filter);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  return runFitted(dialog, parent).value(0);
}

}  // namespace vadavuv::ui
