// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/KvtmlReader.h"

#include "vdbtool/HtmlEntities.h"
#include "vdbtool/Meanings.h"
#include "vdbtool/TextDecoding.h"
#include "vdbtool/WordTypes.h"

#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <map>
#include <set>

namespace KvtmlReader {

namespace {

using Kind = Loss::Kind;

// What one language's side of an entry holds beside its text, as (kind, text), in the file's order.
struct Translation {
    QString text;
    QStringList examples;
    std::vector<std::pair<Kind, QString>> extras;
};

struct RawEntry {
    QString id;
    int line = 0;
    QHash<QString, Translation> translations;  // by language id
};

struct Identifier {
    QString id;
    QString locale;
    QString name;
    int column = 0;  // from 1, in the file's order
};

// Reads the text of the element the reader stands on, whatever markup it holds. An entity the file's
// DTD would declare (the reader reads no DTD) comes as a reference without text: HTML's names are
// read as HTML reads them, and any other stops the reading rather than vanish from the text.
QString textOf(QXmlStreamReader& xml, const QString& between = {}) {
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                if (!between.isEmpty() && !text.isEmpty() && !text.endsWith(between))
                    text += between;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
                if (!between.isEmpty() && xml.isWhitespace())
                    break;
                text += between.isEmpty() ? xml.text().toString() : xml.text().trimmed().toString();
                break;
            case QXmlStreamReader::EntityReference:
                if (!xml.text().isEmpty()) {
                    text += xml.text();
                } else {
                    const QString known = HtmlEntities::text(xml.name().toString());
                    if (known.isNull())
                        xml.raiseError(QStringLiteral("the entity &%1; is not one of HTML's, and this file does not "
                                                      "say what it stands for")
                                           .arg(xml.name()));
                    text += known;
                }
                break;
            default:
                break;
        }
    }
    return text;
}

// A <translation id="…"/> list inside a word-type, synonym or antonym element, as (entry id,
// translation id).
using Member = std::pair<QString, QString>;

void readMembers(QXmlStreamReader& xml, std::vector<Member>& members) {
    // The reader stands on an <entry>; its children are <translation id> elements.
    const QString entry = xml.attributes().value(QLatin1String("id")).toString();
    bool any = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("translation")) {
            members.emplace_back(entry, xml.attributes().value(QLatin1String("id")).toString());
            any = true;
        }
        xml.skipCurrentElement();
    }
    if (!any)
        members.emplace_back(entry, QString());
}

struct Lesson {
    QString name;
    std::size_t entries = 0;
};

struct Document {
    QString generator;
    QString title;
    QString author;
    std::vector<Identifier> identifiers;
    // As they come, every one: a hand-made file may leave out the ids or repeat one.
    std::vector<RawEntry> entries;
    std::map<QString, std::size_t> firstWithId;
    std::map<Member, std::int16_t> wordTypes;  // (entry, translation) -> code
    std::vector<std::pair<Member, Member>> synonyms;
    std::vector<std::pair<Member, Member>> antonyms;
    std::vector<std::pair<Member, Member>> falseFriends;
    std::vector<Lesson> lessons;
};

// Word types and lessons are classes and their refinements; far deeper nesting is no vocabulary
// file, and reading it would run out of stack.
constexpr int kMaxContainerDepth = 32;

void readWordTypes(QXmlStreamReader& xml, std::int16_t outer, Document& doc, int depth = 1) {
    if (depth > kMaxContainerDepth) {
        xml.raiseError(QStringLiteral("word types nested more than %1 deep").arg(kMaxContainerDepth));
        return;
    }
    QString name;
    QString special;
    std::vector<Member> members;
    // The peers write the name and the special type before the inner containers; the code is fixed
    // when the first inner container or the end comes.
    std::int16_t code = outer;
    bool coded = false;
    const auto ensureCode = [&] {
        if (!coded) {
            code = WordTypes::codeOfContainer(special, name, outer);
            coded = true;
        }
    };
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        if (tag == QLatin1String("name")) {
            name = textOf(xml);
        } else if (tag == QLatin1String("specialwordtype")) {
            special = textOf(xml);
        } else if (tag == QLatin1String("entry")) {
            readMembers(xml, members);
        } else if (tag == QLatin1String("container")) {
            ensureCode();
            readWordTypes(xml, code, doc, depth + 1);
        } else {
            xml.skipCurrentElement();
        }
    }
    ensureCode();
    // An inner container ends first: its finer code stays.
    for (const Member& m : members) doc.wordTypes.emplace(m, code);
}

