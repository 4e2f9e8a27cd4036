#pragma once

// A disk that is full (or failing) for every stored file while the object lives: the one
// writer's writes fail with ENOSPC from the system's own /dev/full, or with `error`.
#include "utils/stored_file_writer.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>

namespace vadavuv::test {

class FullDisk {
 public:
  explicit FullDisk(int error = ENOSPC, StoredFileStep step = StoredFileStep::write) {
    setStoredFileFault([error, step](const QString&, StoredFileStep at) { return at == step ? error : 0; });
  }
  ~FullDisk() { setStoredFileFault({}); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
};

// The bytes of a file as they are on the disk; "<missing>" when there is none.
inline QByteArray bytesOnDisk(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<missing>");
}

}  // namespace vadavuv::test
