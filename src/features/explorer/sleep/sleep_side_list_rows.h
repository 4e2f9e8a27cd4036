#pragma once

// The sleep side list's rows: their texts, their model and their painting.

#include "features/explorer/sleep/sleep_explorer_state.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

#include <vector>

namespace vadavuv::explorer {

// What the painting reads of the list: its dates and its animations as they stand now.
class SleepSideListLooks {
 public:
  virtual QString itemDate(const SleepSessionSearchResult& sleep) const = 0;
  virtual double monthReveal(const QString& month) const = 0;
  virtual bool isMonthAnimating(const QString& month) const = 0;
  virtual QColor borderColor(const QString& sleepId) const = 0;
  virtual double itemScale(const QString& sleepId) const = 0;
  virtual double headerHover(const QString& month) const = 0;

 protected:
  ~SleepSideListLooks() = default;
};

// "2024 March" of a month key.
QString sleepMonthTitle(const QString& monthKey);
// "7h 30m", "45m".
QString sleepListDuration(qint64 seconds);
// "7h 30m • Score: 85 • 52 bpm", leaving out what is absent or 0.
QString sleepMetricsLine(const SleepSessionSearchResult& sleep);
// The theme's date pattern without its time part ("dd.MM.yyyy HH:mm" -> "dd.MM.yyyy").
QString sleepItemDatePattern(const QString& themePattern);
// Does the night match a filter text (its integration, or its date written
// "yyyy-MM-dd HH:mm:ss.zzz"), case-insensitively.
bool sleepMatchesFilter(const SleepSessionSearchResult& sleep, const QString& loweredText);

// The side list's rows: a header per month shown and, under an open month, one row per night.
// Rows are plain data; the view paints them, so ten years of nights cost no widget per night.
class SleepSideListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { kIsHeaderRole = Qt::UserRole + 1, kMonthKeyRole, kCountRole, kOpenRole, kSleepIndexRole };
  struct Row {
    bool header = true;
    QString month;
    int count = 0;
    bool open = false;
    std::size_t sleep = 0;  // index into the state's nights
    bool operator==(const Row&) const = default;
  };

  explicit SleepSideListModel(QObject* parent = nullptr);
  void setRows(std::vector<Row> rows);
  const std::vector<Row>& rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<Row> rows_;
};

// Paints the month headers and the night cards of the side list, as the list's animations
// stand now.
class SleepSideListDelegate : public QStyledItemDelegate {
 public:
  SleepSideListDelegate(const SleepSideListLooks* looks, SleepExplorerState* state, QObject* parent);

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* p, const QStyleOptionViewItem& shown, const QModelIndex& index) const override;

  // The menu button's area of a night row, in view coordinates.
  static QRect menuButtonRect(const QRect& row) {
    const QRect card = row.adjusted(4, 4, -4, -2);
    return QRect(card.right() - 12 - 22, card.top() + 6, 26, 26);
  }

 private:
  const SleepSideListLooks* list_;
  QPointer<SleepExplorerState> state_;
};

}  // namespace vadavuv::explorer