void readLesson(QXmlStreamReader& xml, Document& doc, int depth = 1) {
    if (depth > kMaxContainerDepth) {
        xml.raiseError(QStringLiteral("lessons nested more than %1 deep").arg(kMaxContainerDepth));
        return;
    }
    const std::size_t at = doc.lessons.size();
    doc.lessons.push_back({});
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        if (tag == QLatin1String("name")) {
            doc.lessons[at].name = textOf(xml);
        } else if (tag == QLatin1String("entry")) {
            ++doc.lessons[at].entries;
            xml.skipCurrentElement();
        } else if (tag == QLatin1String("container")) {
            readLesson(xml, doc, depth + 1);
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Runs `read` on each child of the current element named `name`, which reads it to its end, and
// skips the other children.
template <class Read>
void eachChild(QXmlStreamReader& xml, QLatin1StringView name, Read read) {
    while (xml.readNextStartElement()) {
        if (xml.name() == name)
            read();
        else
            xml.skipCurrentElement();
    }
}

void readInformation(QXmlStreamReader& xml, Document& doc) {
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("title"))
            doc.title = textOf(xml);
        else if (xml.name() == QLatin1String("author"))
            doc.author = textOf(xml);
        else if (xml.name() == QLatin1String("generator"))
            doc.generator = textOf(xml);
        else
            xml.skipCurrentElement();
    }
}

void readIdentifier(QXmlStreamReader& xml, Document& doc) {
    Identifier id;
    id.id = xml.attributes().value(QLatin1String("id")).toString();
    id.column = static_cast<int>(doc.identifiers.size()) + 1;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("locale"))
            id.locale = textOf(xml).trimmed();
        else if (xml.name() == QLatin1String("name"))
            id.name = textOf(xml).trimmed();
        else
            xml.skipCurrentElement();
    }
    doc.identifiers.push_back(id);
}

// The parts of a translation that hold words no record field takes.
struct Extra {
    const char* tag;
    Kind kind;
    const char* between;  // parts of a compound element joined so; none for plain text
};
constexpr Extra kExtras[] = {
    {"comment", Kind::Comment, nullptr},         {"pronunciation", Kind::Pronunciation, nullptr},
    {"paraphrase", Kind::Paraphrase, nullptr},   {"antonym", Kind::Antonym, nullptr},
    {"conjugation", Kind::VerbForms, ", "},      {"declension", Kind::NounForms, ", "},
    {"comparison", Kind::ComparisonForms, ", "}, {"multiplechoice", Kind::MultipleChoice, "; "},
    {"image", Kind::Picture, nullptr},           {"sound", Kind::Sound, nullptr},
};

// A grade worth keeping: a practice has been made.
QString gradeOf(QXmlStreamReader& xml) {
    QString current;
    QString count;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("currentgrade"))
            current = textOf(xml).trimmed();
        else if (xml.name() == QLatin1String("count"))
            count = textOf(xml).trimmed();
        else
            xml.skipCurrentElement();
    }
    if (current.toInt() == 0 && count.toInt() == 0)
        return {};
    return QStringLiteral("grade %1, practised %2 times")
        .arg(current.isEmpty() ? QStringLiteral("0") : current, count.isEmpty() ? QStringLiteral("0") : count);
}

