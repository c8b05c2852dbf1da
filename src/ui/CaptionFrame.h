// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// A frame whose caption sits on its top border line, so that the controls placed inside it by
// twips start just below the line, not below a caption drawn above the border. The caption is
// drawn in full: a frame is laid out wide enough for its caption in its font.
class CaptionFrame final : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

    // Left edge of the caption, in pixels from the frame's left edge.
    static constexpr int kCaptionIndent = 6;
    // Where the caption is drawn, a blank either side included; empty without a caption.
    QRect captionRect() const;

    // A caption for a frame that starts hidden: measuring it loads its font, so it is set when the frame
    // is first shown or applyCaptionLater() is called, whichever comes first, unless the frame has been
    // given a caption meanwhile.
    void setCaptionLater(const QString& caption) { later_ = caption; }
    void applyCaptionLater();

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString later_;
};
