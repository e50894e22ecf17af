// Every window of the composed program in every skin and appearance, as the program
// opens it: from the widget tree and the rendered picture, every visible text and check
// indicator stands out from what is painted behind it (WCAG AA, 4.5:1), no text is cut
// by its widget or a sibling, no laid-out button is pressed below its height, no dialog
// needs a horizontal scroll bar or shows a strip along its bottom edge, and a dialog
// opens centred over the main window. The picture of each is kept under the build tree.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "build_paths.h"
#include "composed_fixture.h"
#include "tone.h"
#include "binding/call_states.h"
#include "binding/dialogs/chooseaudioio.h"
#include "live/dialogs/asktocall.h"
#include "live/dialogs/station_access.h"
#include "live/dialogs/stationpincode.h"
#include "live/live_window.h"
#include "media/editor/editor_window.h"
#include "media/player/player.h"
#include "options/dialog/options_dialog.h"
#include "options/options.h"
#include "phonebook/addressdialog.h"
#include "phonebook/choosestation.h"
#include "phonebook/stationeditor.h"
#include "shell/dialogs/about.h"
#include "shell/dialogs/keycommands.h"
#include "shell/mainwindow.h"
#include "upload/upload_dialog.h"
#include "video/decklink/choosevideoio.h"

namespace {

// ---- the measures ----

double channel(int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c) {
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString hex(QRgb c) { return QColor(c).name(); }

QString rectText(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The colour most of `area` is painted in: 4-bit bins, the mean of the fullest.
QRgb dominant(const QImage& shot, const QRect& area) {
    std::map<int, std::vector<QRgb>> bins;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            bins[(qRed(c) >> 4) << 8 | (qGreen(c) >> 4) << 4 | (qBlue(c) >> 4)].push_back(c);
        }
    const std::vector<QRgb>* best = nullptr;
    for (const auto& b : bins)
        if (!best || b.second.size() > best->size()) best = &b.second;
    if (!best) return 0;
    long r = 0, g = 0, bl = 0;
    for (QRgb c : *best) r += qRed(c), g += qGreen(c), bl += qBlue(c);
    const long n = static_cast<long>(best->size());
    return qRgb(int(r / n), int(g / n), int(bl / n));
}

// The ink of `area` against `background`: the third strongest pixel, so a stray
// pixel of a frame does not count as text.
QRgb ink(const QImage& shot, const QRect& area, QRgb background, double* ratio) {
    std::vector<std::pair<double, QRgb>> all;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            all.emplace_back(contrast(c, background), c);
        }
    if (all.empty()) {
        *ratio = 1;
        return background;
    }
    const size_t k = std::min<size_t>(2, all.size() - 1);
    std::nth_element(all.begin(), all.begin() + long(k), all.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    *ratio = all[k].first;
    return all[k].second;
}

QString textOf(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return {};
}

// Inside a scroll area's viewport: clipped and scrolled by design.
bool scrolled(const QWidget* w, const QWidget* top) {
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
    return false;
}

// Placed by a layout of its parent, not at a fixed place.
bool laidOut(QWidget* w) {
    QWidget* parent = w->parentWidget();
    std::function<bool(QLayout*)> holds = [&](QLayout* l) {
        if (!l) return false;
        if (l->indexOf(w) >= 0) return true;
        for (int i = 0; i < l->count(); ++i)
            if (holds(l->itemAt(i)->layout())) return true;
        return false;
    };
    return parent && holds(parent->layout());
}

bool reallyVisible(const QWidget* w, const QWidget* top) {
    return w->isVisibleTo(top) && !w->visibleRegion().isEmpty() && w->width() > 0 && w->height() > 0;
}

// Where the text of a label is drawn, in its own coordinates.
QRect labelTextRect(const QLabel* l) {
    const QRect inside = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (l->wordWrap() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) return inside;
    QString shown = l->text();
    shown.remove(QLatin1Char('&'));
    return l->style()->itemTextRect(l->fontMetrics(), inside, int(l->alignment()), l->isEnabled(), shown);
}

// A dialog's bottom edge is painted as its sides are: no strip of another colour (an
// unpainted margin, a status bar or grip in the window's own colour) runs along it.
void bottomEdgeOfItsBackground(const QImage& shot, std::vector<QString>& findings) {
    const int h = shot.height(), w = shot.width();
    if (h < 24 || w < 24) return;
    // The background: what the outer columns show just above the bottom rows.
    QImage sides(4, 12, QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 2; ++x) {
            sides.setPixel(x, y, shot.pixel(x, h - 16 + y));
            sides.setPixel(2 + x, y, shot.pixel(w - 1 - x, h - 16 + y));
        }
    const QRgb background = dominant(sides, sides.rect());
    for (int y = h - 3; y < h; ++y) {
        const QRgb row = dominant(shot, QRect(0, y, w, 1));
        const int off =
            std::max({std::abs(qRed(row) - qRed(background)), std::abs(qGreen(row) - qGreen(background)),
                      std::abs(qBlue(row) - qBlue(background))});
        // Measured 0-1 on every window; white on the light looks' #f2f2f2 is 13 off.
        if (off > 6)
            findings.push_back(QStringLiteral("row %1 from the bottom is %2, not the background %3")
                                   .arg(h - y)
                                   .arg(hex(row), hex(background)));
    }
}

class Inspector {
public:
    Inspector(QWidget* top, const QImage& shot) : top_(top), shot_(shot) {}

    std::vector<QString> findings;

    QRect inTop(const QWidget* w, const QRect& r) const {
        return QRect(w->mapTo(top_, r.topLeft()), r.size()).intersected(shot_.rect());
    }

    void measure(const QWidget* w, const QRect& local, const QString& part) {
        const QRect area = inTop(w, local.intersected(w->visibleRegion().boundingRect()));
        if (area.width() < 2 || area.height() < 2) return;
        const QRgb bg = dominant(shot_, area);
        double ratio = 1;
        const QRgb fg = ink(shot_, area, bg, &ratio);
        if (ratio < 4.5)
            findings.push_back(QStringLiteral("%1 %2: contrast %3:1 (%4 on %5)")
                                   .arg(name(w), part)
                                   .arg(ratio, 0, 'f', 2)
                                   .arg(hex(fg), hex(bg)));
    }

    void contrastOf(QWidget* w) {
        if (!w->isEnabled()) return;   // inactive controls are outside the criterion
        if (auto* box = qobject_cast<QCheckBox*>(w))
            return indicator(box, QStyle::SE_CheckBoxIndicator, QStyle::SE_CheckBoxContents);
        if (auto* radio = qobject_cast<QRadioButton*>(w))
            return indicator(radio, QStyle::SE_RadioButtonIndicator, QStyle::SE_RadioButtonContents);
        if (textOf(w).trimmed().isEmpty()) return;
        if (auto* l = qobject_cast<QLabel*>(w)) return measure(l, labelTextRect(l), "text");
        if (auto* tool = qobject_cast<QToolButton*>(w))
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) return;
        if (qobject_cast<QAbstractButton*>(w)) measure(w, w->rect().adjusted(3, 3, -3, -3), "text");
    }

    template <typename Button>
    void indicator(Button* b, QStyle::SubElement mark, QStyle::SubElement contents) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.iconSize = b->iconSize();
        const QRect box = b->style()->subElementRect(mark, &opt, b);
        if (!b->text().trimmed().isEmpty()) measure(b, b->style()->subElementRect(contents, &opt, b), "text");
        if (box.isEmpty()) return;
        // The indicator against what is painted round it.
        const QRect around = inTop(b, box.adjusted(-3, -3, 3, 3));
        const QRect mine = inTop(b, box);
        if (mine.width() < 2 || mine.height() < 2) return;
        std::vector<QRgb> ring;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (!mine.contains(x, y)) ring.push_back(shot_.pixel(x, y));
        QImage ringImage(int(ring.size()), 1, QImage::Format_RGB32);
        for (int i = 0; i < int(ring.size()); ++i) ringImage.setPixel(i, 0, ring[size_t(i)]);
        const QRgb bg = dominant(ringImage, ringImage.rect());
        double ratio = 1;
        const QRgb fg = ink(shot_, mine, bg, &ratio);
        if (ratio < 4.5)
            findings.push_back(QStringLiteral("%1 indicator: contrast %2:1 (%3 on %4)")
                                   .arg(name(b))
                                   .arg(ratio, 0, 'f', 2)
                                   .arg(hex(fg), hex(bg)));
    }

