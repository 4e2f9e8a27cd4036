#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace vadavuv::settings {

// The platform side of security-scoped folder access. Where the platform has no such
// mechanism the bookmark text is the folder path itself and access needs no grant.
class SecurityScopedBookmarks {
 public:
  virtual ~SecurityScopedBookmarks() = default;
  // The folder the bookmark points to; nothing when it cannot be resolved.
  virtual std::optional<QString> resolve(const QString& bookmark) = 0;
  virtual bool startAccessing(const QString& path) = 0;
  virtual void stopAccessing(const QString& path) = 0;
};

class PathBookmarks : public SecurityScopedBookmarks {
 public:
  std::optional<QString> resolve(const QString& bookmark) override;
  bool startAccessing(const QString&) override { return true; }
  void stopAccessing(const QString&) override {}
};

// Opens at most one user-chosen folder through its bookmark at a time.
class MacOSBookmarkService {
 public:
  static MacOSBookmarkService& instance();
  explicit MacOSBookmarkService(std::shared_ptr<SecurityScopedBookmarks> bookmarks);

  // True when the bookmark resolves exactly to `expectedPath` and access started.
  bool activateBookmark(const QString& bookmark, const QString& expectedPath);
  void stopAccessingCurrentResource();
  std::optional<QString> currentResource() const { return current_; }

 private:
  std::shared_ptr<SecurityScopedBookmarks> bookmarks_;
  std::optional<QString> current_;
};

}  // namespace vadavuv::settings
