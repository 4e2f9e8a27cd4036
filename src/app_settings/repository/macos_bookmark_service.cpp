/*
 * Resolves a bookmark to a path and, when that equals the expected path, starts access and records
 * the folder in current_. Each activation first releases the folder held before, even when the new
 * one is then refused. With PathBookmarks the bookmark text is the path, so the check compares two
 * strings.
 */
#include "app_settings/repository/macos_bookmark_service.h"

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::settings {

std::optional<QString> PathBookmarks::resolve(const QString& bookmark) {
  if (bookmark.isEmpty()) return std::nullopt;
  return bookmark;
}

// The shared service is built once, at the first call, even when several threads make that call
// together.
MacOSBookmarkService& MacOSBookmarkService::instance() {
  static MacOSBookmarkService service(std::make_shared<PathBookmarks>());
  return service;
}

MacOSBookmarkService::MacOSBookmarkService(std::shared_ptr<SecurityScopedBookmarks> bookmarks)
    : bookmarks_(std::move(bookmarks)) {}

bool MacOSBookmarkService::activateBookmark(const QString& bookmark, const QString& expectedPath) {
  try {
    stopAccessingCurrentResource();
    const auto resolved = bookmarks_->resolve(bookmark);
    // The match is by exact text: "/a/b" against an expected "/a/b/" is refused.
    if (resolved && *resolved == expectedPath) {
      if (!bookmarks_->startAccessing(*resolved)) return false;
      current_ = resolved;
      return true;
    }
    getLogger().error(QStringLiteral("Resolved bookmark path (") + resolved.value_or(QString()) +
                      QStringLiteral(") does not match expected path (") + expectedPath + QStringLiteral(")"));
    return false;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error activating security-scoped bookmark"), QString::fromUtf8(e.what()));
    return false;
  }
}

void MacOSBookmarkService::stopAccessingCurrentResource() {
  if (!current_) return;
  try {
    bookmarks_->stopAccessing(*current_);
    getLogger().info(QStringLiteral("Stopped accessing security-scoped resource: ") + *current_);
    // Cleared last, because the lines above still read the path; when stopAccessing throws,
    // current_ stays set.
    current_.reset();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error stopping access to security-scoped resource"), QString::fromUtf8(e.what()));
  }
}

}  // namespace vadavuv::settings