void readEntry(QXmlStreamReader& xml, Document& doc) {
    RawEntry entry;
    entry.id = xml.attributes().value(QLatin1String("id")).toString();
    entry.line = static_cast<int>(xml.lineNumber());
    eachChild(xml, QLatin1String("translation"), [&] {
        Translation t;
        const QString language = xml.attributes().value(QLatin1String("id")).toString();
        while (xml.readNextStartElement()) {
            const auto tag = xml.name();
            if (tag == QLatin1String("text")) {
                t.text = textOf(xml);
                continue;
            }
            if (tag == QLatin1String("example")) {
                t.examples.append(textOf(xml));
                continue;
            }
            if (tag == QLatin1String("grade")) {
                if (const QString grade = gradeOf(xml); !grade.isEmpty())
                    t.extras.emplace_back(Kind::Grades, grade);
                continue;
            }
            const auto extra = std::find_if(std::begin(kExtras), std::end(kExtras),
                                            [&](const Extra& e) { return tag == QLatin1String(e.tag); });
            if (extra == std::end(kExtras)) {
                xml.skipCurrentElement();
                continue;
            }
            const QString text =
                textOf(xml, extra->between ? QString::fromLatin1(extra->between) : QString()).trimmed();
            if (!text.isEmpty())
                t.extras.emplace_back(extra->kind, text);
        }
        entry.translations.insert(language, t);
    });
    doc.firstWithId.emplace(entry.id, doc.entries.size());
    doc.entries.push_back(std::move(entry));
}

void readPairs(QXmlStreamReader& xml, std::vector<std::pair<Member, Member>>& pairs) {
    eachChild(xml, QLatin1String("pair"), [&] {
        std::vector<Member> pair;
        eachChild(xml, QLatin1String("entry"), [&] { readMembers(xml, pair); });
        if (pair.size() == 2)
            pairs.emplace_back(pair[0], pair[1]);
    });
}

void readDocument(QXmlStreamReader& xml, Document& doc) {
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        if (tag == QLatin1String("information"))
            readInformation(xml, doc);
        else if (tag == QLatin1String("identifiers"))
            eachChild(xml, QLatin1String("identifier"), [&] { readIdentifier(xml, doc); });
        else if (tag == QLatin1String("entries"))
            eachChild(xml, QLatin1String("entry"), [&] { readEntry(xml, doc); });
        else if (tag == QLatin1String("wordtypes"))
            eachChild(xml, QLatin1String("container"), [&] { readWordTypes(xml, 0, doc); });
        else if (tag == QLatin1String("lessons"))
            eachChild(xml, QLatin1String("container"), [&] { readLesson(xml, doc); });
        else if (tag == QLatin1String("synonym"))
            readPairs(xml, doc.synonyms);
        else if (tag == QLatin1String("antonym"))
            readPairs(xml, doc.antonyms);
        else if (tag == QLatin1String("falsefriend"))
            readPairs(xml, doc.falseFriends);
        else
            xml.skipCurrentElement();
    }
}

// Languages are matched by locale ("es", "es_MX"), then by name, in English or in the language
// itself, then by column number.
QString normal(const QString& s) {
    QString n = s.trimmed().toLower();
    n.replace(QLatin1Char('-'), QLatin1Char('_'));
    return n;
}

// The names a locale's language goes by: "spanish", "español", and the other name Spain gives it.
QStringList namesOf(const QString& locale) {
    const QLocale l(locale);
    if (l.language() == QLocale::C || normal(locale).size() < 2 || normal(locale).size() > 6)
        return {};
    QStringList names{normal(QLocale::languageToString(l.language())), normal(l.nativeLanguageName())};
    if (l.language() == QLocale::Spanish)
        names.append(QStringLiteral("castellano"));
    return names;
}

