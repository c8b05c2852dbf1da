// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FitText.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>

namespace {

// The narrowest the font is made: below it a text is cut rather than squeezed past reading.
constexpr int kNarrowest = 75;

void fit(QLineEdit* box, int stretch) {
    QFont font = box->font();
    font.setStretch(stretch);
    const qreal wide = QFontMetricsF(font).horizontalAdvance(box->text());
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const QMargins margins = box->textMargins();
    // The box's own margin of two pixels a side, and a pixel of air.
    const qreal room = box->width() - 2 * frame - margins.left() - margins.right() - 2 * 2 - 2;
    int wanted = stretch;
    if (wide > room && wide > 0)
        wanted = std::max(kNarrowest, static_cast<int>(stretch * room / wide));
    QFont shown = box->font();
    if (shown.stretch() != wanted) {
        shown.setStretch(wanted);
        box->setFont(shown);
    }
}

}  // namespace

namespace FitText {

void keepWhole(QLineEdit* box) {
    const int stretch = box->font().stretch() > 0 ? box->font().stretch() : QFont::Unstretched;
    QObject::connect(box, &QLineEdit::textChanged, box, [box, stretch] { fit(box, stretch); });
    fit(box, stretch);
}

}  // namespace FitText
