// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a fuzz input becomes a file for vdbtool import. The first byte chooses:
//   bits 0-1: the reader: 0 KVTML, 1 Anki notes, 2 and 3 a spreadsheet's CSV or TSV;
//   KVTML, bits 2-4: the two languages asked for, by locale, name or column;
//   Anki, bits 5-7: the fields (from "#columns:" or by place for 0 and 7);
//   spreadsheet, bits 2-4: the separator (found from the text for 0 and 7), bits 5-7: the columns
//   (from the header row or the count of fields for 0 and 7).
// The rest of the input is the file, byte for byte.
#include "vdbtool/KvtmlReader.h"
#include "vdbtool/SheetReader.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

namespace ImportInput {

enum class Format { Kvtml, Anki, Sheet };

struct Input {
    Format format = Format::Sheet;
    KvtmlReader::Languages languages;
    SheetReader::Options sheet;
    QByteArray bytes;
};

inline constexpr std::array<const char*, 8> kLanguages = {"en", "es", "de", "en_GB", "Spanish", "1", "2", "3"};
inline constexpr std::array<char16_t, 8> kSeparators = {0, u'\t', u';', u',', u'|', u' ', u':', 0};
inline constexpr std::array<const char*, 8> kColumns = {
    nullptr,
    "key,meaning",
    "-,meaning,key",
    "record,key,meaning 1,meaning 2,example 1,example 2,part of speech",
    "key,meaning,meaning,example,example,pos",
    "meaning,example",
    "key,-,-,pos,record",
    nullptr,
};

// The first byte a seed of the format and options given starts with.
inline constexpr std::uint8_t kvtmlByte(int languages = 0) {
    return static_cast<std::uint8_t>(languages << 2);
}
inline constexpr std::uint8_t ankiByte(int columns = 0) {
    return static_cast<std::uint8_t>(1 | columns << 5);
}
inline constexpr std::uint8_t sheetByte(int separator = 0, int columns = 0) {
    return static_cast<std::uint8_t>(2 | separator << 2 | columns << 5);
}

inline Input parse(const std::uint8_t* data, std::size_t size) {
    Input in;
    if (size == 0)
        return in;
    const std::uint8_t first = data[0];
    in.bytes = QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    switch (first & 3) {
        case 0: {
            in.format = Format::Kvtml;
            // en to es, es to en, de to es, en_GB to en, en to Spanish, by columns 1 to 2, 2 to 1, 3 to 1.
            static constexpr std::array<std::array<int, 2>, 8> pairs = {
                {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {0, 4}, {5, 6}, {6, 5}, {7, 5}}};
            const auto& pair = pairs[(first >> 2) & 7];
            in.languages.key = QString::fromLatin1(kLanguages[static_cast<std::size_t>(pair[0])]);
            in.languages.meaning = QString::fromLatin1(kLanguages[static_cast<std::size_t>(pair[1])]);
            break;
        }
        case 1:
            in.format = Format::Anki;
            if (const char* c = kColumns[(first >> 5) & 7])
                in.sheet.columns =
                    std::get<std::vector<SheetReader::Column>>(SheetReader::parseColumns(QString::fromLatin1(c)));
            break;
        default: {
            in.format = Format::Sheet;
            if (const char16_t s = kSeparators[(first >> 2) & 7])
                in.sheet.separator = QChar(s);
            if (const char* c = kColumns[(first >> 5) & 7])
                in.sheet.columns =
                    std::get<std::vector<SheetReader::Column>>(SheetReader::parseColumns(QString::fromLatin1(c)));
            break;
        }
    }
    return in;
}

}  // namespace ImportInput
