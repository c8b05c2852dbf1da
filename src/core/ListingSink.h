// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where a listing goes, line by line: a printer, a PDF file or a recording. The font attributes apply
// to the lines printed while they are set; the document goes out only when it is ended.
class ListingSink {
public:
    // The most lines a listing page takes: 3 heading lines, 25 entries of two lines and 4 separators.
    static constexpr int MaxLinesPerPage = 57;

    virtual ~ListingSink() = default;

    virtual void setFontName(const QString& family) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setBold(bool on) = 0;
    virtual void setUnderline(bool on) = 0;
    virtual void setItalic(bool on) = 0;
    virtual void printLine(const QString& text) = 0;
    virtual void printEmptyLine() = 0;
    virtual void newPage() = 0;
    // Sends the document. False when it could not be sent whole; error() then says why.
    virtual bool endDocument() = 0;
    virtual QString error() const { return {}; }
};
