#include "ui/CaptionFrame.h"

#include <QPainter>
#include <QPalette>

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

}  // namespace

int CaptionFrame::captionWidth() const {
    const QString caption = shownCaption(title());
    if (caption.isEmpty())
        return 0;
    return kCaptionIndent + fontMetrics().horizontalAdvance(caption) + 2 * fontMetrics().horizontalAdvance(QLatin1Char(' '));
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QFontMetrics fm = fontMetrics();
    const QString caption = shownCaption(title());
    const int lineY = caption.isEmpty() ? 0 : fm.height() / 2;

    // An etched border: a dark line with a light one inside it.
    const QRect box = rect().adjusted(0, lineY, -1, -1);
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(pal.color(QPalette::Light));
    p.drawRect(box.adjusted(1, 1, 0, 0));

    if (caption.isEmpty())
        return;
    const int blank = fm.horizontalAdvance(QLatin1Char(' '));
    const QRect textRect(kCaptionIndent, 0, fm.horizontalAdvance(caption) + 2 * blank, fm.height());
    p.fillRect(textRect, pal.color(backgroundRole()));
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, title());
}
