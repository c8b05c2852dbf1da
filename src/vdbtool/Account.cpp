// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/Account.h"

#include <algorithm>
#include <map>

namespace Account {

namespace {

using Kind = Loss::Kind;

// Puts into words what an import left out, as a short summary or a full report. A table gives each
// kind of loss its wording; a kind without wording brings its whole sentence in the loss's own
// text. The summary groups the losses by kind and names the first few cases, and summaryLeavesOut
// applies the same grouping and limit to tell whether cases went unnamed. The report takes the
// losses in the order given and groups nothing.
struct Phrase {
    Kind kind;
    const char* counted;  // "%1" is "2 entries"; none for a thing of the whole file
    const char* one;      // a case of it, for the report
};

// The order of the rows does not affect the output: the summary follows the values of the enum.
constexpr Phrase kPhrases[] = {
    {Kind::ThirdMeaning, "a third meaning in %1", "a third meaning"},
    {Kind::FurtherSynonym, "a further synonym in %1", "a further synonym"},
    {Kind::FurtherExample, "a further example in %1", "a further example"},
    {Kind::FurtherField, "a further field in %1", "a further field"},
    {Kind::Comment, "comments in %1", "a comment"},
    {Kind::Pronunciation, "pronunciations in %1", "a pronunciation"},
    {Kind::Paraphrase, "paraphrases in %1", "a paraphrase"},
    {Kind::Antonym, "antonyms in %1", "an antonym"},
    {Kind::FalseFriend, "false friends in %1", "a false friend"},
    {Kind::VerbForms, "verb forms in %1", "verb forms"},
    {Kind::NounForms, "noun forms in %1", "noun forms"},
    {Kind::ComparisonForms, "comparison forms in %1", "comparison forms"},
    {Kind::MultipleChoice, "multiple-choice answers in %1", "multiple-choice answers"},
    {Kind::Picture, "pictures in %1", "a picture"},
    {Kind::Sound, "sounds in %1", "a sound"},
    {Kind::Grades, "practice grades in %1", "practice grades"},
    {Kind::Tags, "tags in %1", "tags"},
    {Kind::EntryWithoutWords, "%1 with other text but no word on either side", "other text but no word on either side"},
    {Kind::Language, nullptr, nullptr},
    {Kind::Column, nullptr, nullptr},
    {Kind::Lessons, nullptr, nullptr},
    {Kind::TitleEnd, nullptr, nullptr},
    {Kind::SecondTitleLineEnd, nullptr, nullptr},
};

// Each kind that a loss can have needs its row in kPhrases: the search result is dereferenced
// without a test, and a kind not found would read past the table.
const Phrase& phraseOf(Kind kind) {
    return *std::find_if(std::begin(kPhrases), std::end(kPhrases), [&](const Phrase& p) { return p.kind == kind; });
}

constexpr std::size_t kNamed = 3;  // cases a summary line names

// A case's text as a summary shows it: quoted, one line, not too long to read.
QString shortened(const QString& text) {
    // Line breaks and runs of spaces become one space first, so the limit counts what is shown. A
    // text of 31 characters is cut to 29 and an ellipsis, 30 in all.
    QString s = text.simplified();
    if (s.size() > 30)
        s = s.left(29) + QChar(0x2026);
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Holds pointers into losses, which must stay alive and unchanged while the map is in use. The
// integer key sorts the kinds by enum value; within a kind the cases keep their order.
std::map<int, std::vector<const Loss*>> byKind(const std::vector<Loss>& losses) {
    std::map<int, std::vector<const Loss*>> kinds;
    for (const Loss& l : losses) kinds[static_cast<int>(l.kind)].push_back(&l);
    return kinds;
}

}  // namespace

QStringList summary(const std::vector<Loss>& losses) {
    QStringList lines;
    for (const auto& [kind, cases] : byKind(losses)) {
        const Phrase& p = phraseOf(static_cast<Kind>(kind));
        // A kind of the whole file is neither counted nor cut short: each case is a line of its
        // own.
        if (!p.counted) {
            for (const Loss* l : cases) lines.append(l->text);
            continue;
        }
        QStringList named;
        // A line number of 0 means that the case has no place in the file, so the text stands
        // alone.
        for (std::size_t i = 0; i < std::min(cases.size(), kNamed); ++i)
            named.append(cases[i]->line
                             ? QStringLiteral("line %1 %2").arg(cases[i]->line).arg(shortened(cases[i]->text))
                             : shortened(cases[i]->text));
        // Five cases give three named ones and "and 2 more".
        QString list = named.join(QStringLiteral(", "));
        if (cases.size() > kNamed)
            list += QStringLiteral(" and %1 more").arg(cases.size() - kNamed);
        const QString entries =
            cases.size() == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(cases.size());
        // The outer arg fills both places in one pass, so a "%2" inside a quoted text stays as it
        // is.
        lines.append(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(p.counted).arg(entries), list));
    }
    return lines;
}

// Kinds without a counted wording are passed over, since the summary gives their cases in full.
bool summaryLeavesOut(const std::vector<Loss>& losses) {
    for (const auto& [kind, cases] : byKind(losses))
        if (phraseOf(static_cast<Kind>(kind)).counted && cases.size() > kNamed)
            return true;
    return false;
}

QString report(const QString& file, const std::vector<Loss>& losses, const QString& lead) {
    QString out;
    for (const Loss& l : losses) {
        const Phrase& p = phraseOf(l.kind);
        // Both values go in by one call, which takes strings, hence the number's conversion; a
        // "%2" in the file name is then left alone.
        const QString where = l.line ? QStringLiteral("%1:%2").arg(file, QString::number(l.line)) : file;
        // One case a line, whatever the text holds.
        QString text = l.text;
        // Line breaks are written out as visible escapes rather than dropped, so the report still
        // shows where they stood.
        text.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        // Without a wording the text is already a full statement and goes in unquoted.
        if (p.one)
            out += QStringLiteral("%1: %2%3: \"%4\"\n").arg(where, lead, QString::fromLatin1(p.one), text);
        else
            out += QStringLiteral("%1: %2%3\n").arg(where, lead, text);
    }
    return out;
}

}  // namespace Account