    // A combo box's chosen entry fits its field.
    void entry(QWidget* w) {
        auto* box = qobject_cast<QComboBox*>(w);
        if (!box || box->isEditable() || box->currentText().isEmpty()) return;
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.editable = false;
        opt.currentText = box->currentText();
        const QRect field =
            box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
        const int need = box->fontMetrics().horizontalAdvance(box->currentText());
        if (need > field.width())
            findings.push_back(QStringLiteral("%1 entry \"%2\" cut: needs %3 px, has %4")
                                   .arg(name(box), box->currentText())
                                   .arg(need)
                                   .arg(field.width()));
    }

    // Cut by its own widget: the text needs more than the widget has.
    void fits(QWidget* w) {
        const QString text = textOf(w);
        if (text.trimmed().isEmpty()) return;
        QSize need;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap()) need = QSize(0, l->heightForWidth(l->width()));
            else need = l->sizeHint();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (auto* tool = qobject_cast<QToolButton*>(w))
                if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
            if (qobject_cast<QPushButton*>(w)) {
                // The text and icon against the room the style leaves inside the frame.
                QStyleOptionButton opt;
                opt.initFrom(b);
                opt.text = b->text();
                opt.icon = b->icon();
                opt.iconSize = b->iconSize();
                const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
                QString shown = b->text();
                shown.remove(QLatin1Char('&'));
                int width = b->fontMetrics().horizontalAdvance(shown);
                if (!b->icon().isNull()) width += b->iconSize().width() + 4;
                need = QSize(width - room.width() + b->width(),
                             b->fontMetrics().height() - room.height() + b->height());
            } else {
                need = b->sizeHint();
            }
        }
        // A layout that presses a button below the height it asks for cuts its frame or its
        // text; a form's fixed place is the design and is measured by its text alone.
        if (auto* b = qobject_cast<QAbstractButton*>(w);
            b && laidOut(b) && b->height() < b->sizeHint().height())
            findings.push_back(QStringLiteral("%1 \"%2\" squeezed: %3 px high, asks for %4")
                                   .arg(name(w), text.left(40))
                                   .arg(w->height())
                                   .arg(b->sizeHint().height()));
        if (need.width() > w->width() + 1 || need.height() > w->height() + 1)
            findings.push_back(QStringLiteral("%1 text \"%2\" cut: needs %3x%4, has %5x%6")
                                   .arg(name(w), text.left(40).replace(QLatin1Char('\n'), QLatin1Char('|')))
                                   .arg(need.width())
                                   .arg(need.height())
                                   .arg(w->width())
                                   .arg(w->height()));
    }

    // Cut by a sibling drawn over it, or by its parent's edge.
    void overlaps(QWidget* w) {
        const QString text = textOf(w);
        if (text.trimmed().isEmpty() || scrolled(w, top_)) return;
        QRect mine = w->geometry();
        if (auto* l = qobject_cast<QLabel*>(w)) mine = labelTextRect(l).translated(w->pos());
        QWidget* parent = w->parentWidget();
        if (!parent) return;
        const QRect inside = parent->rect();
        if (!inside.contains(mine) && mine.intersects(inside)) {
            const QRect kept = mine.intersected(inside);
            findings.push_back(QStringLiteral("%1 text cut by its parent %2: %3x%4 of %5x%6 shown")
                                   .arg(name(w), name(parent))
                                   .arg(kept.width())
                                   .arg(kept.height())
                                   .arg(mine.width())
                                   .arg(mine.height()));
        }
        for (QObject* o : parent->children()) {
            auto* other = qobject_cast<QWidget*>(o);
            if (!other || other == w || other->isWindow() || !reallyVisible(other, top_)) continue;
            if (qobject_cast<QSizeGrip*>(other)) continue;   // drawn in the corner, over nothing
            const QRect both = mine.intersected(other->geometry());
            if (both.width() > 1 && both.height() > 1)
                findings.push_back(QStringLiteral("%1 text overlapped by %2: %3x%4 px")
                                       .arg(name(w), name(other))
                                       .arg(both.width())
                                       .arg(both.height()));
        }
    }

    void scrollBars(QWidget* w) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !area->horizontalScrollBar()->isVisible()) return;
        findings.push_back(QStringLiteral("%1 needs a horizontal scroll bar (%2 px more)")
                               .arg(name(w))
                               .arg(area->horizontalScrollBar()->maximum()));
    }

    // The rows an item view shows: each text fits its cell, each header names its column.
    void cells(QWidget* w) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view || !view->model()) return;
        const QAbstractItemModel* m = view->model();
        const QRect port = view->viewport()->rect();
        // The rows shown: the root's, and in a tree those under every open row.
        std::vector<QModelIndex> rows;
        auto* tree = qobject_cast<QTreeView*>(view);
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < m->rowCount(parent) && rows.size() < 200; ++r) {
                const QModelIndex row = m->index(r, 0, parent);
                rows.push_back(row);
                if (tree && tree->isExpanded(row)) walk(row);
            }
        };
        walk(view->rootIndex());
        int reported = 0, dim = 0;
        for (const QModelIndex& row : rows) {
            if (reported >= 3) break;
            for (int c = 0; c < m->columnCount(row.parent()); ++c) {
                const QModelIndex i = row.sibling(row.row(), c);
                const QRect cell = view->visualRect(i);
                if (!cell.isValid() || !port.intersects(cell)) continue;
                const QString text = i.data(Qt::DisplayRole).toString();
                if (text.isEmpty()) continue;
                // The text against its row as painted (selected, alternate or plain), the
                // icon left out.
                QRect words = cell.adjusted(3, 2, -2, -2);
                if (!i.data(Qt::DecorationRole).isNull()) {
                    const QSize icon = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
                    words.setLeft(words.left() + icon.width() + 4);
                }
                if (dim < 3 && (m->flags(i) & Qt::ItemIsEnabled)) {   // an inactive entry, as a control
                    const size_t before = findings.size();
                    measure(view->viewport(), words, QStringLiteral("row \"%1\"").arg(text.left(30)));
                    if (findings.size() > before) ++dim;
                }
                QStyleOptionViewItem opt;
                opt.initFrom(view);
                opt.rect = cell;
                opt.features |= QStyleOptionViewItem::HasDisplay;
                const int need = view->itemDelegate(i)->sizeHint(opt, i).width();
                if (need > cell.width() + 1) {
                    ++reported;
                    findings.push_back(QStringLiteral("%1 cell \"%2\" elided: needs %3 px, has %4")
                                           .arg(name(view), text.left(40))
                                           .arg(need)
                                           .arg(cell.width()));
                }
            }
        }
        if (tree && !tree->isHeaderHidden()) headers(tree->header(), m, view);
        if (auto* table = qobject_cast<QTableView*>(view))
            if (table->horizontalHeader()->isVisible()) headers(table->horizontalHeader(), m, view);
    }

    void headers(QHeaderView* header, const QAbstractItemModel* m, const QWidget* view) {
        for (int c = 0; c < m->columnCount(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) < 4) continue;
            const QString title = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            bool texts = false;   // a column of icons only needs no title
            for (int r = 0; r < m->rowCount() && !texts; ++r)
                texts = !m->index(r, c).data(Qt::DisplayRole).toString().isEmpty();
            if (texts && title.trimmed().isEmpty())
                findings.push_back(QStringLiteral("%1 column %2 has an empty header").arg(name(view)).arg(c));
        }
    }

    static QString name(const QObject* o) {
        const QString n = o->objectName().isEmpty() ? QStringLiteral("(unnamed)") : o->objectName();
        return QStringLiteral("%1[%2]").arg(n, QString::fromLatin1(o->metaObject()->className()));
    }

