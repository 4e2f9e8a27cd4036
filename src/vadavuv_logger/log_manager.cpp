#include "vadavuv_logger/log_manager.h"

#include <cstdio>

namespace vadavuv {
namespace {

class ConsoleLogger : public Logger {
 public:
  void log(LogLevel level, const QString& message, const QString& error, const QString&) override {
#ifdef NDEBUG
    (void)level; (void)message; (void)error;
#else
    if (level < LogLevel::debug) return;
    std::fprintf(stderr, "%s%s%s\n", qPrintable(message), error.isEmpty() ? "" : " Error: ",
                 qPrintable(error));
#endif
  }
};

Logger* g_logger = nullptr;
bool g_initialized = false;

}  // namespace

Logger& LogManager::logger() {
  if (g_initialized && g_logger) return *g_logger;
  static thread_local ConsoleLogger console;
  return console;
}

void LogManager::initialize(bool /*isSecondaryWindow*/) {
  static ConsoleLogger console;
  g_logger = &console;
  g_initialized = true;
}

bool LogManager::isInitialized() { return g_initialized; }

}  // namespace vadavuv
