#include "features/dashboard/data/native_dashboard_repository.h"

#include "utils/json_reader.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace vadavuv::dashboard {
namespace {

struct ListedFiles {
  bool ok = true;
  QString error;
  QStringList paths;
};

// The ".json" files directly in `folder` (upper-case extensions are not dashboards).
ListedFiles listJsonFiles(const QString& folder) {
  ListedFiles out;
  const QFileInfo info(folder);
  if (!info.isDir() || !info.isReadable()) {
    out.ok = false;
    out.error = QStringLiteral("cannot read the folder ") + folder;
    return out;
  }
  const QDir dir(folder);
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    if (entry.fileName().endsWith(QLatin1String(".json"), Qt::CaseSensitive)) out.paths << entry.filePath();
  }
  return out;
}

QByteArray readWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read: " + file.errorString().toStdString());
  return file.readAll();
}

Dashboard decode(const QByteArray& text) {
  auto read = readJson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  if (read.isFailure()) throw DashboardFormatError("the file is " + read.error().message);
  const Json& decoded = read.value();
  if (!decoded.is_object()) throw DashboardFormatError("the file does not hold a JSON object");
  return Dashboard::fromMap(decoded);
}


}  // namespace

bool isUuidText(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern.match(text).hasMatch();
}

QString unsafeDashboardIdReason(const QString& id) {
  if (id.isEmpty()) return QStringLiteral("The dashboard has no id.");
  if (id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')))
    return QStringLiteral("The dashboard id \"%1\" holds a path separator.").arg(id);
  if (id.contains(QLatin1String(".."))) return QStringLiteral("The dashboard id \"%1\" holds \"..\".").arg(id);
  for (const QChar c : id) {
    if (c.category() == QChar::Other_Control) return QStringLiteral("The dashboard id holds a control character.");
  }
  return {};
}

NativeDashboardRepository::NativeDashboardRepository(QString baseDirectory, std::function<QString()> newId,
                                                     BeforeReplace beforeReplace)
    : base_(std::move(baseDirectory)), newId_(std::move(newId)), beforeReplace_(std::move(beforeReplace)) {
  if (!newId_) newId_ = [] { return Uuid().v4(); };
}

QString NativeDashboardRepository::dashboardsFolder() const { return base_ + QStringLiteral("/dashboards"); }

QString NativeDashboardRepository::dashboardFilePath(const QString& id) const {
  return base_ + QStringLiteral("/dashboards/") + id + QStringLiteral(".json");
}

std::vector<Dashboard> NativeDashboardRepository::loadDashboards() {
  if (base_.isEmpty()) return {};
  migrateDashboards();
  return loadAllDashboards();
}

std::optional<Dashboard> NativeDashboardRepository::getDashboardByName(const QString& name) {
  for (Dashboard& dashboard : loadDashboards()) {
    if (dashboard.name == name) return std::move(dashboard);
  }
  return std::nullopt;
}

void NativeDashboardRepository::saveSingleDashboard(const Dashboard& dashboard) {
  if (const QString reason = unsafeDashboardIdReason(dashboard.id); !reason.isEmpty())
    throw DashboardIdError(reason.toStdString());
  // Without a settings directory the folder would land at the file system's root.
  if (base_.isEmpty()) throw std::runtime_error("there is no settings directory to store dashboards in");
  const QString folder = dashboardsFolder();
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
    throw std::runtime_error("cannot create the folder " + folder.toStdString());
  writeFile(dashboardFilePath(dashboard.id), QByteArray::fromStdString(dashboard.toMap().dump()));
}

void NativeDashboardRepository::saveDashboards(const std::vector<Dashboard>& dashboards) {
  for (const auto& dashboard : dashboards) saveSingleDashboard(dashboard);
}

bool NativeDashboardRepository::deleteDashboard(const QString& id) {
  if (const QString reason = unsafeDashboardIdReason(id); !reason.isEmpty()) throw DashboardIdError(reason.toStdString());
  if (base_.isEmpty()) return false;
  const QString path = dashboardFilePath(id);
  if (!QFileInfo::exists(path)) return false;
  QFile file(path);
  if (!file.remove()) {
    getLogger().error(QStringLiteral("Failed to delete dashboard ") + id, file.errorString());
    return false;
  }
  return true;
}

void NativeDashboardRepository::writeFile(const QString& path, const QByteArray& bytes) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
  if (file.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
  if (beforeReplace_) beforeReplace_(path);  // a throw discards the temporary file, the old one stays
  if (!file.commit())
    throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

void NativeDashboardRepository::migrateDashboards() {
  if (QFileInfo::exists(base_ + QStringLiteral("/dashboard.json"))) {
    getLogger().warning(QStringLiteral(
        "Legacy dashboard.json detected and skipped by v2 hard cut. Only VadavuvWidgetSpecV2 payloads are supported."));
  }
  const QString folder = dashboardsFolder();
  if (!QFileInfo(folder).isDir()) return;
  const ListedFiles files = listJsonFiles(folder);
  if (!files.ok) {
    getLogger().error(QStringLiteral("Failed to migrate dashboard files"), files.error);
    return;
  }
  for (const QString& path : files.paths) {
    const bool uuidName = isUuidText(QFileInfo(path).completeBaseName());
    QByteArray text;
    try {
      text = readWhole(path);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Failed to migrate dashboard file ") + path, errorText(e));
      continue;
    }
    if (text.isEmpty()) continue;
    std::optional<Dashboard> dashboard;
    try {
      dashboard = decode(text);
    } catch (const std::exception&) {
      if (!uuidName) {
        getLogger().warning(QStringLiteral("Skipping legacy dashboard file ") + path +
                            QStringLiteral(": only VadavuvWidgetSpecV2 dashboards are supported."));
      }
      continue;
    }
    // An id that is a safe file name but no UUID (hand-made or synced files) is replaced, so
    // every stored id has the one form the app creates.
    if (unsafeDashboardIdReason(dashboard->id).isEmpty() && !isUuidText(dashboard->id)) giveNewId(path, *dashboard);
  }
}

void NativeDashboardRepository::giveNewId(const QString& path, const Dashboard& dashboard) {
  Dashboard renamed = dashboard;
  renamed.id = newId_();
  const QString target = dashboardFilePath(renamed.id);
  try {
    if (QFileInfo::exists(target)) throw std::runtime_error("a file of the new id exists already");
    writeFile(target, QByteArray::fromStdString(renamed.toMap().dump()));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to give dashboard ") + dashboard.id + QStringLiteral(" a new id"),
                      errorText(e));
    return;
  }
  if (!QFile::remove(path)) {
    // Two copies are better than none; the old one is tried again at the next load.
    QFile::remove(target);
    getLogger().error(QStringLiteral("Failed to replace dashboard file ") + path);
    return;
  }
  getLogger().warning(QStringLiteral("Dashboard id ") + dashboard.id + QStringLiteral(" is no UUID; stored as ") +
                      target);
}

std::vector<Dashboard> NativeDashboardRepository::loadAllDashboards() const {
  std::vector<Dashboard> out;
  const QString folder = dashboardsFolder();
  if (!QFileInfo(folder).isDir()) return out;
  const ListedFiles files = listJsonFiles(folder);
  if (!files.ok) {
    getLogger().error(QStringLiteral("Failed to list dashboards"), files.error);
    return out;
  }
  for (const QString& path : files.paths) {
    try {
      const QByteArray text = readWhole(path);
      if (text.isEmpty()) continue;
      Dashboard dashboard = decode(text);
      if (const QString reason = unsafeDashboardIdReason(dashboard.id); !reason.isEmpty())
        throw DashboardIdError(reason.toStdString());
      out.push_back(std::move(dashboard));
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Failed to load dashboard from ") + path, errorText(e));
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Dashboard& a, const Dashboard& b) { return a.name.toLower() < b.name.toLower(); });
  return out;
}

}  // namespace vadavuv::dashboard
