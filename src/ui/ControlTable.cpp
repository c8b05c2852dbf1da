// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ControlTable.h"

#include "ui/Accessibility.h"
#include "ui/CaptionButton.h"
#include "ui/CaptionFrame.h"
#include "ui/Shapes.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace ControlTable {

namespace {

// The box or circle of a check box or option button is drawn in the colour scheme's Base colour,
// outlined in a shade of its window colour: dark on dark in a dark scheme. It is white with a black
// mark in every scheme, the pair fixed together.
void fixIndicatorColours(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(Qt::white));
    p.setColor(QPalette::Text, QColor(Qt::black));
    w->setPalette(p);
}

// Made without their caption: the caption is set once the font is, so its text is laid out once.
QWidget* create(const Row& s, QWidget* parent) {
    switch (s.kind) {
        case Kind::Frame:
            return new CaptionFrame(parent);
        case Kind::Button:
            return new CaptionButton(parent);
        case Kind::Label: {
            auto* l = new NamedLabel(parent);
            if (s.accessibleName)
                l->setOwnName(QString::fromUtf8(s.accessibleName));
            if (s.labelledBy)
                l->setCaptionName(s.labelledBy);
            l->setTextFormat(Qt::PlainText);
            if (s.flags & Bordered)
                l->setFrameShape(QFrame::Box);
            l->setAlignment((s.flags & Centred) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
            l->setWordWrap(s.flags & WordWrap);
            return l;
        }
        case Kind::TextBox: {
            QLineEdit* e = nullptr;
            if (s.flags & Key) {
                auto* key = new KeyBox(parent);
                key->setKeyName(QString::fromUtf8(s.accessibleName ? s.accessibleName : s.caption));
                e = key;
            } else {
                e = new QLineEdit(parent);
            }
            if (s.flags & Locked) {
                e->setReadOnly(true);
                // A text wider than its box (a larger scale, a long entry) shows its start, where a box
                // left with the cursor at the end by setText would cut off the first letters. The user's
                // own moves in a focused box stay.
                QObject::connect(e, &QLineEdit::cursorPositionChanged, e, [e](int, int now) {
                    if (now != 0 && e->isReadOnly() && !e->hasFocus())
                        e->setCursorPosition(0);
                });
            }
            if (s.maxLength > 0)
                e->setMaxLength(s.maxLength);
            if (s.flags & Centred)
                e->setAlignment(Qt::AlignCenter);
            if (s.flags & NoBorder)
                e->setFrame(false);
            return e;
        }
        case Kind::MultiLineText: {
            auto* e = new QPlainTextEdit(parent);
            if (s.flags & Locked)
                e->setReadOnly(true);
            if (s.flags & NoBorder)
                e->setFrameShape(QFrame::NoFrame);
            return e;
        }
        case Kind::CheckBox: {
            auto* c = new QCheckBox(parent);
            c->setChecked(s.flags & Checked);
            fixIndicatorColours(c);
            return c;
        }
        case Kind::Option: {
            auto* r = new QRadioButton(parent);
            r->setChecked(s.flags & Checked);
            fixIndicatorColours(r);
            return r;
        }
        case Kind::Picture: {
            auto* l = new Picture(parent);
            l->setScaledContents(true);
            return l;
        }
        case Kind::Line:
            return new LineWidget(parent, QPoint(s.x, s.y), QPoint(s.width, s.height), s.lineWidth);
        case Kind::Oval:
            return new OvalWidget(parent, s.lineWidth);
        case Kind::ComboBox:
            return new QComboBox(parent);
    }
    return nullptr;
}

void setCaption(QWidget* w, Kind kind, const QString& caption) {
    if (caption.isEmpty())
        return;
    switch (kind) {
        case Kind::Frame:
            static_cast<QGroupBox*>(w)->setTitle(caption);
            break;
        case Kind::Button:
        case Kind::CheckBox:
        case Kind::Option:
            static_cast<QAbstractButton*>(w)->setText(caption);
            break;
        case Kind::Label:
            static_cast<QLabel*>(w)->setText(caption);
            break;
        case Kind::TextBox:
            static_cast<QLineEdit*>(w)->setText(caption);
            break;
        case Kind::MultiLineText:
            static_cast<QPlainTextEdit*>(w)->setPlainText(caption);
            break;
        case Kind::Picture:
        case Kind::Line:
        case Kind::Oval:
        case Kind::ComboBox:
            break;
    }
}

}  // namespace