private:
    QWidget* top_;
    const QImage& shot_;
};

// Faults this check found that are not mended yet: window, and a part of the finding.
// They are printed on every run; a row goes when its fault is mended, and anything
// not listed fails.
const std::vector<std::pair<const char*, const char*>>& stillOpen() {
    static const std::vector<std::pair<const char*, const char*>> rows = {};
    return rows;
}

bool known(const char* window, const QString& finding) {
    for (const auto& r : stillOpen())
        if (qstrcmp(r.first, window) == 0 && finding.contains(QLatin1String(r.second))) return true;
    return false;
}

// ---- the windows, as the program opens them ----

// Where a window opens: centred over the main window, or beside it (the player
// docks at its right edge and moves with it).
enum class Place { Main, Centred, Beside };

struct WindowRow {
    using Extra = std::function<void(MainWindow&, const QImage&, std::vector<QString>&)>;
    WindowRow(const char* n, std::function<QWidget*(MainWindow&)> o, Place p = Place::Centred, Extra m = {})
        : name(n), open(std::move(o)), place(p), more(std::move(m)) {}
    const char* name;
    std::function<QWidget*(MainWindow&)> open;
    Place place;
    // What this window must show beyond the common rules.
    Extra more;
};

// The status light whole and at its designed size (14 at scale 1), inside the panel's
// display, and painted: its picture differs from the display behind it.
void statusLightShown(MainWindow& w, const QImage& shot, std::vector<QString>& findings) {
    LiveWindow* live = w.livePanel();
    auto* led = live->findChild<QWidget*>("_LED");
    auto* display = live->findChild<QWidget*>("DisplayFrame");
    if (!led || !display) return findings.push_back("no status light or display");
    const int side = int(14 * LiveScale(live->size()));
    const QRect at(led->mapTo(&w, QPoint(0, 0)), led->size());
    const QRect frame(display->mapTo(&w, QPoint(0, 0)), display->size());
    const QString where =
        QStringLiteral("%1x%2+%3+%4").arg(at.width()).arg(at.height()).arg(at.x()).arg(at.y());
    if (!led->isVisible() || led->width() < side || led->height() < side)
        findings.push_back(QStringLiteral("_LED is %1, designed %2 square").arg(where).arg(side));
    if (!frame.contains(at)) findings.push_back(QStringLiteral("_LED at %1 leaves the display").arg(where));
    const QRegion seen = led->visibleRegion();
    if (seen != QRegion(led->rect()))
        findings.push_back(QStringLiteral("_LED at %1 is covered: %2 px of %3 shown")
                               .arg(where)
                               .arg(seen.boundingRect().width() * seen.boundingRect().height())
                               .arg(led->width() * led->height()));
    const QRgb around = dominant(shot, at.adjusted(-2, -2, 2, 2));
    int painted = 0;
    for (int y = at.top(); y <= at.bottom(); ++y)
        for (int x = at.left(); x <= at.right(); ++x)
            if (std::abs(qGray(shot.pixel(x, y)) - qGray(around)) > 24 ||
                std::abs(qRed(shot.pixel(x, y)) - qRed(around)) > 48 ||
                std::abs(qGreen(shot.pixel(x, y)) - qGreen(around)) > 48)
                ++painted;
    if (painted < side * side / 4)
        findings.push_back(
            QStringLiteral("_LED at %1 paints %2 px against the display").arg(where).arg(painted));
}

