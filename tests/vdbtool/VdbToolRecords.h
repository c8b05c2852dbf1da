// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CoreFixtures.h"
#include "core/VdbFile.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Records as vdbtool's import stores them, and the first that differs between two files.
namespace VdbToolRecords {

// An entry as import stores it: record `number`, R2 1, texts NUL-filled.
inline VocabRecord stored(int number, const QString& l1, const QString& l21 = {}, const QString& l22 = {},
                          const QString& ex1 = {}, const QString& ex2 = {}, std::int16_t pos = 0) {
    VocabRecord r = Fixtures::record(l1, l21, l22, ex1, ex2, pos);
    r.R1 = static_cast<std::int16_t>(number);
    return r;
}

inline VocabRecord storedHeader(const QString& title = {}, const QString& second = {}) {
    return stored(1, title, second);
}

// A file of `entries`, numbered from 2, under `header`.
inline QByteArray fileOf(const VocabRecord& header, std::vector<VocabRecord> entries) {
    std::vector<VocabRecord> all{header};
    for (VocabRecord& e : entries) {
        e.R1 = static_cast<std::int16_t>(all.size() + 1);
        all.push_back(e);
    }
    return Fixtures::bytesOf(all);
}

// Empty when the two files hold the same bytes; else the first record that differs, in hex, or the
// lengths.
inline QString difference(const QByteArray& got, const QByteArray& expected) {
    if (got.size() != expected.size())
        return QStringLiteral("%1 bytes, not %2").arg(got.size()).arg(expected.size());
    for (qint64 n = 1; n <= got.size() / 126; ++n)
        if (!(VdbFile::recordAt(got, n) == VdbFile::recordAt(expected, n)))
            return QStringLiteral("record %1: %2")
                .arg(n)
                .arg(QString::fromLatin1(got.mid((n - 1) * 126, 126).toHex(' ')));
    return got == expected ? QString() : QStringLiteral("the bytes differ");
}

}  // namespace VdbToolRecords
