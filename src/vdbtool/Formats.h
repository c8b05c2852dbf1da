// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <optional>

// The formats vdbtool reads and writes, one table for both directions.
namespace Formats {

enum class Format { Csv, Tsv, Anki, Kvtml };

struct Description {
    Format format;
    const char* name;  // as --format names it
    QChar separator;   // the separator of a delimited format's lines, else none
};

// Every format, in the order the help lists them.
const std::array<Description, 4>& all();

// The format a --format value names, in any case; none for a name no format has.
std::optional<Format> ofName(const QString& name);
const Description& of(Format format);

// The usage problem of a --format value no format has, listing the names.
QString unknownName(const QString& given);

// A KVTML file's two languages unless the options choose others: the key word's and the meanings'.
inline const QString kDefaultKeyLanguage = QStringLiteral("en");
inline const QString kDefaultMeaningLanguage = QStringLiteral("es");

}  // namespace Formats