// Whether `id` is the language `wanted` names, at one of the matching steps.
bool matchesAt(int step, const Identifier& id, const QString& wanted) {
    const QString w = normal(wanted);
    const QString locale = normal(id.locale);
    const QString name = normal(id.name);
    switch (step) {
        case 0:
            return !locale.isEmpty() && locale == w;
        case 1:
            return !locale.isEmpty() && locale.startsWith(w + QLatin1Char('_'));
        case 2:
            return (!name.isEmpty() && name == w) || (!locale.isEmpty() && locale == w);
        default: {
            // A code asked for and a language named in the file ("Spanish" for "es"), or a name asked
            // for and a code in the file.
            const QStringList wantedNames = namesOf(wanted);
            const QStringList fileNames = namesOf(id.locale);
            return (!name.isEmpty() && wantedNames.contains(name)) ||
                   (!locale.isEmpty() && wantedNames.contains(locale)) || fileNames.contains(w);
        }
    }
}

QString described(const Identifier& id) {
    QString s = QString::number(id.column);
    if (!id.name.isEmpty())
        s += QStringLiteral(" \"%1\"").arg(id.name);
    if (!id.locale.isEmpty() && normal(id.locale) != normal(id.name))
        s += QStringLiteral(" (%1)").arg(id.locale);
    return s;
}

QString describedAll(const std::vector<const Identifier*>& ids) {
    QStringList parts;
    for (const Identifier* id : ids) parts.append(described(*id));
    return parts.join(QStringLiteral(", "));
}

struct Choice {
    const Identifier* id = nullptr;
    std::vector<const Identifier*> several;  // the languages it could be, when it names more than one
};

Choice choose(const std::vector<Identifier>& ids, const QString& wanted) {
    bool number = false;
    const int column = wanted.trimmed().toInt(&number);
    if (number)
        return {column >= 1 && column <= static_cast<int>(ids.size()) ? &ids[static_cast<std::size_t>(column - 1)]
                                                                      : nullptr,
                {}};
    for (int step = 0; step < 4; ++step) {
        std::vector<const Identifier*> found;
        for (const Identifier& id : ids)
            if (matchesAt(step, id, wanted))
                found.push_back(&id);
        if (found.size() == 1)
            return {found.front(), {}};
        if (found.size() > 1)
            return {nullptr, found};
    }
    return {};
}

// Why the two languages cannot be chosen, or empty.
QString languageProblem(const Document& doc, const Languages& languages, const Choice& key, const Choice& meaning) {
    std::vector<const Identifier*> all;
    for (const Identifier& id : doc.identifiers) all.push_back(&id);
    const QString known = all.empty() ? QStringLiteral("none") : describedAll(all);
    const QString byColumn = all.size() >= 2 ? QStringLiteral(", as --key-lang=1 --meaning-lang=2") : QString();
    for (const auto& [choice, wanted] : {std::pair{&key, languages.key}, {&meaning, languages.meaning}})
        if (!choice->several.empty())
            return QStringLiteral(
                       "\"%1\" names %2 of the file's languages (%3); --key-lang and --meaning-lang "
                       "choose them by column%4")
                .arg(wanted, QString::number(choice->several.size()), describedAll(choice->several), byColumn);
    if (!key.id || !meaning.id)
        return QStringLiteral(
                   "the file holds no language \"%1\" beside \"%2\" (its languages: %3); --key-lang and "
                   "--meaning-lang choose them by locale, name or column%4")
            .arg(!key.id ? languages.key : languages.meaning, !key.id ? languages.meaning : languages.key, known,
                 byColumn);
    if (key.id == meaning.id)
        return QStringLiteral(
                   "\"%1\" and \"%2\" both name language %3 (its languages: %4); --key-lang and "
                   "--meaning-lang choose them by column%5")
            .arg(languages.key, languages.meaning, described(*key.id), known, byColumn);
    return {};
}

// A file this tool wrote holds a VDB file's records one for one, the empty ones too.
bool writtenByVdbtool(const Document& doc) {
    return doc.generator.startsWith(QLatin1String("vdbtool"));
}

}  // namespace

