#include <QApplication>
#include <QMainWindow>

#include "vadavuv_logger/log_manager.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vadavuv::LogManager::initialize(false);
  QMainWindow window;
  window.setWindowTitle("Vadavuv");
  window.setMinimumSize(860, 800);
  window.show();
  return app.exec();
}
