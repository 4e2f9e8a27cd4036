#pragma once

#include "features/training/data/training_services.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

class SessionTagStore;

// The assign-tags dialog for one session; once tags are stored, `onSaved` (when given), then the
// similar sessions to tag with them.
void assignSessionTags(QWidget* context, std::shared_ptr<db::Database> database, TrainingServices training,
                       std::shared_ptr<SessionTagStore> tags, const QString& sessionId, const QDateTime& start,
                       std::function<void()> onSaved = {});

}  // namespace vadavuv::training
