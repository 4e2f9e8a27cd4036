#pragma once

#include <QString>

#include <functional>

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::ui {

// The theme code's own console log: development builds only, never the log files.
Logger& themeLogger();

// Receives every theme log line instead of the console (tests); nullptr restores it.
void setThemeLogSink(std::function<void(LogLevel, const QString&)> sink);

}  // namespace vadavuv::ui