// The screen turned to landscape (a desktop's screens are wide; a changed task bar or
// resolution reports the same), as the program hears it. The window keeps its fixed size:
// the panel must stay arranged for its own shape, its parts apart, and the light shown.
QWidget* screenTurned(MainWindow& w) {
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen->availableGeometry();
    if (area.height() > area.width()) area = area.transposed();
    emit screen->availableGeometryChanged(area);
    return &w;
}

void arrangedForItsShape(MainWindow& w, const QImage& shot, std::vector<QString>& findings) {
    LiveWindow* live = w.livePanel();
    const char* const names[] = {"DisplayFrame", "buttonFrame", "sliderswidget"};
    QRect part[3];
    for (int i = 0; i < 3; ++i) {
        auto* p = live->findChild<QWidget*>(names[i]);
        if (!p) return findings.push_back(QStringLiteral("no %1").arg(names[i]));
        part[i] = QRect(p->mapTo(live, QPoint(0, 0)), p->size());
        if (!live->rect().contains(part[i]))
            findings.push_back(QStringLiteral("%1 at %2 leaves the panel").arg(names[i], rectText(part[i])));
    }
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (part[i].intersects(part[j]))
                findings.push_back(QStringLiteral("%1 at %2 overlaps %3 at %4")
                                       .arg(names[i], rectText(part[i]), names[j], rectText(part[j])));
    const bool beside = part[2].left() > part[0].right();
    if (beside != (live->width() > live->height()))
        findings.push_back(QStringLiteral("sliders %1 the display in a %2 panel")
                               .arg(beside ? "beside" : "below", rectText(live->rect())));
    statusLightShown(w, shot, findings);
}

