#pragma once

#include <QString>

class QWidget;

// The application's own snack-bar operations: the kit's toasts without an action button, for the
// flows that never offer one (integration connect/disconnect, onboarding, opening a data point).
namespace vadavuv::ui::components {

enum class SnackbarType { error, success, info };

bool showVadavuvSnackbar(const QWidget* context, const QString& title, const QString& message, SnackbarType type);
bool showVadavuvErrorSnackbar(const QWidget* context, const QString& title, const QString& message);
bool showVadavuvSuccessSnackbar(const QWidget* context, const QString& title, const QString& message);
bool showVadavuvInfoSnackbar(const QWidget* context, const QString& title, const QString& message);

}  // namespace vadavuv::ui::components
