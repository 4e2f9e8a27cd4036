/*
 * Carries the main window's rectangle and maximised flag from one run to the next through the
 * preferences. An event filter on the window writes them as it moves, resizes or changes state;
 * restoring reads them back, turns down a text that does not parse or a place that touches no
 * screen, and fits the rest into a screen's available area. Both directions share the two keys and
 * the comma-separated form, so writer and reader must change together.
 */
#include "vadavuv_app/main_window_geometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "platform/preferences_store.h"
#include "platform/window/window_chrome.h"
#include "vadavuv_config/storage_names.h"

namespace vadavuv::app {
namespace {

QString geometryKey() { return namespacedStorageName(QStringLiteral("main_window_geometry")); }
QString maximizedKey() { return namespacedStorageName(QStringLiteral("main_window_maximized")); }

// "x,y,width,height": a text any preferences store keeps as it is.
QString geometryText(const QRect& r) {
  return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect parseGeometry(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  // With nothing stored the text is empty and splits into one part, so the result is the invalid
  // rectangle that makes the restore return false.
  if (parts.size() != 4) return {};
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return {};
  }
  // A window of no size, or one larger than any screen could be, is a damaged value.
  if (v[2] <= 0 || v[3] <= 0 || v[2] > 100000 || v[3] > 100000) return {};
  return QRect(v[0], v[1], v[2], v[3]);
}

bool onSomeScreen(const QRect& r) {
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->geometry().intersects(r)) return true;
  return false;
}

// The watched window is also the parent, so the keeper is destroyed with it.
class GeometryKeeper : public QObject {
 public:
  explicit GeometryKeeper(QWidget& window) : QObject(&window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_) {
      switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
          store();
          break;
        default:
          break;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void store() const {
    auto preferences = platform::preferencesStore();
    if (!preferences) return;
    const bool maximized = window_.isMaximized();
    // Written before the early return below, so maximising updates the flag while the last normal
    // rectangle stays stored.
    preferences->setBool(maximizedKey(), maximized);
    // A maximised or full-screen window keeps the place it goes back to.
    if (maximized || window_.isFullScreen() || window_.isMinimized()) return;
    preferences->setString(geometryKey(), geometryText(window_.geometry()));
  }

  QWidget& window_;
};

}  // namespace

bool restoreMainWindowGeometry(QWidget& window) {
  auto preferences = platform::preferencesStore();
  if (!preferences) return false;
  const QRect stored = parseGeometry(preferences->getString(geometryKey()).value_or(QString()));
  if (!stored.isValid() || !onSomeScreen(stored)) return false;
  // Kept from a larger screen, or from before the title bar was counted: back inside this one.
  QScreen* screen = QGuiApplication::screenAt(stored.center());
  // Touching a screen does not put the centre on one: -900,0,1000,700 overlaps a screen starting
  // at 0,0, yet its centre is near x = -400.
  if (!screen) screen = QGuiApplication::primaryScreen();
  window.setGeometry(screen ? platform::fittedWindowGeometry(stored, window.minimumSize(), platform::windowFrameMargins(window),
                                                             screen->availableGeometry(), false)
                            : stored);
  // Set after the geometry, so that leaving the maximised state has the restored rectangle to go
  // back to.
  if (preferences->getBool(maximizedKey()).value_or(false)) window.setWindowState(window.windowState() | Qt::WindowMaximized);
  return true;
}

void rememberMainWindowGeometry(QWidget& window) { window.installEventFilter(new GeometryKeeper(window)); }

}  // namespace vadavuv::app
