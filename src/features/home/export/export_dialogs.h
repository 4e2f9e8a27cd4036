#pragma once

#include "features/home/export/dashboard_file_access.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace vadavuv::home {

// The exchange text of one dashboard: its name mapped to its widgets, indented by two spaces.
QString exportDashboardJson(const QString& name, const std::vector<ui::VadavuvWidgetSpecV2>& widgets);
// One widget document, indented by two spaces.
QString exportWidgetJson(const ui::VadavuvWidgetSpecV2& widget);

// The export of one dashboard or one widget: the JSON, "Copy to Clipboard" and "Save to File".
// The text is computed once, when the content is made.
class ExportContent : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { dashboard, widget };
  ExportContent(Kind kind, QString name, QString json, DashboardFileAccess files, bool phone,
                QWidget* parent = nullptr);

  QString jsonString() const { return json_; }
  QString errorText() const;
  QString suggestedFileName() const;
  void copyToClipboard();
  void saveToFile();

 private:
  void setError(const QString& text);

  Kind kind_;
  QString name_;
  QString json_;
  DashboardFileAccess files_;
  QLabel* error_;
};

// "Export Dashboard: <name>" as a modal dialog.
class ExportDashboardDialog {
 public:
  static void show(QWidget* parent, const QString& dashboardName, const std::vector<ui::VadavuvWidgetSpecV2>& widgets,
                   DashboardFileAccess files = DashboardFileAccess::platform());
};

// "Export Widget" as a modal dialog (a bottom sheet on phone-sized windows); a copy closes it.
class ExportWidgetDialog {
 public:
  static void show(QWidget* parent, const ui::VadavuvWidgetSpecV2& widget,
                   DashboardFileAccess files = DashboardFileAccess::platform());
};

}  // namespace vadavuv::home