bool looksLikeXml(const QByteArray& bytes) {
    QByteArray start = bytes.left(512);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    start = start.trimmed();
    return start.startsWith("<?xml") || start.startsWith("<!DOCTYPE kvtml") || start.startsWith("<kvtml");
}

std::variant<Vocabulary, Refusal> read(const QByteArray& bytes, const Languages& languages) {
    QXmlStreamReader xml(bytes);
    // A file saved in another encoding than the UTF-8 it says (or that XML takes when it says none)
    // stops the reader before its first line is read: the line to name is that of the first bad byte.
    const auto xmlRefusal = [&]() -> Refusal {
        const QByteArray declaration = bytes.left(bytes.indexOf("?>") + 2).toLower();
        const bool utf8 = !declaration.contains("encoding=") || declaration.contains("utf-8");
        if (const int bad = utf8 ? badUtf8Line(bytes) : 0; bad > 0)
            return {bad, QStringLiteral("the text is not UTF-8 here, though the file is read as UTF-8 (saved in "
                                        "another encoding without saying so?)")};
        return {static_cast<int>(xml.lineNumber()), xml.errorString()};
    };
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("kvtml")) {
        if (xml.hasError())
            return xmlRefusal();
        return Refusal{static_cast<int>(xml.lineNumber()), QStringLiteral("the file is XML but not KVTML")};
    }
    const QString version = xml.attributes().value(QLatin1String("version")).toString();
    if (!version.startsWith(QLatin1Char('2')))
        return Refusal{static_cast<int>(xml.lineNumber()),
                       QStringLiteral("KVTML version \"%1\"; only version 2 files are read (open and save the file "
                                      "in KWordQuiz or Parley to make one)")
                           .arg(version)};
    Document doc;
    readDocument(xml, doc);
    if (xml.hasError())
        return xmlRefusal();

    const Choice keyChoice = choose(doc.identifiers, languages.key);
    const Choice meaningChoice = choose(doc.identifiers, languages.meaning);
    if (const QString problem = languageProblem(doc, languages, keyChoice, meaningChoice); !problem.isEmpty())
        return Refusal{0, problem};
    const Identifier* key = keyChoice.id;
    const Identifier* meaning = meaningChoice.id;

    Vocabulary v;
    if (!doc.title.isEmpty() || !doc.author.isEmpty()) {
        Entry header;
        header.key = doc.title.trimmed();
        header.meaning1 = doc.author.trimmed();
        v.header = header;
    }
    const auto textOfMember = [&](const Member& m, const QString& language) {
        const auto it = doc.firstWithId.find(m.first);
        return it == doc.firstWithId.end() ? QString()
                                           : doc.entries[it->second].translations.value(language).text.trimmed();
    };
    // Synonyms of the meaning may give meaning 2; those of the key word, and antonyms and false friends,
    // have no field.
    std::map<QString, QStringList> synonymsOf;  // entry id -> its synonyms in the meaning language
    std::map<QString, std::vector<std::pair<Kind, QString>>> pairedOf;
    const auto onSide = [](const Member& m, const Identifier* side) {
        return m.second.isEmpty() || m.second == side->id;
    };
    const auto pairs = [&](const std::vector<std::pair<Member, Member>>& list, Kind kind) {
        for (const auto& [a, b] : list)
            for (const auto& [one, other] : {std::pair{a, b}, {b, a}}) {
                if (kind == Kind::FurtherSynonym && onSide(one, meaning) && onSide(other, meaning)) {
                    synonymsOf[one.first].append(textOfMember(other, meaning->id));
                } else if (onSide(one, key) || onSide(one, meaning)) {
                    const Identifier* side = onSide(one, meaning) ? meaning : key;
                    const QString text = textOfMember(other, other.second.isEmpty() ? side->id : other.second);
                    if (!text.isEmpty())
                        pairedOf[one.first].emplace_back(kind, text);
                }
            }
    };
    pairs(doc.synonyms, Kind::FurtherSynonym);
    pairs(doc.antonyms, Kind::Antonym);
    pairs(doc.falseFriends, Kind::FalseFriend);

    std::map<QString, int> otherLanguages;  // id -> entries with text in it
    const bool keepEmpty = writtenByVdbtool(doc);
    std::set<QString> seenIds;
    for (const RawEntry& raw : doc.entries) {
        const QString& id = raw.id;
        const bool firstOfId = seenIds.insert(id).second;
        const Translation k = raw.translations.value(key->id);
        const Translation m = raw.translations.value(meaning->id);
        for (auto it = raw.translations.constBegin(); it != raw.translations.constEnd(); ++it)
            if (it.key() != key->id && it.key() != meaning->id && !it.value().text.trimmed().isEmpty())
                ++otherLanguages[it.key()];

        Entry e;
        e.line = raw.line;
        e.key = k.text.trimmed();
        std::vector<Loss> losses;
        Meanings::fill(e, Meanings::split(m.text), losses);
        if (const auto s = synonymsOf.find(id); s != synonymsOf.end() && firstOfId) {
            QStringList synonyms;
            for (const QString& synonym : s->second) synonyms += Meanings::split(synonym);
            Meanings::fill(e, synonyms, losses, Kind::FurtherSynonym);
        }
        // Examples as written: an example may end in blanks or hold a line break. Example 1 is the one in
        // the meaning's language and example 2 its translation, as the starter vocabulary has them.
        e.example1 = m.examples.value(0);
        e.example2 = k.examples.value(0);
        for (const Translation* side : {&m, &k}) {
            for (qsizetype i = 1; i < side->examples.size(); ++i)
                losses.push_back({Kind::FurtherExample, raw.line, side->examples.at(i)});
            for (const auto& [kind, text] : side->extras) losses.push_back({kind, raw.line, text});
        }
        if (const auto p = pairedOf.find(id); p != pairedOf.end() && firstOfId)
            for (const auto& [kind, text] : p->second) losses.push_back({kind, raw.line, text});
        // The gender of a noun, the kind of a verb, belong to the Spanish word: the meaning's side.
        for (const QString& language : {meaning->id, key->id, QString()})
            if (const auto t = doc.wordTypes.find({id, language}); t != doc.wordTypes.end()) {
                e.partOfSpeech = t->second;
                break;
            }

        if (!keepEmpty && e.key.isEmpty() && e.meaning1.isEmpty() && e.meaning2.isEmpty()) {
            // No vocabulary: what else it held is said, the entry is not kept.
            QStringList lost;
            for (const Loss& l : losses) lost.append(l.text);
            Meanings::skipWordless(v, e, lost);
            continue;
        }
        v.losses.insert(v.losses.end(), losses.begin(), losses.end());
        v.entries.push_back(e);
    }
    for (const Identifier& id : doc.identifiers)
        if (const auto it = otherLanguages.find(id.id); it != otherLanguages.end())
            v.losses.push_back({Kind::Language, 0,
                                QStringLiteral("the language %1, text in %2 %3")
                                    .arg(described(id), QString::number(it->second),
                                         it->second == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))});
    QStringList lessons;
    for (const Lesson& l : doc.lessons)
        if (l.entries > 0)
            lessons.append(QStringLiteral("\"%1\"").arg(l.name));
    if (lessons.size() > 1)
        v.losses.push_back({Kind::Lessons, 0,
                            QStringLiteral("the grouping into %1 lessons (%2)")
                                .arg(lessons.size())
                                .arg(lessons.join(QStringLiteral(", ")))});
    if (v.entries.empty() && v.skippedEmpty > 0)
        v.whyNoEntry = QStringLiteral("its %1 %2 no text on either side")
                           .arg(v.skippedEmpty)
                           .arg(v.skippedEmpty == 1 ? QStringLiteral("entry holds") : QStringLiteral("entries hold"));
    return v;
}

}  // namespace KvtmlReader
