// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/TextDecoding.h"

#include "core/CodePage.h"

#include <QStringDecoder>

int badUtf8Line(const QByteArray& bytes) {
    int line = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes.at(i) == '\n') {
            const QByteArray piece = bytes.mid(start, i - start);
            if (QString::fromUtf8(piece).toUtf8() != piece)
                return line;
            ++line;
            start = i + 1;
        }
    }
    return 0;
}

DecodedText decodeText(const QByteArray& bytes) {
    DecodedText out;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        out.encoding = QStringLiteral("UTF-16");
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        out.text = decoder(bytes.mid(2));
        if (decoder.hasError()) {
            out.errorLine = 1;
            out.error = QStringLiteral("the text is not UTF-16 although it begins with a UTF-16 byte order mark");
        }
        return out;
    }
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = bom ? bytes.mid(3) : bytes;
    if (const int line = badUtf8Line(body)) {
        if (bom) {
            out.errorLine = line;
            out.error = QStringLiteral("the text is not UTF-8 although it begins with a UTF-8 byte order mark");
            return out;
        }
        out.encoding = QStringLiteral("Windows-1252");
        out.text = CodePage::decode(body.constData(), static_cast<std::size_t>(body.size()));
        return out;
    }
    out.encoding = QStringLiteral("UTF-8");
    out.text = QString::fromUtf8(body);
    return out;
}
