#pragma once

#include "utils/json.h"

#include <QHash>
#include <QWidget>

class QVBoxLayout;

namespace vadavuv::custom_scripting {

// A script's result as a collapsible tree. Every node starts collapsed; nodes with the same key
// at the same depth share one flag, so a field opens in every item of a list at once.
class JsonTreeWidget : public QWidget {
  Q_OBJECT

 public:
  JsonTreeWidget(Json data, QString title, QWidget* parent = nullptr);

  // "laps_2": the key, "_" and the depth; the root is "_0".
  static QString nodePath(const QString& key, int depth) { return key + QLatin1Char('_') + QString::number(depth); }
  bool isExpanded(const QString& path) const { return expanded_.value(path, false); }
  void setExpanded(const QString& path, bool expanded);
  const Json& data() const { return data_; }
  void setData(Json data);

  // Children listed under one node; the rest are counted on a last row.
  static constexpr int kMaxChildren = 1000;
  // Rows drawn in all, so nested lists opened together stay bounded.
  static constexpr int kMaxRows = 5000;

 private:
  void rebuild();
  void addNode(const Json& value, const QString& key, int depth);

  Json data_;
  QString title_;
  QHash<QString, bool> expanded_;
  QWidget* body_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  int rowsLeft_ = 0;
};

}  // namespace vadavuv::custom_scripting