// A window of lists takes the height a larger screen offers (three quarters of it),
// not the small rectangle made for the smallest screens.
void usesTheScreen(MainWindow&, const QImage& shot, std::vector<QString>& findings) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (shot.height() < area.height() * 3 / 4 - 1)
        findings.push_back(
            QStringLiteral("opens %1 px high on a screen of %2").arg(shot.height()).arg(rectText(area)));
}

// A call comes in from a caller whose name is longer than the display: the panel as it
// rings, its name readable at the panel's own size and whole in the tool tip.
const QString kLongCaller = QStringLiteral("Bartholomew Featherstonehaugh-Cholmondeley, Northern Studio");

QWidget* longCallerRings(MainWindow& w) {
    w.livePanel()->UpdateCall(kLongCaller, CodeIncomingCall);
    return &w;
}

void callerReadable(MainWindow& w, const QImage& shot, std::vector<QString>& findings) {
    auto* station = w.livePanel()->findChild<QAbstractButton*>("Station");
    if (!station) return findings.push_back("no Station");
    const int drawn = QFontInfo(station->font()).pixelSize(),
              normal = QFontInfo(w.livePanel()->font()).pixelSize();
    if (drawn < normal)
        findings.push_back(QStringLiteral("Station draws the caller at %1 px, the panel's text is %2 px")
                               .arg(drawn)
                               .arg(normal));
    if (!station->toolTip().endsWith(kLongCaller))
        findings.push_back(
            QStringLiteral("Station's tool tip \"%1\" is not the whole name").arg(station->toolTip()));
    statusLightShown(w, shot, findings);
}

