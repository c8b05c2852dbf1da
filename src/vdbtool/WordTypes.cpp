// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/WordTypes.h"

#include "core/PartOfSpeech.h"

#include <QHash>

namespace WordTypes {

namespace {

QString folded(const QString& name) {
    QString s = name.trimmed().toLower();
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    s.replace(QLatin1Char('-'), QLatin1Char(' '));
    return s.simplified();
}

// Other names for the codes, beside the program's own.
const QHash<QString, std::int16_t>& otherNames() {
    static const QHash<QString, std::int16_t> names{
        {QStringLiteral("adj"), 1},        {QStringLiteral("adjectives"), 1},
        {QStringLiteral("adv"), 2},        {QStringLiteral("adverbs"), 2},
        {QStringLiteral("n"), 3},          {QStringLiteral("nouns"), 3},
        {QStringLiteral("noun f"), 31},    {QStringLiteral("nf"), 31},
        {QStringLiteral("feminine"), 31},  {QStringLiteral("noun (feminine)"), 31},
        {QStringLiteral("noun m"), 32},    {QStringLiteral("nm"), 32},
        {QStringLiteral("masculine"), 32}, {QStringLiteral("noun (masculine)"), 32},
        {QStringLiteral("v"), 4},          {QStringLiteral("verbs"), 4},
        {QStringLiteral("vt"), 41},        {QStringLiteral("vi"), 42},
        {QStringLiteral("misc"), 5},       {QStringLiteral("other"), 5},
        {QStringLiteral("interj"), 51},    {QStringLiteral("conj"), 52},
        {QStringLiteral("prep"), 6},       {QStringLiteral("prepositions"), 6},
    };
    return names;
}

// Refinements by name inside a class: the code of the class and the name give the finer code.
std::int16_t refinement(std::int16_t outer, const QString& name) {
    struct Fine {
        std::int16_t outer;
        const char* name;
        std::int16_t code;
    };
    static const Fine table[] = {
        {3, "feminine", 31},   {3, "female", 31},       {3, "masculine", 32},    {3, "male", 32},
        {4, "transitive", 41}, {4, "intransitive", 42}, {1, "ser", 11},          {1, "estar", 12},
        {1, "with ser", 11},   {1, "with estar", 12},   {5, "interjection", 51}, {5, "conjunction", 52},
    };
    for (const Fine& f : table)
        if (f.outer == outer && name == QLatin1String(f.name))
            return f.code;
    return 0;
}

}  // namespace

std::optional<std::int16_t> codeOfName(const QString& name) {
    const QString key = folded(name);
    if (key.isEmpty())
        return std::nullopt;
    for (std::int16_t code : {1, 11, 12, 2, 3, 31, 32, 4, 41, 42, 5, 51, 52, 6})
        if (folded(PartOfSpeechName(code)) == key)
            return code;
    if (const auto it = otherNames().constFind(key); it != otherNames().constEnd())
        return *it;
    return std::nullopt;
}

std::int16_t codeOfContainer(const QString& special, const QString& name, std::int16_t outer) {
    static const QHash<QString, std::int16_t> specials{
        {QStringLiteral("noun"), 3},         {QStringLiteral("noun/male"), 32},   {QStringLiteral("noun/female"), 31},
        {QStringLiteral("noun/neutral"), 3}, {QStringLiteral("verb"), 4},         {QStringLiteral("adjective"), 1},
        {QStringLiteral("adverb"), 2},       {QStringLiteral("conjunction"), 52},
    };
    const QString key = folded(name);
    if (const auto it = specials.constFind(special.trimmed().toLower()); it != specials.constEnd()) {
        // The peers give a refinement its class's special word type ("Transitive" inside "Verb" is a
        // verb): its name says more, and so does the container it sits in.
        const auto classOf = [](std::int16_t code) { return static_cast<std::int16_t>(code >= 10 ? code / 10 : code); };
        if (outer == 0 || classOf(outer) != *it)
            return *it;
        if (const std::int16_t fine = refinement(classOf(outer), key))
            return fine;
        return outer;
    }
    if (const std::int16_t fine = refinement(outer, key))
        return fine;
    if (const auto code = codeOfName(key))
        return *code;
    return outer;
}

const std::vector<Container>& kvtmlTree() {
    static const std::vector<Container> tree{
        {QStringLiteral("Noun"),
         QStringLiteral("noun"),
         3,
         {{QStringLiteral("Masculine"), QStringLiteral("noun/male"), 32, {}},
          {QStringLiteral("Feminine"), QStringLiteral("noun/female"), 31, {}}}},
        {QStringLiteral("Verb"),
         QStringLiteral("verb"),
         4,
         {{QStringLiteral("Transitive"), QStringLiteral("verb"), 41, {}},
          {QStringLiteral("Intransitive"), QStringLiteral("verb"), 42, {}}}},
        {QStringLiteral("Adjective"),
         QStringLiteral("adjective"),
         1,
         {{QStringLiteral("Ser"), QStringLiteral("adjective"), 11, {}},
          {QStringLiteral("Estar"), QStringLiteral("adjective"), 12, {}}}},
        {QStringLiteral("Adverb"), QStringLiteral("adverb"), 2, {}},
        {QStringLiteral("Preposition"), {}, 6, {}},
        {QStringLiteral("Miscellaneous"),
         {},
         5,
         {{QStringLiteral("Interjection"), {}, 51, {}},
          {QStringLiteral("Conjunction"), QStringLiteral("conjunction"), 52, {}}}},
    };
    return tree;
}

bool inKvtmlTree(std::int16_t code) {
    const auto in = [code](const std::vector<Container>& containers, const auto& self) -> bool {
        for (const Container& c : containers)
            if (c.code == code || self(c.inner, self))
                return true;
        return false;
    };
    return in(kvtmlTree(), in);
}

}  // namespace WordTypes
