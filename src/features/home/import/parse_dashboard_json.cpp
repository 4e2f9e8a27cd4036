#include "features/home/import/parse_dashboard_json.h"

namespace vadavuv::home {
namespace {

// Line and column of a byte offset, for a message a user can act on.
QString positionText(const std::string& text, std::size_t offset) {
  int line = 1;
  int column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

}  // namespace

DashboardImport parseDashboardJson(const QString& input) {
  QString text = input;
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  text = text.trimmed();
  if (text.isEmpty()) throw DashboardImportError("Please enter JSON data");
  const std::string bytes = text.toStdString();
  if (static_cast<qint64>(bytes.size()) > kMaxDashboardImportBytes)
    throw DashboardImportError("The text is too large to import (over 10 MB)");

  Json decoded;
  try {
    decoded = Json::parse(bytes, [](int, Json::parse_event_t event, Json& parsed) {
      if (event == Json::parse_event_t::value && parsed.is_string())
        parsed = QString::fromStdString(parsed.get<std::string>()).trimmed().toStdString();
      return true;
    });
  } catch (const Json::parse_error& e) {
    const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    throw DashboardImportError(
        ("The text is not valid JSON (" + positionText(bytes, offset) + ")").toStdString());
  }
  if (!decoded.is_object()) throw DashboardImportError("Invalid dashboard format");

  DashboardImport out;
  for (const auto& [name, value] : decoded.items()) {
    if (!value.is_array()) continue;
    std::vector<ui::VadavuvWidgetSpecV2> widgets;
    for (const Json& element : value) {
      if (!element.is_object()) throw DashboardImportError("Invalid widget payload");
      const auto version = element.find("version");
      if (version == element.end() || !version->is_number() || *version != 2)
        throw DashboardImportError(ui::unsupportedWidgetSchemaVersionMessage().toStdString());
      try {
        widgets.push_back(ui::VadavuvWidgetSpecV2::fromMap(element));
      } catch (const std::exception& e) {
        throw DashboardImportError(std::string("A widget of \"") + name + "\" cannot be read: " + e.what());
      }
    }
    out.emplace_back(QString::fromStdString(name), std::move(widgets));
  }
  return out;
}

}  // namespace vadavuv::home
