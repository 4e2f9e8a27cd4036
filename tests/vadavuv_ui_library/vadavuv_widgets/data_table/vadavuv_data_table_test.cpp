/*
 * Checks the data table from its value helpers up to the painted widget. The helpers compare
 * cells, find a row's id and name sports; the table then turns a configuration and JSON rows into
 * ordered columns, formatted cells, sorting, selection and a row menu. Tests drive it through
 * calls that stand for clicks and read back cell texts, row order, row colours or grabbed pixels.
 * Dates come through a reader in the configuration, which here understands marked texts.
 */
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"

#include "support/event_driving.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/data_table_values.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHeaderView>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <QAbstractItemView>

#include <QApplication>

namespace vadavuv::ui {
namespace {

// A key given twice keeps its last value, since each entry is assigned in turn.
Json row(std::initializer_list<std::pair<const char*, Json>> entries) {
  Json r = Json::object();
  for (const auto& [k, v] : entries) r[k] = v;
  return r;
}

// Date-times in these rows are texts marked "dt:<ms>", read by the reader the caller gives.
DataTableValueReader textDateReader() {
  DataTableValueReader reader;
  // "dt:1000" becomes 1000 ms after the epoch. Anything that is not a text with this mark gives no
  // date, which lets plain numbers and texts be compared as such.
  reader.dateTime = [](const Json& v) -> std::optional<QDateTime> {
    if (!v.is_string()) return std::nullopt;
    const QString t = QString::fromStdString(v.get<std::string>());
    if (!t.startsWith(QLatin1String("dt:"))) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(t.mid(3).toLongLong());
  };
  // The lambda holds its own copy of the reader, so it stays valid after this function returns.
  // The copy is taken here, so dateTime has to be set before this line.
  reader.rowDate = [reader](const Json& r) -> std::optional<QDateTime> {
    if (!r.contains("date")) return std::nullopt;
    return reader.dateTime(r["date"]);
  };
  return reader;
}

TEST(DataTableValuesTest, CompareCellValues) {
  const auto reader = textDateReader();
  struct Case {
    const char* name;
    Json a, b;
    int expected;
  };
  // The result is exactly -1, 0 or 1. An absent value counts as 0 beside a number, so it sorts
  // above -5 and below 5, but it comes before any text. Code units put "B" (66) before "a" (97). A
  // text and a number are both compared as text, where "10" precedes "9".
  const Case cases[] = {
      {"both absent", Json(), Json(), 0},
      {"absent against positive counts as 0", Json(), Json(5), -1},
      {"absent against negative counts as 0", Json(), Json(-5), 1},
      {"number against absent", Json(0), Json(), 0},
      {"absent against text sorts first", Json(), Json("a"), -1},
      {"text against absent sorts last", Json("a"), Json(), 1},
      {"numbers by value", Json(2), Json(10.5), -1},
      {"texts by code units", Json("B"), Json("a"), -1},
      {"booleans: true is larger", Json(true), Json(false), 1},
      {"equal booleans", Json(true), Json(true), 0},
      {"date-time against number by epoch ms", Json("dt:1000"), Json(999), 1},
      {"date-times chronologically", Json("dt:1000"), Json("dt:2000"), -1},
      {"mixed kinds by text form", Json("10"), Json(9), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compareVadavuvDataTableCellValues(c.a, c.b, reader), c.expected);
  }
}

TEST(DataTableValuesTest, IdKeyAndRowId) {
  struct Case {
    const char* name;
    Json row;
    QString key;
    std::optional<QString> id;
  };
  // A training row takes its session id although the user's id is listed before it. Elsewhere the
  // match ignores case, so "Identity" counts as id-like, and its number 7 is returned as text. The
  // key falls back to "id" when nothing matches, but the row then has no id, just as with a null
  // value.
  const Case cases[] = {
      {"training rows prefer the session id",
       row({{"sleep.userid", "u"}, {"domainType", "training"}, {"garmin.training.id", "s1"}}), "garmin.training.id", "s1"},
      {"other rows take the first id-like key", row({{"Identity", 7}, {"id", "x"}}), "Identity", "7"},
      {"without any id-like key", row({{"value", 1}}), "id", std::nullopt},
      {"an id key without value", row({{"id", nullptr}}), "id", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(getIdKey(c.row), c.key);
    EXPECT_EQ(dataTableRowId(c.row), c.id);
  }
}

TEST(DataTableValuesTest, MinimumWidthAndDatePattern) {
  EXPECT_EQ(dataTableMinimumWidth({"training.distance", "tags"}, false, false), 538);
  EXPECT_EQ(dataTableMinimumWidth({}, true, false), 48 + 88 + 60);
  EXPECT_EQ(dataTableMinimumWidth({"a"}, false, true), 70 + 130);
  // The pattern is cut where its time part begins, together with the blank before it; one without
  // a time part comes back unchanged.
  EXPECT_EQ(dateOnlyPattern("dd.MM.yyyy HH:mm"), "dd.MM.yyyy");
  EXPECT_EQ(dateOnlyPattern("yyyy-MM-dd"), "yyyy-MM-dd");
}

// Only a session's type reads as a sport: a sleep's type and other values keep their own text.
TEST(DataTableValuesTest, SportCellTextOnlyForASessionsType) {
  // No value means that the function does not treat the cell as a sport. That covers a type
  // outside training, a key other than the type, and a value that is not text, such as 4. For the
  // two longer names, underscores become blanks and the first letter a capital.
  const struct {
    const char* key;
    Json value;
    std::optional<QString> shown;
  } cases[] = {{"type", "run", QStringLiteral("Running")},
               {"training.type", "cross_country_skiing", QStringLiteral("Cross country skiing")},
               {"garmin.training.type", "kite_surfing", QStringLiteral("Kite surfing")},
               {"sleep.type", "long_sleep", std::nullopt},
               {"training.type", 4, std::nullopt},
               {"training.subtype", "road", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(sportCellText(QString::fromLatin1(c.key), c.value), c.shown) << c.key;
}

// Builds tables that share the marked-text date reader and looks columns up by their caption, so
// that most tests need not know how many leading columns a configuration adds.
class DataTableTest : public ::testing::Test {
 protected:
  std::unique_ptr<VadavuvDataTable> make(VadavuvDataTableConfig config) {
    // Replaces whatever reader the caller had set. A test that needs its own reader must construct
    // the table itself.
    config.values = textDateReader();
    auto table = std::make_unique<VadavuvDataTable>(std::move(config));
    table->resize(1200, 600);
    return table;
  }
  // The header row's caption of each column, by the column's index.
  static QStringList shownHeaders(const VadavuvDataTable& t) {
    // The view is found by its object name, and the result is used at once, so that name is part
    // of what these tests rely on.
    const QHeaderView* header = t.findChild<QTableView*>("dataTableView")->horizontalHeader();
    QStringList out;
    for (int i = 0; i < header->count(); ++i) out << header->model()->headerData(i, Qt::Horizontal).toString();
    return out;
  }
  // Gives -1 for a caption that is not shown, and the first match when several columns share one,
  // as the check box and menu columns do with their empty captions.
  static int columnOf(const VadavuvDataTable& t, const QString& header) {
    return static_cast<int>(shownHeaders(t).indexOf(header));
  }
};

TEST_F(DataTableTest, ColumnsInOrderWithTagsLastAndTheMenuFirstOnWideWindows) {
  VadavuvDataTableConfig config;
  // Tags are listed first here on purpose: the table moves them to the end and keeps the order of
  // the other two.
  config.columns = {"tags", "training.distance", "position_samples"};
  config.selectable = true;
  auto table = make(config);
  EXPECT_EQ(shownHeaders(*table), (QStringList{"", "", "Date", "Distance", "Route Preview", "Tags"}));
  // Beside the check box, where no width of the table can push it off screen.
  EXPECT_EQ(table->columns()[1].kind, VadavuvDataTable::ColumnKind::menu);

  VadavuvDataTableConfig none;
  auto empty = make(none);
  EXPECT_EQ(empty->columns().size(), 2u);  // date and menu only
  // Column 0 is the menu in this table, which cannot be sorted by, so the request must leave no
  // sort indicator behind.
  empty->sortByColumn(0, true);
  EXPECT_FALSE(empty->view()->horizontalHeader()->isSortIndicatorShown());
}

// The date column is never narrower than its dates, also in a phone-sized window.
TEST_F(DataTableTest, TheDateColumnHoldsItsDatesWhole) {
  for (const int width : {1200, 460}) {
    VadavuvDataTableConfig config;
    config.columns = {"training.distance"};
    config.selectable = true;
    config.datePattern = QStringLiteral("yyyy-MM-dd");
    auto table = make(config);
    table->resize(width, 600);
    table->show();
    // Column widths are settled while the show and resize events are handled, so they are measured
    // after this.
    QApplication::processEvents();
    const int date = columnOf(*table, "Date");
    ASSERT_GE(date, 0);
    // The sample has the shape the pattern produces. The column must exceed the bare text by more
    // than 8 px, as a cell also needs room around its text.
    const int needed = table->view()->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-03"));
    EXPECT_GT(table->view()->horizontalHeader()->sectionSize(date), needed + 8) << width;
  }
}

TEST_F(DataTableTest, TheRouteColumnDrawsTheTrackInThePrimaryColour) {
  VadavuvDataTableConfig config;
  config.columns = {"position_samples"};
  auto table = make(config);
  Json trail = Json::array();
  // The track climbs 0.019 degrees while swinging within 0.004 degrees sideways, so it is far
  // taller than wide and its drawing is limited by the cell's height. The second row has no
  // locations and shows a dash.
  for (int i = 0; i < 20; ++i) trail.push_back(Json{{"latitude", 60.0 + i * 0.001}, {"longitude", 25.0 + (i % 5) * 0.001}});
  table->setRows({row({{"id", "a"}, {"crumbTrailLocations", trail}}), row({{"id", "b"}})});
  table->show();
  test::processPendingEvents();
  const int column = columnOf(*table, "Route Preview");
  ASSERT_GE(column, 0);
  EXPECT_EQ(table->cellText(1, column), "-");
  // The rectangle is in viewport coordinates, so the viewport is grabbed and not the whole view.
  const QRect cell = table->view()->visualRect(table->view()->model()->index(0, column));
  const QImage image = table->view()->viewport()->grab(cell).toImage();
  const QColor primary = currentTheme().colorScheme.primary;
  // A line drawing, taller than any text line would be.
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Each channel may be off by up to 39, because smoothed edges mix the line's colour with the
      // background.
      if (std::abs(c.red() - primary.red()) < 40 && std::abs(c.green() - primary.green()) < 40 &&
          std::abs(c.blue() - primary.blue()) < 40) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  // If no pixel matches, top is still the image height and bottom -1, so the difference is
  // negative and the check fails rather than passing on an empty cell.
  EXPECT_GT(bottom - top, 24);
}

// A text cell keeps its formatted, cut text until its column's width or the rows change, and
// paints exactly as the toolkit's own item painting does: after a repaint, a narrower column,
// new rows and a sort alike.
TEST_F(DataTableTest, TextCellsAreFormattedOncePerWidthAndPaintAsTheToolkitPaintsThem) {
  VadavuvDataTableConfig config;
  config.columns = {"training.name"};
  // The date column's formatting is counted through its reader.
  int formatted = 0;
  config.values = textDateReader();
  // Wraps the usual reader and counts its calls. The counter is held by reference, so it is
  // declared before the table and outlives it.
  config.values.rowDate = [&formatted, inner = textDateReader()](const Json& r) {
    ++formatted;
    return inner.rowDate(r);
  };
  auto table = std::make_unique<VadavuvDataTable>(std::move(config));
  table->resize(900, 400);
  // Rows fall on successive days from 1 March, so the dates differ from row to row, and the names
  // are long enough to be cut in a column of 120 px.
  const auto rowsOf = [](const char* prefix, int count) {
    std::vector<Json> rows;
    for (int i = 0; i < count; ++i) {
      const qint64 ms = QDateTime(QDate(2024, 3, 1 + i), QTime(8, 0)).toMSecsSinceEpoch();
      rows.push_back(row({{"id", std::string(prefix) + std::to_string(i)},
                          {"date", "dt:" + std::to_string(ms)},
                          {"training.name", std::string(prefix) + " morning run along the river and back " + std::to_string(i)}}));
    }
    return rows;
  };
  table->setRows(rowsOf("Tuesday", 4));
  table->show();
  test::processPendingEvents();
  QTableView* view = table->view();
  const int date = columnOf(*table, "Date");
  // The one configured column directly follows the date.
  const int name = date + 1;
  ASSERT_GE(date, 0);

  // The viewport as painted by the table, and as the toolkit's plain item painting paints it.
  const auto both = [&] {
    // The view does not own its delegates. The table's own one is put back before the plain one
    // goes out of scope, so the view is never left pointing at a destroyed object.
    QAbstractItemDelegate* own = view->itemDelegate();
    const QImage ours = view->viewport()->grab().toImage();
    QStyledItemDelegate plain;
    view->setItemDelegate(&plain);
    const QImage toolkit = view->viewport()->grab().toImage();
    view->setItemDelegate(own);
    return std::pair{ours, toolkit};
  };
  // Compares just the date and name cells of each row, pixel by pixel; the menu column is left out
  // because the plain delegate need not draw it alike.
  const auto expectSameTextCells = [&](const char* when) {
    SCOPED_TRACE(when);
    const auto [ours, toolkit] = both();
    for (int r = 0; r < table->rowCount(); ++r)
      for (const int c : {date, name}) {
        const QRect cell = view->visualRect(view->model()->index(r, c));
        EXPECT_EQ(ours.copy(cell), toolkit.copy(cell)) << "row " << r << ", column " << c << ": "
                                                       << table->cellText(r, c).toStdString();
      }
  };
  expectSameTextCells("first paint");

  // Reset after the comparison, which paints too, so that the count covers this single repaint.
  // The call to repaint paints at once, and the counter can be read on the next line.
  formatted = 0;
  view->viewport()->repaint();
  EXPECT_EQ(formatted, 0) << "formatted again for a repaint";
  expectSameTextCells("repainted");

  // Both columns shrink, but the counter sits in the date reader, so the number below tells about
  // the date column: 4 rows, 4 calls. It is cleared after the resizing so that only the repaint is
  // counted.
  view->horizontalHeader()->resizeSection(name, 120);
  view->horizontalHeader()->resizeSection(date, 60);
  formatted = 0;
  view->viewport()->repaint();
  EXPECT_EQ(formatted, table->rowCount()) << "the narrower date column is cut again, once per row";
  expectSameTextCells("narrower columns, the texts cut");

  table->setRows(rowsOf("Friday", 3));
  // The width is set again so that the new names are compared in their cut form too.
  view->horizontalHeader()->resizeSection(name, 120);
  test::processPendingEvents();
  expectSameTextCells("new rows");
  // Sorting moves rows to other positions, so a text kept for a position instead of its row would
  // show up as a difference here.
  table->sortByColumn(name, false);
  test::processPendingEvents();
  expectSameTextCells("sorted");
}

TEST_F(DataTableTest, CellsFormatDatesValuesAndTags) {
  VadavuvDataTableConfig config;
  config.columns = {"training.distance", "tags"};
  // The third value is the id of the row the tag belongs to. Race and Hot share a colour and a
  // row, yet they count as two tags.
  config.tags = {{"Easy", QColor(Qt::green), "a"}, {"Race", QColor(Qt::red), "b"}, {"Hot", QColor(Qt::red), "b"},
                 {"Long", QColor(Qt::blue), "b"}};
  auto table = make(config);
  // The time is built as local time and shown as local time, so even half past eleven at night
  // stays on 5 March.
  const qint64 ms = QDateTime(QDate(2024, 3, 5), QTime(23, 30)).toMSecsSinceEpoch();
  table->setRows({row({{"id", "a"}, {"date", "dt:" + std::to_string(ms)}, {"training.distance", 5000.0}}),
                  row({{"id", "b"}})});
  // Column 0 is the row's menu.
  EXPECT_EQ(table->cellText(0, 1), "2024-03-05");
  EXPECT_EQ(table->cellText(1, 1), "-");
  EXPECT_EQ(table->cellText(1, 2), "-");
  // One tag is shown by its name, several by their number. The tooltip then lists the names in the
  // order of the configuration.
  EXPECT_EQ(table->cellText(0, 3), "Easy");
  EXPECT_EQ(table->cellText(1, 3), "3 tags");
  auto* grid = table->findChild<QAbstractItemView*>();
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->model()->index(1, 3).data(Qt::ToolTipRole).toString(), "Race\nHot\nLong");
}

TEST_F(DataTableTest, SortingOrdersItsOwnCopyAndPutsAbsentWhereZeroWouldBe) {
  VadavuvDataTableConfig config;
  config.columns = {"v", "tags"};
  auto table = make(config);
  // Ascending by "v", the row without a value stands where 0 belongs: -2, absent, 1, 3.
  std::vector<Json> rows = {row({{"id", "pos"}, {"v", 3}}), row({{"id", "none"}}), row({{"id", "neg"}, {"v", -2}}),
                            row({{"id", "tagged"}, {"v", 1}, {"tags", Json::array({"x", "y"})}})};
  const std::vector<Json> original = rows;
  table->setRows(rows);
  const auto order = [&] {
    QStringList ids;
    // The id is used without a check, so each row in this test must have one.
    for (int i = 0; i < table->rowCount(); ++i) ids << *dataTableRowId(table->rowAt(i));
    return ids;
  };
  table->clickHeader(columnOf(*table, "V"));
  EXPECT_EQ(order(), (QStringList{"neg", "none", "tagged", "pos"}));
  // A second click on the same header turns the direction round instead of starting a new
  // ascending sort.
  table->clickHeader(columnOf(*table, "V"));
  EXPECT_EQ(order(), (QStringList{"pos", "tagged", "none", "neg"}));
  EXPECT_FALSE(table->sortAscending());
  table->sortByColumn(columnOf(*table, "Tags"), false);
  EXPECT_EQ(order().front(), "tagged");
  EXPECT_EQ(rows, original);

  // New rows of the same count keep the sort; another count drops it.
  table->setRows({row({{"id", "1"}}), row({{"id", "2"}, {"tags", Json::array({"x"})}}), row({{"id", "3"}}), row({{"id", "4"}})});
  EXPECT_EQ(order().front(), "2");
  table->setRows({row({{"id", "9"}, {"v", 9}}), row({{"id", "8"}, {"v", 1}})});
  EXPECT_EQ(order(), (QStringList{"9", "8"}));
}

TEST_F(DataTableTest, TapsReportSelectionOrRows) {
  QStringList toggled;
  QStringList tapped;
  VadavuvDataTableConfig selectable;
  selectable.selectable = true;
  selectable.onToggleRowSelection = [&](const QString& id) { toggled << id; };
  // A selectable table reports a tap as a change of selection and leaves this callback alone, even
  // though it is set.
  selectable.onRowTap = [&](const Json&) { tapped << "tap"; };
  selectable.selectedRowIds = {"a"};
  selectable.selectionColors = {{"a", QColor(Qt::red)}};
  auto table = make(selectable);
  table->setRows({row({{"id", "a"}}), row({{"value", 1}})});
  table->tapRow(0);
  table->tapRow(1);  // no id: nothing
  EXPECT_EQ(toggled, QStringList{"a"});
  EXPECT_TRUE(tapped.isEmpty());
  // A selected row is tinted with the colour assigned to its id, at 12 % opacity.
  EXPECT_EQ(table->rowColor(0), withOpacity(QColor(Qt::red), 0.12));

  // Without selection the tap goes to onRowTap, which receives the row's own JSON.
  VadavuvDataTableConfig plain;
  plain.onRowTap = [&](const Json& r) { tapped << QString::fromStdString(r["id"].get<std::string>()); };
  auto other = make(plain);
  other->setRows({row({{"id", "x"}})});
  other->tapRow(0);
  EXPECT_EQ(tapped, QStringList{"x"});
}

TEST_F(DataTableTest, HeaderRemoveButtonOnlyOnRemovableColumns) {
  QStringList removed;
  VadavuvDataTableConfig config;
  config.columns = {"a.x", "a.y"};
  config.removableColumns = {"a.y"};
  config.onRemoveColumn = [&](const QString& key) { removed << key; };
  auto table = make(config);
  // The captions come from the last part of the key, "X" from "a.x". That column is not listed as
  // removable, so the action has no effect; for the other one the callback gets the full key, not
  // the caption.
  table->clickHeaderAction(columnOf(*table, "X"), true);
  table->clickHeaderAction(columnOf(*table, "Y"), true);
  EXPECT_EQ(removed, QStringList{"a.y"});
}

TEST_F(DataTableTest, RowMenuHighlightsItsRowWhileOpen) {
  VadavuvDataTableConfig config;
  std::vector<QString> seenDuringBuild;
  // Set once the table exists. The lambdas below read it when they are called, which happens after
  // that.
  VadavuvDataTable* t = nullptr;
  // The rows drawn in the open menu's tint: the selection colour at 18 %.
  const auto highlighted = [&] {
    QStringList ids;
    for (int r = 0; r < t->rowCount(); ++r) {
      // 0.18 * 255 = 45.9 rounds to an alpha of 46, apart from the 31 that a selection tint of 12
      // % gives.
      if (t->rowColor(r).alpha() == qRound(0.18 * 255)) ids << QString::fromStdString(t->rowAt(r)["id"].get<std::string>());
    }
    return ids.join(',');
  };
  config.menuItemsBuilder = [&](const Json&) {
    // Records the tint while the entries are being built, so the row has to be marked before the
    // builder runs. The list must end up holding a single "b", which also shows that the builder
    // ran once.
    seenDuringBuild.push_back(highlighted());
    VadavuvMenuItem item;
    item.label = "Entry";
    return std::vector<VadavuvMenuItem>{item};
  };
  auto table = make(config);
  t = table.get();
  table->setRows({row({{"id", "a"}}), row({{"id", "b"}})});
  table->show();
  QString highlightedWhileShown;
  setContextMenuOpenHookForTesting([&](QWidget* menu) {
    highlightedWhileShown = highlighted();
    // The menu is closed from the event loop, after it has opened, and not from inside the hook.
    // With the menu as context the call is dropped if the menu is destroyed first.
    QTimer::singleShot(0, menu, [menu] { menu->close(); });
  });
  table->openRowMenu(1, QPoint(10, 10));
  // The hook refers to local variables and is not tied to this table, so it must be cleared before
  // the test ends.
  setContextMenuOpenHookForTesting({});
  EXPECT_EQ(seenDuringBuild, std::vector<QString>{"b"});
  EXPECT_EQ(highlightedWhileShown, QString("b"));
  EXPECT_EQ(highlighted(), QString()) << "the tint stayed after the menu closed";
}

}  // namespace
}  // namespace vadavuv::ui
