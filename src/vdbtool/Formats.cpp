// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/Formats.h"

#include <QStringList>

namespace Formats {

const std::array<Description, 4>& all() {
    static const std::array<Description, 4> formats{{
        {Format::Csv, "csv", QChar(u',')},
        {Format::Tsv, "tsv", QChar(u'\t')},
        {Format::Anki, "anki", QChar()},
        {Format::Kvtml, "kvtml", QChar()},
    }};
    return formats;
}

std::optional<Format> ofName(const QString& name) {
    for (const Description& d : all())
        if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return d.format;
    return std::nullopt;
}

const Description& of(Format format) {
    for (const Description& d : all())
        if (d.format == format)
            return d;
    return all()[0];
}

QString unknownName(const QString& given) {
    QStringList names;
    for (const Description& d : all()) names.append(QLatin1String(d.name));
    const QString last = names.takeLast();
    return QStringLiteral("unknown format '%1' (%2 or %3)").arg(given, names.join(QStringLiteral(", ")), last);
}

}  // namespace Formats
