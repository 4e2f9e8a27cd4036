#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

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
  const int result = RUN_ALL_TESTS();
  // Pooled threads end while the application still lives: a thread's network manager stops its
  // helper thread as the thread ends, which crashed inside the application's destructor. A test
  // may leave work that ends only once that destruction has begun, so the wait is bounded.
  QThreadPool::globalInstance()->waitForDone(5000);
  return result;
}
