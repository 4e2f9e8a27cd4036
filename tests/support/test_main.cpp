#include <gtest/gtest.h>

#include <QApplication>

#include <ctime>

int main(int argc, char** argv) {
  qputenv("VADAVUV_TEST", "1");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Tests run in a zone with daylight saving so that zone mistakes show.
  if (qEnvironmentVariableIsEmpty("TZ")) {
    qputenv("TZ", "Europe/Helsinki");
    tzset();
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