QWidget* stationAdded(MainWindow& w) {
    w.ChooseStations();
    QWidget* list = w.stationListWindow();
    if (auto* tree = list->findChild<QTreeWidget*>())
        if (QTreeWidgetItem* book = tree->topLevelItem(0))
            if (book->childCount() > 0) tree->setCurrentItem(book->child(book->childCount() - 1));
    w.AddStation();
    QWidget* editor = w.stationEditorWindow();
    auto* name = editor->findChild<QLineEdit*>("Name");
    auto* server = editor->findChild<QLineEdit*>("Server");
    auto* ok = editor->findChild<QPushButton*>("OK");
    if (!name || !server || !ok) return nullptr;
    name->setText(QStringLiteral("Studio B"));
    server->setText(QStringLiteral("studio-b.example"));
    QTest::mouseClick(ok, Qt::LeftButton);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    w.ChooseStations();
    return list;
}

QWidget* optionsPage(MainWindow& w, int page) {
    w.ShowOptions(page);
    return w.configuration();
}

const std::vector<WindowRow>& windows() {
    static const std::vector<WindowRow> rows = {
        {"live_panel", [](MainWindow& w) -> QWidget* { return &w; }, Place::Main, statusLightShown},
        {"station_list",
         [](MainWindow& w) -> QWidget* {
             w.ChooseStations();
             return w.stationListWindow();
         },
         Place::Centred, usesTheScreen},
        // A station added through the editor's OK, then the list again: every row, the
        // one selected before the add among them, reads on its own background.
        {"station_list_after_add", stationAdded, Place::Centred},
        {"options_general", [](MainWindow& w) { return optionsPage(w, 0); }},
        {"options_config", [](MainWindow& w) { return optionsPage(w, 1); }},
        {"options_recording", [](MainWindow& w) { return optionsPage(w, 2); }},
        {"options_sip", [](MainWindow& w) { return optionsPage(w, 3); }},
        {"options_upload", [](MainWindow& w) { return optionsPage(w, 4); }},
        {"key_commands",
         [](MainWindow& w) -> QWidget* {
             w.ShowKeyboardEditor();
             return w.keyCommandsDialog();
         }},
        {"about",
         [](MainWindow& w) -> QWidget* {
             w.ShowAbout();
             return w.aboutWindow();
         }},
        {"audio_io",
         [](MainWindow& w) -> QWidget* {
             w.SelectAudioIO();
             return w.audioIOWindow();
         },
         Place::Centred, usesTheScreen},
        {"video_io",
         [](MainWindow& w) -> QWidget* {
             w.SelectVideoIO();
             return w.videoIOWindow();
         }},
        {"station_editor",
         [](MainWindow& w) -> QWidget* {
             w.AddStation();
             return w.stationEditorWindow();
         }},
        {"phonebook_address",
         [](MainWindow& w) -> QWidget* {
             w.PhonebookFromInternetMenu();
             return w.addressWindow();
         }},
        {"ask_to_call",
         [](MainWindow& w) -> QWidget* {
             w.AskToCall(QStringLiteral("Studio A"));
             return w.askToCallWindow();
         }},
        {"access_code",
         [](MainWindow& w) -> QWidget* {
             QWidget* box = w.stationAccess().hooks().makeDialog(&w);
             box->show();
             return box;
         }},
        {"player",
         [](MainWindow& w) -> QWidget* {
             w.ShowPlayer();
             return w.playerWindow();
         },
         Place::Beside},
        {"editor",
         [](MainWindow& w) -> QWidget* {
             w.ShowEditor();
             return w.editorWindow();
         },
         Place::Centred, usesTheScreen},
        {"upload",
         [](MainWindow& w) -> QWidget* {
             w.OpenFTP(QString(), 0);
             return w.uploadWindow();
         }},
        {"live_panel_long_caller", longCallerRings, Place::Main, callerReadable},
        // Last: the screen stays turned for the rest of the look's program.
        {"live_panel_screen_turned", screenTurned, Place::Main, arrangedForItsShape},
    };
    return rows;
}

