// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// Options as GNU commands take them: "--name value" or "--name=value", flags, "--" ending the options,
// "-" an operand (standard input or output), "-h" for "--help".
namespace CommandLine {

struct Option {
    QString name;  // without the dashes
    bool takesValue = false;
};

struct Parsed {
    QHash<QString, QString> values;  // a flag's value is empty
    QStringList operands;
    QString error;  // empty when the arguments were understood

    bool has(const QString& name) const { return values.contains(name); }
    QString value(const QString& name) const { return values.value(name); }
};

// A later value of an option replaces an earlier one. "--help" is always known.
Parsed parse(const QStringList& args, const std::vector<Option>& options);

}  // namespace CommandLine
