// SPDX-License-Identifier: GPL-3.0-or-later
// vdbtool: moves vocabulary between VDB files and the formats of other trainers and spreadsheets, and
// checks a VDB file's shape.
#include "vdbtool/Commands.h"
#include "vdbtool/ExitStatus.h"
#include "vdbtool/Help.h"

#include <QString>
#include <QStringList>

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    if (args.isEmpty())
        return Help::usageError(QStringLiteral("no command given"));
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h"))
        return Help::show(Help::overall());
    if (command == QLatin1String("help")) {
        if (args.isEmpty())
            return Help::show(Help::overall());
        const QString text = Help::of(args.first());
        return text.isEmpty() ? Help::usageError(QStringLiteral("unknown command '%1'").arg(args.first()))
                              : Help::show(text);
    }
    if (command == QLatin1String("--version"))
        return Help::show(Help::version());
    if (command == QLatin1String("export"))
        return exportCommand(args);
    if (command == QLatin1String("import"))
        return importCommand(args);
    if (command == QLatin1String("check"))
        return checkCommand(args);
    if (command.startsWith(QLatin1Char('-')))
        return Help::usageError(QStringLiteral("unknown option '%1'").arg(command));
    return Help::usageError(QStringLiteral("unknown command '%1'").arg(command));
}