struct Look {
    std::string name;
    int skin;
    int appearance;   // Options/ThemeStyle: -1 the desktop's, 0 light, 1 dark
};

std::vector<Look> looksTable() {
    std::vector<Look> all;
    const char* const skins[] = {"classic", "grey", "gold", "grey3D"};
    const std::pair<const char*, int> appearances[] = {{"light", 0}, {"dark", 1}, {"system", -1}};
    for (int s = 0; s < 4; ++s)
        for (const auto& a : appearances) all.push_back({std::string(skins[s]) + "_" + a.first, s, a.second});
    return all;
}

const std::vector<Look>& looks() {
    static const std::vector<Look> table = looksTable();
    return table;
}

struct Case {
    size_t window;
    size_t look;
};

std::vector<Case> allCases() {
    std::vector<Case> out;
    for (size_t w = 0; w < windows().size(); ++w)
        for (size_t l = 0; l < looks().size(); ++l) out.push_back({w, l});
    return out;
}

// A minute of something like speech: a voice's tone swelling and falling in words
// and pauses, from -40 dB to -3 dB.
std::vector<float> speech() {
    const int rate = 16000;
    std::vector<float> out(size_t(rate) * 60);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double word =
            std::max(0.0, std::sin(2 * M_PI * t / 1.7)) * (0.5 + 0.5 * std::sin(2 * M_PI * t / 13));
        out[i] = float((0.01 + 0.7 * word) * std::sin(2 * M_PI * 180 * t));
    }
    return out;
}

// The composed program started in one look; the windows of that look are opened in
// it one after another, as a user would, and the next look starts a program of its
// own (start-up is where a look goes wrong). ctest runs one look a process.
class Program : public zat::ComposedWindowsTest {
public:
    explicit Program(const Look& look) : name(look.name) {
        SetUp();
        lastNightMode = -2;
        store("Options/DisplayTheme", look.skin);
        store("Options/ThemeStyle", look.appearance);
        // Where a user keeps it: left of the screen's middle, so that "over it" is not
        // the same as over the screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect place(QPoint(0, 0), QSize(324, 484));
        place.moveCenter(QPoint(screen.left() + screen.width() * 2 / 5, screen.center().y()));
        store("Geometry/MainWindow", place);
        // A recording and its copy, names that differ only at their end: the editor's
        // list must tell them apart, and shows the first as the play file.
        const QString takes = home.root + "/recordings";
        QDir().mkpath(takes);
        for (const char* name : {"interview-60s.wav", "interview-60s_copy.wav"})
            EXPECT_TRUE(zt::WriteWav((takes + "/" + name).toStdString(), speech(), 16000, 1, 16));
        store("Options/DefaultRecordingFolder", takes);
        store("Files/Play", takes + "/interview-60s.wav");
        main = std::make_unique<MainWindow>();
        main->show();
        settle();
    }
    ~Program() override {
        main.reset();
        lastNightMode = -2;
        qApp->setStyleSheet(QString());
        TearDown();
    }
    void TestBody() override {}
    using zat::ComposedWindowsTest::settle;
    std::string name;
    std::unique_ptr<MainWindow> main;
};

