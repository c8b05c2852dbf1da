// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/KvtmlReader.h"

#include "vdbtool/HtmlEntities.h"
#include "vdbtool/WordTypes.h"

#include <QHash>
#include <QXmlStreamReader>

#include <map>

namespace KvtmlReader {

namespace {

struct Translation {
    QString text;
    QString example;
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
};

// Reads the text of the element the reader stands on, whatever markup it holds. An entity the file's
// DTD would declare (the reader reads no DTD) comes as a reference without text: HTML's names are
// read as HTML reads them, and any other stops the reading rather than vanish from the text.
QString textOf(QXmlStreamReader& xml) {
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
                text += xml.text();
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

bool sameLanguage(const Identifier& id, const QString& wanted) {
    const QString w = wanted.trimmed().toLower();
    const QString locale = id.locale.trimmed().toLower();
    return locale == w || locale.startsWith(w + QLatin1Char('_')) || locale.startsWith(w + QLatin1Char('-')) ||
           id.name.trimmed().toLower() == w;
}

// A <translation id="…"/> list inside a word-type or synonym element, as (entry id, translation id).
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

struct Document {
    QString title;
    QString author;
    std::vector<Identifier> identifiers;
    // As they come, every one: a hand-made file may leave out the ids or repeat one.
    std::vector<RawEntry> entries;
    std::map<QString, std::size_t> firstWithId;
    std::map<Member, std::int16_t> wordTypes;  // (entry, translation) -> code
    std::vector<std::pair<Member, Member>> synonyms;
};

// Word types are a class and its refinements; far deeper nesting is no vocabulary file, and reading it
// would run out of stack.
constexpr int kMaxContainerDepth = 32;

void readContainer(QXmlStreamReader& xml, std::int16_t outer, Document& doc, int depth = 1) {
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
            readContainer(xml, code, doc, depth + 1);
        } else {
            xml.skipCurrentElement();
        }
    }
    ensureCode();
    // An inner container ends first: its finer code stays.
    for (const Member& m : members) doc.wordTypes.emplace(m, code);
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
        else
            xml.skipCurrentElement();
    }
}

void readIdentifier(QXmlStreamReader& xml, Document& doc) {
    Identifier id;
    id.id = xml.attributes().value(QLatin1String("id")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("locale"))
            id.locale = textOf(xml);
        else if (xml.name() == QLatin1String("name"))
            id.name = textOf(xml);
        else
            xml.skipCurrentElement();
    }
    doc.identifiers.push_back(id);
}

void readEntry(QXmlStreamReader& xml, Document& doc) {
    RawEntry entry;
    entry.id = xml.attributes().value(QLatin1String("id")).toString();
    entry.line = static_cast<int>(xml.lineNumber());
    eachChild(xml, QLatin1String("translation"), [&] {
        Translation t;
        const QString language = xml.attributes().value(QLatin1String("id")).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("text"))
                t.text = textOf(xml);
            else if (xml.name() == QLatin1String("example") && t.example.isEmpty())
                t.example = textOf(xml);
            else
                xml.skipCurrentElement();
        }
        entry.translations.insert(language, t);
    });
    doc.firstWithId.emplace(entry.id, doc.entries.size());
    doc.entries.push_back(std::move(entry));
}

void readSynonymPair(QXmlStreamReader& xml, Document& doc) {
    std::vector<Member> pair;
    eachChild(xml, QLatin1String("entry"), [&] { readMembers(xml, pair); });
    if (pair.size() == 2)
        doc.synonyms.emplace_back(pair[0], pair[1]);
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
            eachChild(xml, QLatin1String("container"), [&] { readContainer(xml, 0, doc); });
        else if (tag == QLatin1String("synonym"))
            eachChild(xml, QLatin1String("pair"), [&] { readSynonymPair(xml, doc); });
        else
            xml.skipCurrentElement();
    }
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
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("kvtml")) {
        if (xml.hasError())
            return Refusal{static_cast<int>(xml.lineNumber()), xml.errorString()};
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
        return Refusal{static_cast<int>(xml.lineNumber()), xml.errorString()};

    const auto find = [&](const QString& wanted) -> const Identifier* {
        for (const Identifier& id : doc.identifiers)
            if (sameLanguage(id, wanted))
                return &id;
        return nullptr;
    };
    const Identifier* key = find(languages.key);
    const Identifier* meaning = find(languages.meaning);
    if (!key || !meaning || key == meaning) {
        QStringList known;
        for (const Identifier& id : doc.identifiers) known.append(id.locale.isEmpty() ? id.name : id.locale);
        const QString missing = !key ? languages.key : languages.meaning;
        return Refusal{0, QStringLiteral("the file holds no language \"%1\" beside \"%2\" (its languages: %3); "
                                         "--key-lang and --meaning-lang choose them")
                              .arg(missing, !key ? languages.meaning : languages.key,
                                   known.isEmpty() ? QStringLiteral("none") : known.join(QStringLiteral(", ")))};
    }

    Vocabulary v;
    if (!doc.title.isEmpty() || !doc.author.isEmpty()) {
        Entry header;
        header.key = doc.title.trimmed();
        header.meaning1 = doc.author.trimmed();
        v.header = header;
    }
    std::map<QString, QString> synonymOf;  // entry id -> the text of its synonym in the meaning language
    for (const auto& [a, b] : doc.synonyms) {
        const auto textOfMember = [&](const Member& m) {
            const auto it = doc.firstWithId.find(m.first);
            return it == doc.firstWithId.end() ? QString()
                                               : doc.entries[it->second].translations.value(meaning->id).text;
        };
        if ((a.second.isEmpty() || a.second == meaning->id) && (b.second.isEmpty() || b.second == meaning->id)) {
            synonymOf.emplace(a.first, textOfMember(b));
            synonymOf.emplace(b.first, textOfMember(a));
        }
    }
    for (const RawEntry& raw : doc.entries) {
        const QString& id = raw.id;
        const Translation k = raw.translations.value(key->id);
        const Translation m = raw.translations.value(meaning->id);
        Entry e;
        e.line = raw.line;
        e.key = k.text.trimmed();
        const QStringList alternatives = m.text.split(QLatin1Char(';'));
        e.meaning1 = alternatives.value(0).trimmed();
        e.meaning2 = alternatives.value(1).trimmed();
        if (e.meaning2.isEmpty())
            if (const auto s = synonymOf.find(id); s != synonymOf.end())
                e.meaning2 = s->second.split(QLatin1Char(';')).value(0).trimmed();
        // Examples as written: an example may end in blanks or hold a line break. Example 1 is the one in
        // the meaning's language and example 2 its translation, as the starter vocabulary has them.
        e.example1 = m.example;
        e.example2 = k.example;
        for (const QString& language : {key->id, meaning->id, QString()})
            if (const auto t = doc.wordTypes.find({id, language}); t != doc.wordTypes.end()) {
                e.partOfSpeech = t->second;
                break;
            }
        v.entries.push_back(e);
    }
    return v;
}

}  // namespace KvtmlReader
