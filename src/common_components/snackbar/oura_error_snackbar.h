#pragma once

class QWidget;

namespace vadavuv::http {
class ApiError;
}

namespace vadavuv::ui::components {

// The Oura error notice: for a code the user must act on (connect, reconnect, grant
// permissions) a floating error snack bar "Oura Sync Error" for 4 seconds with the user's text of
// the code; any other code shows nothing. Gives whether a snack bar was shown. Call on the UI
// thread, with the window's context.
bool handleOuraError(const QWidget* context, const http::ApiError& error);

}  // namespace vadavuv::ui::components
