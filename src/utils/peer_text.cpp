/*
 * Shortens text from outside for display and logs. The document view builds a one-level summary,
 * handing each member to a helper that gives sizes for nested values, then passes the result
 * through the same text cut used for messages.
 */
#include "utils/peer_text.h"

namespace vadavuv {

QString boundedPeerText(const QString& text, qsizetype maxChars) {
  if (text.size() <= maxChars) return text;
  // Not inside a surrogate pair.
  qsizetype cut = maxChars;
  // With a limit of 5 and an emoji at positions 4 and 5, the cut falls back to 4, so no lone half
  // is left.
  if (cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
  return text.left(cut) + QStringLiteral("…");
}

namespace {

QString plainExcerpt(const Json& value) {
  if (value.is_object()) return QStringLiteral("{…%1}").arg(value.size());
  if (value.is_array()) return QStringLiteral("[…%1]").arg(value.size());
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > 64) return QStringLiteral("\"%1…\"").arg(QString::fromUtf8(text.data(), 64));
  }
  return QString::fromStdString(value.dump());
}

}  // namespace

QString jsonExcerpt(const Json& value, qsizetype maxChars) {
  QString out;
  if (value.is_object()) {
    out = QStringLiteral("{");
    bool first = true;
    // Stopping once the limit is reached keeps a huge object from being walked whole; the last
    // member's overshoot is trimmed at the end.
    for (auto it = value.begin(); it != value.end() && out.size() < maxChars; ++it) {
      if (!first) out += QStringLiteral(", ");
      first = false;
      out += QString::fromStdString(Json(it.key()).dump()) + QLatin1Char(':') + plainExcerpt(it.value());
    }
    out += QLatin1Char('}');
  } else if (value.is_array()) {
    out = QStringLiteral("[");
    for (std::size_t i = 0; i < value.size() && out.size() < maxChars; ++i) {
      if (i > 0) out += QStringLiteral(", ");
      out += plainExcerpt(value[i]);
    }
    out += QLatin1Char(']');
  } else {
    out = plainExcerpt(value);
  }
  return boundedPeerText(out, maxChars);
}

}  // namespace vadavuv
