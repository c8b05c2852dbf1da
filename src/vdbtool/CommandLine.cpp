// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/CommandLine.h"

#include <algorithm>

namespace CommandLine {

Parsed parse(const QStringList& args, const std::vector<Option>& options) {
    Parsed p;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (optionsEnded || a == QLatin1String("-") || !a.startsWith(QLatin1Char('-'))) {
            p.operands.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (a == QLatin1String("-h")) {
            p.values.insert(QStringLiteral("help"), {});
            continue;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            p.error = QStringLiteral("unknown option '%1'").arg(a);
            return p;
        }
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        const QString name = a.mid(2, eq < 0 ? -1 : eq - 2);
        if (name == QLatin1String("help")) {
            p.values.insert(name, {});
            continue;
        }
        const auto known =
            std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.name == name; });
        if (known == options.end()) {
            p.error = QStringLiteral("unknown option '--%1'").arg(name);
            return p;
        }
        if (!known->takesValue) {
            if (eq >= 0) {
                p.error = QStringLiteral("option '--%1' takes no value").arg(name);
                return p;
            }
            p.values.insert(name, {});
        } else if (eq >= 0) {
            p.values.insert(name, a.mid(eq + 1));
        } else if (i + 1 < args.size()) {
            p.values.insert(name, args.at(++i));
        } else {
            p.error = QStringLiteral("option '--%1' needs a value").arg(name);
            return p;
        }
    }
    return p;
}

}  // namespace CommandLine
