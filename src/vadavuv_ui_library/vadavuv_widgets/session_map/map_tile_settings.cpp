/*
 * Supplies the default basemap settings and turns a URL template into the address of one tile. The
 * UI package's variant differs from the defaults in its identifier alone, which userAgent wraps
 * into the header text.
 */
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_settings.h"

namespace vadavuv::ui {

MapTileSettings MapTileSettings::defaults() {
  MapTileSettings s;
  s.lightUrlTemplate = QStringLiteral("https://{s}.basemaps.cartocdn.com/light_all/{z}/{x}/{y}{r}.png");
  s.darkUrlTemplate = QStringLiteral("https://{s}.basemaps.cartocdn.com/dark_all/{z}/{x}/{y}{r}.png");
  s.subdomains = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
  s.userAgentPackageName = QStringLiteral("com.vadavuv.app");
  s.attributionText = QStringLiteral("OpenStreetMap contributors");
  s.attributionUrl = QUrl(QStringLiteral("https://www.openstreetmap.org/copyright"));
  return s;
}

MapTileSettings MapTileSettings::forUiPackage() {
  MapTileSettings s = defaults();
  s.userAgentPackageName = QStringLiteral("com.vadavuv.ui_library");
  return s;
}

QString MapTileSettings::userAgent() const { return QStringLiteral("Vadavuv (%1)").arg(userAgentPackageName); }

QString expandTileUrl(const QString& urlTemplate, int z, int x, int y, const QStringList& subdomains,
                      bool highDensity) {
  QString url = urlTemplate;
  if (url.contains(QLatin1String("{s}"))) {
    // Depends on the tile address alone, so a tile keeps the same URL, which the loader uses as
    // its cache key. With four subdomains, tile x 5, y 4 gives 9 % 4 = 1, the second one. The
    // absolute value keeps the index from going negative.
    const QString sub = subdomains.isEmpty() ? QString() : subdomains.at(std::abs(x + y) % subdomains.size());
    url.replace(QLatin1String("{s}"), sub);
  }
  url.replace(QLatin1String("{z}"), QString::number(z));
  url.replace(QLatin1String("{x}"), QString::number(x));
  url.replace(QLatin1String("{y}"), QString::number(y));
  url.replace(QLatin1String("{r}"), highDensity ? QStringLiteral("@2x") : QString());
  return url;
}

}  // namespace vadavuv::ui
