#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace vadavuv::ui {

// The raster basemap of every tiled map: two URL templates that differ only in the style
// segment, the subdomains for {s}, the attribution and the identifier sent with each request.
// Placeholders: {s} subdomain, {z} {x} {y} tile address, {r} the high-density suffix.
struct MapTileSettings {
  QString lightUrlTemplate;
  QString darkUrlTemplate;
  QStringList subdomains;
  bool highDensity = false;
  QString userAgentPackageName;
  QString attributionText;
  QUrl attributionUrl;

  // The public basemap this build uses unless the application overrides it.
  static MapTileSettings defaults();
  // The defaults with the identifier of the UI package's own session map.
  static MapTileSettings forUiPackage();
  QString userAgent() const;
};

// A template with its placeholders filled; the subdomain rotates with the tile address.
QString expandTileUrl(const QString& urlTemplate, int z, int x, int y, const QStringList& subdomains,
                      bool highDensity);

}  // namespace vadavuv::ui
