#pragma once

#include <QByteArray>
#include <QString>

#include "app_settings/storage_transition/storage_transition_models.h"

namespace vadavuv::settings {

// Merges the configuration files of one settings folder (the source, whose records win ties)
// into another (the target). Nothing of a collection is dropped: every record of either side is
// in the merged file; of a single-object file the newer copy is kept. The source folder is never
// written. Failures (unreadable or undecodable files, a version date that is no date, a write
// that did not land) throw std::runtime_error naming the file; kinds handled before stay written,
// and the failing kind's file is either unchanged or wholly replaced.
class StorageTransitionConfigMergeService {
 public:
  // The comparison alone; writes nothing.
  StorageTransitionConfigMergeResult analyze(const QString& targetDirectory, const QString& sourceDirectory) const;
  // The same pass, writing each merged kind into `targetDirectory` and reading it back.
  StorageTransitionConfigMergeResult mergeLocalIntoICloud(const QString& targetDirectory,
                                                          const QString& sourceDirectory) const;

  // Replaces `path` through "<path>.tmp" and "<path>.bak", first finishing what an interrupted
  // earlier write left (a lone ".bak" becomes the file again). Throws when any step fails, with
  // the previous file back in place.
  static void writeStringAtomically(const QString& path, const QByteArray& text);

 private:
  StorageTransitionConfigMergeResult process(const QString& target, const QString& source, bool write) const;
};

}  // namespace vadavuv::settings