class WindowLooks : public ::testing::TestWithParam<Case> {
protected:
    static std::unique_ptr<Program>& program() {
        static std::unique_ptr<Program> running;
        return running;
    }
    static MainWindow& started(const Look& look) {
        if (!program() || program()->name != look.name) {
            program().reset();
            program() = std::make_unique<Program>(look);
        }
        return *program()->main;
    }
    static void TearDownTestSuite() { program().reset(); }
};

TEST_P(WindowLooks, ReadableWholeAndPlaced) {
    const WindowRow& row = windows()[GetParam().window];
    const Look& look = looks()[GetParam().look];
    MainWindow& main = started(look);
    QWidget* top = row.open(main);
    ASSERT_NE(top, nullptr) << row.name;
    Program::settle();
    ASSERT_TRUE(top->isVisible()) << row.name;

    const QImage shot = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString dir = QString(zt::paths::kScreenshotDir) + "/windows";
    QDir().mkpath(dir);
    // A run on a desktop-sized screen keeps its own pictures.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString where = screen == QSize(800, 600)
                              ? QString()
                              : QStringLiteral("-%1x%2").arg(screen.width()).arg(screen.height());
    EXPECT_TRUE(shot.save(
        QStringLiteral("%1/%2-%3%4.png").arg(dir, row.name, QString::fromStdString(look.name), where)));

    Inspector check(top, shot);
    // A window says what it is: never a form's placeholder.
    if (top->windowTitle().isEmpty() || top->windowTitle() == "Dialog" || top->windowTitle() == "Form")
        check.findings.push_back(
            QStringLiteral("%1 has the title \"%2\"").arg(Inspector::name(top), top->windowTitle()));
    QList<QWidget*> all = top->findChildren<QWidget*>();
    all.prepend(top);
    for (QWidget* w : all) {
        if (w != top && (w->window() != top || !reallyVisible(w, top))) continue;
        check.scrollBars(w);
        check.cells(w);
        check.entry(w);
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
        check.contrastOf(w);
        check.fits(w);
        check.overlaps(w);
    }
    if (row.place == Place::Centred) {
        bottomEdgeOfItsBackground(shot, check.findings);
        // Over the main window, as far as the screen lets it be.
        const QRect screen = top->screen()->availableGeometry();
        QRect want = top->frameGeometry();
        want.moveCenter(main.frameGeometry().center());
        want.moveLeft(
            std::clamp(want.left(), screen.left(), std::max(screen.left(), screen.right() - want.width())));
        want.moveTop(
            std::clamp(want.top(), screen.top(), std::max(screen.top(), screen.bottom() - want.height())));
        const QPoint off = top->frameGeometry().topLeft() - want.topLeft();
        if (off.manhattanLength() > 8)   // a title bar or a kept top edge
            check.findings.push_back(
                QStringLiteral("%1 opens at %2, not centred over the main window at %3 (%4,%5 off)")
                    .arg(Inspector::name(top), rectText(top->frameGeometry()), rectText(main.frameGeometry()))
                    .arg(off.x())
                    .arg(off.y()));
    }
    if (row.more) row.more(main, shot, check.findings);
    for (const QString& f : check.findings) {
        if (known(row.name, f))
            std::cout << "still open: " << row.name << " " << look.name << ": " << qPrintable(f) << "\n";
        else ADD_FAILURE() << row.name << " " << look.name << ": " << qPrintable(f);
    }
    if (top != &main) top->hide();
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowLooks, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(windows()[info.param.window].name) + "_" +
                                    looks()[info.param.look].name;
                         });

}   // namespace
