// The channel matrix: its initial marks by table size and channel names, and the
// exclusive marking by mouse presses on the cells.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "build_paths.h"
#include "dialogs/matrix_selection.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

// A theme folder with the mark image, as the main window sets it.
class Theme {
public:
    // The mark is written at 48 by 48 pixels while the label test below looks for 24 by 24, so a
    // label showing the file unscaled would not count as marked.
    Theme() {
        QImage mark(48, 48, QImage::Format_ARGB32);
        mark.fill(QColor(200, 30, 30));
        mark.save(QDir(dir_.path()).filePath("Selected.png"));
        // The search path is process-wide and this call replaces the previous list for "theme", so
        // a matrix built after this line finds the image of the newest Theme.
        QDir::setSearchPaths("theme", {dir_.path()});
    }

private:
    // The folder is deleted together with this object, so a test declares its Theme before the
    // matrix and the image outlives the widget.
    QTemporaryDir dir_;
};

// Numbers the channels by position from zero: {"3", "1"} becomes channel 0 named "3" and channel 1
// named "1".
ZenuAudioDevice DeviceWith(const QStringList& names) {
    ZenuAudioDevice d;
    d.name = "dev";
    for (int i = 0; i < names.size(); ++i) d.channels.append(AudioChannel{i, names[i]});
    return d;
}

// Collecting into a set makes the comparison independent of the order in which MarkedCells lists
// the cells.
Cells Marked(const matrixSelection& m) {
    Cells cells;
    for (const auto& c : m.MarkedCells()) cells.insert({c.first, c.second});
    return cells;
}

// visualRect gives viewport coordinates, so the events go to the viewport and not to the table
// itself. The table has to be shown and laid out first, or the centre may miss the cell.
void Press(matrixSelection& m, int row, int column) {
    const QRect r = m.visualRect(m.model()->index(row, column));
    QTest::mousePress(m.viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(m.viewport(), Qt::LeftButton, {}, r.center());
}

// Cells are pairs of row and column, both from zero. The presses run in order on one matrix, and
// emitted is the total of signals over all of them.
struct MatrixCase {
    const char* what;
    QStringList rows;
    int columns;
    QStringList deviceChannels;
    Cells initial;
    std::vector<std::pair<int, int>> presses;
    Cells after;
    int emitted;
};

TEST(MatrixSelection, MarksByTableSizeAndNameAndPressesAreExclusive) {
    Theme theme;
    // The device channel at position c marks, in column c, the row that bears its name: {"3", "1"}
    // over rows 1 to 4 gives (2,0) and (0,1). Pressing (2,1) then clears both, since one shares
    // its row and the other its column. A 2x2 table ignores the names and keeps its diagonal.
    const std::vector<MatrixCase> cases = {
        {"2x2 shows the diagonal whatever the record says",
         {"L", "R"},
         2,
         {"R", "L"},
         {{0, 0}, {1, 1}},
         {{0, 1}, {1, 0}},
         {{0, 0}, {1, 1}},
         0},
        {"1x1 marked when the first channel matches", {"L"}, 1, {"L", "R"}, {{0, 0}}, {}, {{0, 0}}, 0},
        {"1x1 unmarked when it does not", {"3"}, 1, {"L"}, {}, {{0, 0}}, {{0, 0}}, 1},
        {"4x2 press takes its row and column",
         {"1", "2", "3", "4"},
         2,
         {"3", "1"},
         {{2, 0}, {0, 1}},
         {{2, 1}},
         {{2, 1}},
         1},
        {"pressing a marked cell unmarks it and still emits",
         {"1", "2", "3", "4"},
         2,
         {"3", "1"},
         {{2, 0}, {0, 1}},
         {{0, 1}},
         {{2, 0}},
         1},
        {"more channels than columns mark only the first columns",
         {"1", "2", "3"},
         1,
         {"2", "3"},
         {{1, 0}},
         {},
         {{1, 0}},
         0},
        {"names that match no row leave their column unmarked",
         {"1", "2", "3"},
         2,
         {"x", "3"},
         {{2, 1}},
         {},
         {{2, 1}},
         0},
    };
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(c.what);
        matrixSelection m;
        m.resize(420, 260);
        // The column count is not an argument of InitAudioIO, so it is set beforehand; the marks
        // depend on it.
        m.setColumnCount(c.columns);
        m.InitAudioIO(c.rows, DeviceWith(c.deviceChannels), 1);
        m.show();
        // Lets the pending show and layout events run before Press asks for cell positions.
        QCoreApplication::processEvents();
        EXPECT_EQ(m.IorO, 1);
        EXPECT_EQ(m.rowCount(), c.rows.size());
        EXPECT_EQ(Marked(m), c.initial);
        // Attached after the initial marking, so the count covers the presses alone.
        QSignalSpy spy(&m, &matrixSelection::newSelectionAccepted);
        for (const auto& p : c.presses) Press(m, p.first, p.second);
        EXPECT_EQ(Marked(m), c.after);
        EXPECT_EQ(spy.count(), c.emitted);
        // The label of every cell shows the mark exactly when the cell is marked.
        for (int r = 0; r < m.rowCount(); ++r) {
            for (int col = 0; col < m.columnCount(); ++col) {
                auto* label = qobject_cast<QLabel*>(m.cellWidget(r, col));
                // A cell without an item, as off the diagonal of the 2x2 table, must have no label
                // either.
                if (!m.item(r, col)) {
                    EXPECT_EQ(label, nullptr);
                    continue;
                }
                ASSERT_NE(label, nullptr);
                // A label without an image returns a null pixmap of size 0 by 0, which differs
                // from 24 by 24 and so reads as unmarked.
                const QSize size = label->pixmap(Qt::ReturnByValue).size();
                EXPECT_EQ(size == QSize(24, 24), m.IsMarked(r, col)) << r << "," << col;
            }
        }
    }
}

TEST(MatrixSelection, TwoByTwoOffDiagonalHasNoItem) {
    matrixSelection m;
    m.setColumnCount(2);
    m.InitAudioIO({"L", "R"}, ZenuAudioDevice::Default(), 0);
    EXPECT_EQ(m.item(0, 1), nullptr);
    EXPECT_EQ(m.item(1, 0), nullptr);
    QSignalSpy spy(&m, &matrixSelection::newSelectionAccepted);
    // Calls check directly, without a mouse event, to show that a cell without an item is ignored
    // there too.
    m.check(0, 1);
    EXPECT_EQ(spy.count(), 0);
}

TEST(MatrixSelection, Screenshot) {
    Theme theme;
    matrixSelection m;
    m.resize(420, 260);
    m.setColumnCount(2);
    m.setHorizontalHeaderLabels({"Left", "Right"});
    m.InitAudioIO({"1", "2", "3", "4", "5", "6"}, DeviceWith({"3", "4"}), 1);
    m.show();
    QCoreApplication::processEvents();
    // Channels "3" and "4" name the rows at index 2 and 3, and their positions give columns 0 and
    // 1.
    EXPECT_EQ(Marked(m), (Cells{{2, 0}, {3, 1}}));
    // Saving an image does not create missing folders, so the folder is made first.
    QDir().mkpath(zt::paths::kScreenshotDir);
    EXPECT_TRUE(m.grab().save(QDir(zt::paths::kScreenshotDir).filePath("matrix_selection.png")));
}

}   // namespace
