#pragma once

#include <QString>

class QWidget;

namespace vadavuv::ui::components {

// The Oura error notice for the code of a failed Oura request (an ApiError's errorCode): for a
// code the user must act on (connect, reconnect, grant permissions) a floating error snack bar
// "Oura Sync Error" for 4 seconds with `userText`, the user's text of the code
// (getUserFriendlyMessage of the code and "Oura"); any other code shows nothing. Gives whether a
// snack bar was shown. Call on the UI thread, with the window's context.
bool handleOuraError(const QWidget* context, const QString& errorCode, const QString& userText);

}  // namespace vadavuv::ui::components