namespace {

QWidget* findParent(QWidget* root, const Row& s) {
    return root->findChild<QWidget*>(QString::fromLatin1(s.parent));
}

// The row's parent if it is built already, else nullptr. With an index, only the index is asked: a
// parent missing from it is most often one held back, and walking the tree for it would cost start-up.
QWidget* builtParent(QWidget* root, const Row& s, Index* index) {
    if (!s.parent)
        return root;
    return index ? index->find(s.parent) : findParent(root, s);
}

// The row's parent, which must exist by now (a widget made outside the tables is found in the tree).
QWidget* parentOf(QWidget* root, const Row& s, Index* index) {
    QWidget* parent = builtParent(root, s, index);
    if (!parent && index)
        parent = findParent(root, s);
    Q_ASSERT_X(parent, "ControlTable::build", s.parent);
    return parent ? parent : root;
}

QWidget* buildRow(QWidget* parent, const Row& s, Index* index, bool withCaption = true) {
    QWidget* w = create(s, parent);
    if (!s.visible)
        w->setVisible(false);
    w->setObjectName(QString::fromLatin1(s.name));
    if (index)
        index->add(s.name, w);
    Fonts::apply(w, s.font);
    if (s.caption && withCaption)
        setCaption(w, s.kind, QString::fromUtf8(s.caption));
    if (s.tooltip)
        w->setToolTip(QString::fromUtf8(s.tooltip));
    // Without a name of its own, a control is named by its caption, the "&" stripped; a label reads
    // its names itself, a key its key name.
    const bool namesItself = s.kind == Kind::Label || (s.kind == Kind::TextBox && (s.flags & Key));
    if (s.accessibleName && !namesItself) {
        w->setAccessibleName(QString::fromUtf8(s.accessibleName));
    } else if (s.caption && !namesItself && s.kind != Kind::TextBox && s.kind != Kind::MultiLineText) {
        // A caption's blanks that lay it out ("Find ", "Delete  Entry") are not said.
        const QString caption = QString::fromUtf8(s.caption);
        if (const QString spoken = Accessibility::spoken(caption); spoken != QString(caption).remove(QLatin1Char('&')))
            w->setAccessibleName(spoken);
    }
    if (s.kind != Kind::Line) {
        if (s.width == 0 && s.height == 0) {
            w->move(Twips::toPixels(s.x), Twips::toPixels(s.y));
            w->adjustSize();
        } else {
            w->setGeometry(Twips::rect(s.x, s.y, s.width, s.height));
            if (s.flags & AutoSize)
                w->adjustSize();
        }
    }
    w->setEnabled(s.enabled);
    return w;
}

}  // namespace

void build(QWidget* root, std::span<const Row> rows, Index* index, HeldBack* later) {
    Accessibility::install();
    // Rows come grouped by parent: look a parent up once for its run of rows.
    const char* lastParentName = nullptr;
    QWidget* lastParent = root;
    // The stand-in of the run of held-back controls just passed, if nothing has been built since.
    QWidget* place = nullptr;
    for (const Row& s : rows) {
        if (later) {
            const bool inHidden = s.parent && later->hidden_.contains(s.parent);
            if (inHidden || !s.visible)
                later->hidden_.insert(s.name);
            if (inHidden || (!s.visible && s.kind != Kind::Frame)) {
                QWidget* parent = builtParent(root, s, index);
                if (parent && (!place || place->parentWidget() != parent)) {
                    place = new QWidget(parent);
                    place->hide();
                }
                later->rows_.push_back({&s, parent ? place : nullptr});
                continue;
            }
            place = nullptr;
        }
        QWidget* parent = root;
        if (s.parent) {
            if (lastParentName && std::strcmp(lastParentName, s.parent) == 0) {
                parent = lastParent;
            } else {
                parent = parentOf(root, s, index);
                lastParentName = s.parent;
                lastParent = parent;
            }
        }
        // A hidden frame of a fixed size gets its caption with the held-back controls.
        const bool captionLater = later && !s.visible && s.kind == Kind::Frame && s.caption && !(s.flags & AutoSize) &&
                                  (s.width != 0 || s.height != 0);
        QWidget* w = buildRow(parent, s, index, !captionLater);
        if (captionLater) {
            auto* frame = static_cast<CaptionFrame*>(w);
            frame->setCaptionLater(QString::fromUtf8(s.caption));
            later->captions_.push_back(frame);
        }
    }
}

void buildHeldBack(QWidget* root, HeldBack& later, Index* index) {
    // Taken first: a control made here may not add to the list being built.
    for (CaptionFrame* frame : std::exchange(later.captions_, {})) frame->applyCaptionLater();
    const std::vector<HeldBack::Entry> rows = std::move(later.rows_);
    later.rows_.clear();
    std::vector<QWidget*> places;
    for (const HeldBack::Entry& e : rows) {
        QWidget* parent = parentOf(root, *e.row, index);
        QWidget* w = buildRow(parent, *e.row, index);
        // A run of controls goes under its stand-in one after another, so in their order.
        if (e.place) {
            w->stackUnder(e.place);
            if (places.empty() || places.back() != e.place)
                places.push_back(e.place);
        }
        // A child added to a widget on the screen is not shown with it.
        if (e.row->visible && parent->isVisible())
            w->show();
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    qDeleteAll(places);
}

}  // namespace ControlTable
