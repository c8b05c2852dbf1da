// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenChecks.h"

#include "ui/CaptionButton.h"
#include "ui/CaptionFrame.h"
#include "ui/Shapes.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace Fixtures {

namespace {

// Name, position and size for a fault line, as in "cmdOK (10,20 80x25)". The position is relative
// to the parent.
QString placeOf(const QWidget& w) {
    const QRect r = w.geometry();
    return QStringLiteral("%1 (%2,%3 %4x%5)").arg(w.objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a control paints, in its parent's coordinates: a label without a border only its text.
QRect paintedPart(const QWidget& w) {
    auto* l = qobject_cast<const QLabel*>(&w);
    if (!l || l->frameShape() != QFrame::NoFrame)
        return w.geometry();
    // Alignment and word wrap go to the font metrics as one set of flags; without the wrap flag a
    // label of several lines would be measured as one long line.
    const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    // The text is measured in the label's own coordinates and then moved into the parent's: in a
    // label at (100,40), text at (0,2) is reported at (100,42).
    return l->fontMetrics().boundingRect(l->contentsRect(), flags, l->text()).translated(w.pos());
}

// The named controls shown on `parent` itself, bottom to top.
QList<const QWidget*> shownChildren(const QWidget& parent) {
    QList<const QWidget*> out;
    // Qt keeps child widgets in stacking order, which the overlap check relies on. A widget is
    // visible only when its ancestors are too, so the window has to be shown before it is checked.
    for (const QObject* o : parent.children())
        if (auto* w = qobject_cast<const QWidget*>(o);
            w && !w->isWindow() && !w->objectName().isEmpty() && w->isVisible())
            out << w;
    return out;
}

// Checks the controls directly on `parent`, then calls itself for each of them, so the whole tree
// adds to the one list of faults.
void checkChildren(const QWidget& parent, QStringList& faults) {
    const QList<const QWidget*> shown = shownChildren(parent);
    // A control may stand over its parent's edge by the pixel that twips round to.
    const QRect inside = parent.rect().adjusted(-1, -1, 1, 1);
    const auto* frame = qobject_cast<const CaptionFrame*>(&parent);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QWidget& c = *shown[i];
        if (!inside.contains(paintedPart(c)))
            faults << QStringLiteral("%1 reaches out of %2 (%3x%4)")
                          .arg(placeOf(c), parent.objectName())
                          .arg(parent.width())
                          .arg(parent.height());
        // A label draws nothing but its text; any other control would paint over the caption.
        if (frame && !frame->title().isEmpty() && !qobject_cast<const QLabel*>(&c)) {
            // Both rectangles are in the frame's coordinates. With a caption in rows 0 to 12, a
            // control starting at row 12 shares one row and passes; one starting at row 10 hides
            // three and is a fault, if more than one column is shared too.
            const QRect hidden = c.geometry() & frame->captionRect();
            if (hidden.width() > 1 && hidden.height() > 1)
                faults << QStringLiteral("%1 hides the caption of %2 (%3 high)")
                              .arg(placeOf(c), parent.objectName())
                              .arg(hidden.height());
        }
        // Lines and ovals are drawn across what they frame or make up.
        const auto drawn = [](const QWidget& w) {
            return dynamic_cast<const LineWidget*>(&w) || dynamic_cast<const OvalWidget*>(&w);
        };
        // Starting after i compares each pair once and makes `above` the one on top. A line or
        // oval as the lower control skips the loop altogether.
        for (qsizetype j = i + 1; j < shown.size() && !drawn(c); ++j) {
            const QWidget& above = *shown[j];
            if (drawn(above))
                continue;
            const QRect both = c.geometry() & above.geometry();
            // Columns 0 to 50 and 50 to 100 share one pixel and pass; if the second starts at 48
            // they share three. The exception works one way: a small control on top of a larger
            // neighbour is still a fault.
            if (both.width() > 1 && both.height() > 1 && !above.geometry().contains(c.geometry()))
                faults << QStringLiteral("%1 overlaps %2").arg(placeOf(c), placeOf(above));
        }
        faults << captionFaults(c);
        checkChildren(c, faults);
    }
}

}  // namespace

// Gives at most one fault, from the first matching type; a control of another type gives none.
QStringList captionFaults(const QWidget& c) {
    const QString name = c.objectName();
    if (auto* b = qobject_cast<const CaptionButton*>(&c)) {
        if (!b->captionFits())
            return {QStringLiteral("%1: the caption \"%2\" does not fit").arg(name, b->text())};
    } else if (auto* f = qobject_cast<const CaptionFrame*>(&c)) {
        // QRect::right() is the last column inside the rectangle: in a frame 100 wide, a caption
        // ending in column 99 fits and one ending in 100 does not.
        if (f->captionRect().right() >= f->width())
            return {QStringLiteral("%1: the caption \"%2\" does not fit").arg(name, f->title())};
    } else if (auto* l = qobject_cast<const QLabel*>(&c)) {
        const QRect area = l->contentsRect();
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        // Wrapped text is broken at the width of the area, so too much of it shows up as height;
        // unwrapped text shows up as width.
        const QRect needed = l->fontMetrics().boundingRect(area, flags, l->text());
        if (needed.width() > area.width() || needed.height() > area.height())
            return {QStringLiteral("%1 needs %2x%3, has %4x%5")
                        .arg(name)
                        .arg(needed.width())
                        .arg(needed.height())
                        .arg(area.width())
                        .arg(area.height())};
    } else if (auto* e = qobject_cast<const QLineEdit*>(&c)) {
        // QLineEdit's own filling of this option is protected, so it is built here. The frame
        // width must be set for the style to take the frame off the area left for text.
        QStyleOptionFrame option;
        option.initFrom(e);
        option.rect = e->rect();
        option.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e);
        const QRect area = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
        // Only the height counts, as a line edit scrolls text that is too wide.
        if (e->fontMetrics().height() > area.height())
            return {QStringLiteral("%1: its text is taller than the box").arg(name)};
    }
    return {};
}

QStringList layoutFaults(const QWidget& window) {
    QStringList faults;
    checkChildren(window, faults);
    return faults;
}

}  // namespace Fixtures
