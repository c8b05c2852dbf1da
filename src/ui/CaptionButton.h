// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

// A push button whose caption wraps onto more lines when it is wider than the button, as the
// captions of this program's narrow buttons need. text() stays the caption as given.
class CaptionButton final : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // Where the caption is drawn.
    QRect captionRect() const;
    // Whether the caption, wrapped where it must be, is shown whole.
    bool captionFits() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter and the keypad's Enter press the focused button, as the space bar does, in any window.
    void keyPressEvent(QKeyEvent* event) override;
};
