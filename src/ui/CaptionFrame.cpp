// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CaptionFrame.h"

#include <QPainter>
#include <QPalette>

#include <utility>

namespace {

QString shownCaption(const QString& title) {
    // A single "&" marks the access key; "&&" is a literal ampersand.
    QString out;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == QLatin1Char('&') && i + 1 < title.size())
            ++i;
        out += title[i];
    }
    return out;
}

// The one-pixel outline of the pixels of `r`, drawn as four fills: much cheaper than stroking a
// rectangle with a pen, and the same pixels.
void outline(QPainter& p, const QRect& r, const QColor& color) {
    p.fillRect(r.left(), r.top(), r.width(), 1, color);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, color);
    p.fillRect(r.left(), r.top(), 1, r.height(), color);
    p.fillRect(r.right(), r.top(), 1, r.height(), color);
}

}  // namespace

QRect CaptionFrame::captionRect() const {
    const QString caption = shownCaption(title());
    if (caption.isEmpty())
        return {};
    const QFontMetrics fm = fontMetrics();
    const int blank = fm.horizontalAdvance(QLatin1Char(' '));
    return QRect(kCaptionIndent, 0, fm.horizontalAdvance(caption) + 2 * blank, fm.height());
}

void CaptionFrame::applyCaptionLater() {
    const QString caption = std::exchange(later_, QString());
    if (!caption.isEmpty() && title().isEmpty())
        setTitle(caption);
}

void CaptionFrame::setVisible(bool visible) {
    if (visible)
        applyCaptionLater();
    QGroupBox::setVisible(visible);
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect caption = captionRect();

    // An etched border through the middle of the caption: a dark line with a light one inside it.
    const QRect box = rect().adjusted(0, caption.height() / 2, -1, -1);
    outline(p, box, pal.color(QPalette::Dark));
    outline(p, box.translated(1, 1), pal.color(QPalette::Light));

    if (caption.isEmpty())
        return;
    p.fillRect(caption, pal.color(backgroundRole()));
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, title());
}
