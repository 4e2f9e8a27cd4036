/*
 * Forwards the application's toasts to the UI kit: the error, success and info helpers fix the
 * type and go through showVadavuvSnackbar, which translates it and hands back the kit's result
 * unchanged.
 */
#include "common_components/snackbar/app_snackbar.h"

#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::ui::components {

namespace {

// Two enums share the name SnackbarType here; the ui:: prefix marks the kit's. Info, and a value
// outside the enum, leave the switch and become the kit's info type.
ui::SnackbarType kitType(SnackbarType type) {
  switch (type) {
    case SnackbarType::error:
      return ui::SnackbarType::error;
    case SnackbarType::success:
      return ui::SnackbarType::success;
    case SnackbarType::info:
      break;
  }
  return ui::SnackbarType::info;
}

}  // namespace

bool showVadavuvSnackbar(const QWidget* context, const QString& title, const QString& message, SnackbarType type) {
  return ui::showVadavuvSnackbar(context, title, message, kitType(type));
}

bool showVadavuvErrorSnackbar(const QWidget* context, const QString& title, const QString& message) {
  return showVadavuvSnackbar(context, title, message, SnackbarType::error);
}

bool showVadavuvSuccessSnackbar(const QWidget* context, const QString& title, const QString& message) {
  return showVadavuvSnackbar(context, title, message, SnackbarType::success);
}

bool showVadavuvInfoSnackbar(const QWidget* context, const QString& title, const QString& message) {
  return showVadavuvSnackbar(context, title, message, SnackbarType::info);
}

}  // namespace vadavuv::ui::components
