// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/Meanings.h"

namespace Meanings {

QStringList split(const QString& text, QChar separator) {
    QStringList out;
    for (const QString& part : text.split(separator))
        if (!part.trimmed().isEmpty())
            out.append(part.trimmed());
    return out;
}

void fill(Entry& e, const QStringList& meanings, std::vector<Loss>& losses, Loss::Kind further) {
    QStringList left;
    for (const QString& m : meanings) {
        if (m == e.meaning1 || m == e.meaning2)
            continue;
        if (e.meaning1.isEmpty())
            e.meaning1 = m;
        else if (e.meaning2.isEmpty())
            e.meaning2 = m;
        else
            left.append(m);
    }
    if (!left.isEmpty())
        losses.push_back({further, e.line, left.join(QStringLiteral("; "))});
}

}  // namespace Meanings
