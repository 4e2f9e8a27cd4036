#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace vadavuv::navigation {

// What the phone shell does on the home page's behalf (the "+" sheet, the app bar's edit and
// save button); the home page provides it. Every call does nothing while no dashboards are loaded.
class HomeShellActions : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual bool available() const = 0;
  virtual void addDashboard(QWidget* context) = 0;
  virtual void addWidget(QWidget* context) = 0;
  virtual bool isEditMode() const = 0;
  // Leaving edit mode saves first; a failed save stays in edit mode.
  virtual void toggleEditMode() = 0;
  virtual QStringList dashboardNames() const = 0;
  // Empty while none is selected.
  virtual QString selectedDashboardName() const = 0;
  virtual void switchToDashboard(const QString& name) = 0;
  // The rename and delete dialogs over `context`; a cancelled dialog changes nothing.
  virtual void renameDashboard(QWidget* context, const QString& name) = 0;
  virtual void deleteDashboard(QWidget* context, const QString& name) = 0;

 Q_SIGNALS:
  // The edit mode, the dashboard names or the selected dashboard changed.
  void changed();
};

}  // namespace vadavuv::navigation
