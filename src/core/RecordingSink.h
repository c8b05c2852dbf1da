// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ListingSink.h"

#include <QStringList>

// A sink that keeps what it was given, for tests and benchmarks. Each line of the transcript is one
// call: a printed line as "<style>|<text>" where the style is B, I and U (or "-" each) for bold,
// italic and underline; "~empty" for an empty line, "~page", "~end", "~font <name>", "~size <points>".
class RecordingSink final : public ListingSink {
public:
    void setFontName(const QString& family) override;
    void setFontSize(double points) override;
    void setBold(bool on) override { bold_ = on; }
    void setUnderline(bool on) override { underline_ = on; }
    void setItalic(bool on) override { italic_ = on; }
    void printLine(const QString& text) override;
    void printEmptyLine() override;
    void newPage() override;
    bool endDocument() override;
    QString error() const override { return failure; }

    // The pages' printed text, lines without style (empty lines as ""), split at each new page.
    QList<QStringList> pages() const;

    QStringList transcript;
    bool ended = false;
    // Set by a test to make endDocument() fail with this text.
    QString failure;

private:
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
};
