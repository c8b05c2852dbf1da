// SPDX-License-Identifier: GPL-3.0-or-later
// The judge of vdbtool's KVTML, on the library KWordQuiz and Parley read and write vocabulary with.
//
//   kvtml_judge check FILE.kvtml LISTING.tsv   opens FILE as the peers do and holds every entry to the
//                                              listing (vdbtool export --format=tsv --header of the same
//                                              VDB file): both languages, the examples, the word types
//   kvtml_judge resave IN.kvtml OUT.kvtml      opens IN and saves it again, as a peer does
//   kvtml_judge write OUT.kvtml|OUT.csv        writes a vocabulary as Parley keeps one: three languages,
//                                              two lessons, word types with subtypes, comments, examples,
//                                              synonyms and antonyms; as the library's CSV for a .csv
//
// Each finding is a line on standard error; the last line of `check` is the verdict.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <KEduVocDocument>
#include <KEduVocExpression>
#include <KEduVocIdentifier>
#include <KEduVocLesson>
#include <KEduVocTranslation>
#include <KEduVocWordtype>
#include <cstdio>

namespace {

// Checks, resaves or writes KVTML files through the KEduVocDocument library and reports by exit
// code. main picks the command by its name and its exact number of arguments. check reads the
// listing into rows, opens the document and compares the two entry by entry in file order,
// counting mismatches as it goes; resave and write end with saveAs. Messages go through say to
// standard error. The exit code is 0 for success, 1 when the library fails or a mismatch is found,
// and 2 for a wrong command line or an unreadable listing.
void say(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

// vdbtool's own TSV: RFC 4180 quoting with tabs, CR LF line ends, a quoted field may span lines.
QList<QStringList> readListing(const QString& text) {
    // A row is added when its CR LF is reached, so a row counts once its line end is there.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Tested first, so that tabs and line ends inside quotes are taken as text and do not
        // split the field.
        if (quoted) {
            // Two quotes in a row stand for one: "a ""b""" reads as a "b". The second is skipped,
            // or it would be taken for the closing quote.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\t')) {
            row.append(field);
            // A CR without LF, or an LF alone, is not a line end here and falls through to the
            // last branch as text.
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            // The last field of a line has no tab after it, so it is added here.
            row.append(field);
            field.clear();
            rows.append(row);
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

// The word type a peer shows for a part-of-speech code: its name, the class's name above it, and
// the flags the library gives it (what Parley's practice by word type goes by).
struct Expected {
    // The value in the listing's seventh column. In kTypes a two-digit code starts with the digit
    // of its class, as 31 and 32 do under 3.
    int code;
    const char* name;
    const char* parent;  // none for a class of its own
    KEduVocWordFlags flags;
};

// A code that is not in the table, such as 0, is expected to give no word type at all. Flags do
// not always follow from the class: Conjunction has one of its own although Miscellaneous has
// none.
const Expected kTypes[] = {
    {1, "Adjective", nullptr, KEduVocWordFlag::Adjective},
    {11, "Ser", "Adjective", KEduVocWordFlag::Adjective},
    {12, "Estar", "Adjective", KEduVocWordFlag::Adjective},
    {2, "Adverb", nullptr, KEduVocWordFlag::Adverb},
    {3, "Noun", nullptr, KEduVocWordFlag::Noun},
    {31, "Feminine", "Noun", KEduVocWordFlag::Noun | KEduVocWordFlag::Feminine},
    {32, "Masculine", "Noun", KEduVocWordFlag::Noun | KEduVocWordFlag::Masculine},
    {4, "Verb", nullptr, KEduVocWordFlag::Verb},
    {41, "Transitive", "Verb", KEduVocWordFlag::Verb},
    {42, "Intransitive", "Verb", KEduVocWordFlag::Verb},
    {5, "Miscellaneous", nullptr, KEduVocWordFlag::NoInformation},
    {51, "Interjection", "Miscellaneous", KEduVocWordFlag::NoInformation},
    {52, "Conjunction", "Miscellaneous", KEduVocWordFlag::Conjunction},
    {6, "Preposition", nullptr, KEduVocWordFlag::NoInformation},
};

// Gives a type in the same form as check builds its expectation, "none" for null included, so that
// the two can be compared as strings.
QString typeName(KEduVocWordType* type) {
    if (!type)
        return QStringLiteral("none");
    QString name = type->name();
    auto* parent = static_cast<KEduVocWordType*>(type->parent());
    // The container at the top of the tree has no parent. A class directly under it therefore
    // keeps its bare name, as Noun, while a type one level deeper becomes Noun/Feminine.
    if (parent && parent->parent())
        name = parent->name() + QLatin1Char('/') + name;
    return QStringLiteral("%1 (flags %2)").arg(name).arg(static_cast<int>(type->wordType()), 0, 16);
}

// Goes on after a mismatch so that one run reports them all; it returns early when the listing
// cannot be read or the library does not open the document, and then there is no verdict line.
int check(const QString& kvtml, const QString& listingPath) {
    QFile listingFile(listingPath);
    if (!listingFile.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("cannot read %1").arg(listingPath));
        return 2;
    }
    QList<QStringList> listing = readListing(QString::fromUtf8(listingFile.readAll()));
    KEduVocDocument doc;
    const int opened = doc.open(QUrl::fromLocalFile(kvtml), KEduVocDocument::FileOpenReadOnly);
    if (opened != KEduVocDocument::NoError) {
        say(QStringLiteral("%1: the library does not open it: %2")
                .arg(kvtml, KEduVocDocument::errorDescription(opened)));
        return 1;
    }
    int mismatches = 0;
    // Equal strings pass silently. A difference is counted through the captured reference and
    // reported with the place, what was compared, and both values.
    const auto differs = [&](const QString& where, const QString& what, const QString& got, const QString& expected) {
        if (got == expected)
            return;
        ++mismatches;
        say(QStringLiteral("%1: %2 is \"%3\", not \"%4\"").arg(where, what, got, expected));
    };
    if (doc.identifierCount() != 2) {
        ++mismatches;
        say(QStringLiteral("%1 languages, not 2").arg(doc.identifierCount()));
    }
    // The header is record 1. It is taken out of the list, so that from here on row i of the
    // listing belongs to entry i of the document.
    if (!listing.isEmpty() && listing.first().value(0) == QLatin1String("1")) {
        const QStringList header = listing.takeFirst();
        // An empty title in the listing is not compared, whereas the author below is compared even
        // when empty.
        if (!header.value(1).isEmpty())
            differs(QStringLiteral("the file"), QStringLiteral("the title"), doc.title(), header.value(1));
        differs(QStringLiteral("the file"), QStringLiteral("the author"), doc.author(), header.value(2));
    }
    // Recursive also collects the entries of lessons nested below the root lesson.
    const QList<KEduVocExpression*> entries = doc.lesson()->entries(KEduVocContainer::Recursive);
    if (entries.size() != listing.size()) {
        ++mismatches;
        say(QStringLiteral("%1 entries, not %2").arg(entries.size()).arg(listing.size()));
    }
    // With unequal counts the shared front part is still compared. Pairs go by position, so one
    // entry lost in the middle shows up as differences in the records after it too.
    for (int i = 0; i < qMin(entries.size(), listing.size()); ++i) {
        const QStringList& e = listing.at(i);
        const QString where = QStringLiteral("record %1").arg(e.value(0));
        KEduVocTranslation* key = entries.at(i)->translation(0);
        KEduVocTranslation* meaning = entries.at(i)->translation(1);
        // Two meanings are expected as one text: año and curso become "año; curso". Without a
        // second meaning no separator is added.
        const QString meanings = e.value(3).isEmpty() ? e.value(2) : e.value(2) + QStringLiteral("; ") + e.value(3);
        differs(where, QStringLiteral("the first language's text"), key->text(), e.value(1));
        differs(where, QStringLiteral("the second language's text"), meaning->text(), meanings);
        // The blanks the editor fills an example with are no text; the library reads none.
        const auto filled = [](QString s) {
            while (s.endsWith(QLatin1Char(' '))) s.chop(1);
            return s;
        };
        // The examples cross over: column 4 belongs to the second language and column 5 to the
        // first.
        differs(where, QStringLiteral("the second language's example"), meaning->example(), filled(e.value(4)));
        differs(where, QStringLiteral("the first language's example"), key->example(), filled(e.value(5)));
        // An empty or non-numeric column gives 0, which has no row in kTypes, so "none" stays the
        // expected value.
        const int code = e.value(6).toInt();
        QString expected = QStringLiteral("none");
        for (const Expected& t : kTypes)
            if (t.code == code)
                expected =
                    QStringLiteral("%1 (flags %2)")
                        .arg(t.parent ? QStringLiteral("%1/%2").arg(QLatin1String(t.parent), QLatin1String(t.name))
                                      : QString::fromLatin1(t.name))
                        .arg(static_cast<int>(t.flags), 0, 16);
        // A record has a single code, so both languages must carry the same type.
        differs(where, QStringLiteral("the first language's word type"), typeName(key->wordType()), expected);
        differs(where, QStringLiteral("the second language's word type"), typeName(meaning->wordType()), expected);
    }
    // The first number is the document's entry count, which is more than the number compared when
    // the listing is shorter.
    say(QStringLiteral("%1 entries checked, %2 mismatches").arg(entries.size()).arg(mismatches));
    return mismatches == 0 ? 0 : 1;
}

// A failure to open names the input and a failure to save names the output, both with the
// library's own description.
int resave(const QString& in, const QString& out) {
    KEduVocDocument doc;
    const int opened = doc.open(QUrl::fromLocalFile(in), KEduVocDocument::FileIgnoreLock);
    if (opened != KEduVocDocument::NoError) {
        say(QStringLiteral("%1: %2").arg(in, KEduVocDocument::errorDescription(opened)));
        return 1;
    }
    const int saved = doc.saveAs(QUrl::fromLocalFile(out), KEduVocDocument::Kvtml, KEduVocDocument::FileIgnoreLock);
    if (saved != KEduVocDocument::NoError) {
        say(QStringLiteral("%1: %2").arg(out, KEduVocDocument::errorDescription(saved)));
        return 1;
    }
    return 0;
}

// Makes a type under parent and returns it, so that it can serve as parent in turn: first Noun
// under the root, then Masculine under Noun.
KEduVocWordType* wordType(KEduVocWordType* parent, const char* name, KEduVocWordFlags flags) {
    auto* type = new KEduVocWordType(QString::fromUtf8(name), parent);
    type->setWordType(flags);
    parent->appendChildContainer(type);
    return type;
}

// Builds a fixed vocabulary in memory and saves it. Each entry brings in a case of its own, so a
// change to one changes what a reader of the file is tried with.
int write(const QString& out) {
    KEduVocDocument doc;
    doc.setTitle(QStringLiteral("Casa y animales"));
    doc.setAuthor(QStringLiteral("Ana"));
    // The order fixes the indexes used below: translation 0 is English, 1 Spanish, 2 French. The
    // first pair names its type and the other two take it over.
    for (const auto& [name, locale] : {std::pair{"English", "en"}, {"Spanish", "es"}, {"French", "fr"}}) {
        KEduVocIdentifier id;
        id.setName(QString::fromLatin1(name));
        id.setLocale(QString::fromLatin1(locale));
        doc.appendIdentifier(id);
    }
    // As Parley makes them: a refinement carries its class's flags.
    KEduVocWordType* root = doc.wordTypeContainer();
    KEduVocWordType* noun = wordType(root, "Noun", KEduVocWordFlag::Noun);
    KEduVocWordType* masculine = wordType(noun, "Masculine", KEduVocWordFlag::Noun | KEduVocWordFlag::Masculine);
    KEduVocWordType* feminine = wordType(noun, "Feminine", KEduVocWordFlag::Noun | KEduVocWordFlag::Feminine);
    KEduVocWordType* verb = wordType(root, "Verb", KEduVocWordFlag::Verb);
    KEduVocWordType* transitive = wordType(verb, "Transitive", KEduVocWordFlag::Verb);
    KEduVocWordType* adjective = wordType(root, "Adjective", KEduVocWordFlag::Adjective);
    // This name differs from the "Ser" in kTypes, as a user's own subtype may.
    KEduVocWordType* withSer = wordType(adjective, "with ser", KEduVocWordFlag::Adjective);

    auto* animals = new KEduVocLesson(QStringLiteral("Animales"), doc.lesson());
    doc.lesson()->appendChildContainer(animals);
    auto* house = new KEduVocLesson(QStringLiteral("Casa"), doc.lesson());
    doc.lesson()->appendChildContainer(house);
    // Takes the texts in the order of the identifiers and returns the entry, so that types,
    // examples and links can be set on it afterwards.
    const auto entry = [](KEduVocLesson* lesson, const char* en, const char* es, const char* fr) {
        auto* e =
            new KEduVocExpression(QStringList{QString::fromUtf8(en), QString::fromUtf8(es), QString::fromUtf8(fr)});
        lesson->appendEntry(e);
        return e;
    };
    KEduVocExpression* dog = entry(animals, "dog", "perro", "chien");
    // The two languages differ here: the English word is a plain noun, the Spanish one a masculine
    // noun.
    dog->translation(0)->setWordType(noun);
    dog->translation(1)->setWordType(masculine);
    dog->translation(1)->setExample(QStringLiteral("El perro ladra."));
    dog->translation(0)->setExample(QStringLiteral("The dog barks."));
    dog->translation(1)->setComment(QStringLiteral("a pet"));
    dog->translation(1)->setPronunciation(QStringLiteral("PEH-rro"));
    // Three Spanish words in one text, parted by semicolons, with a word type on the Spanish side
    // alone.
    KEduVocExpression* car = entry(animals, "car", "coche; carro; auto", "voiture");
    car->translation(1)->setWordType(masculine);
    KEduVocExpression* open = entry(animals, "to open", "abrir", "ouvrir");
    open->translation(1)->setWordType(transitive);
    KEduVocExpression* big = entry(house, "big", "grande", "grand");
    big->translation(1)->setWordType(withSer);
    big->translation(1)->setParaphrase(QStringLiteral("de mucho tamaño"));
    KEduVocExpression* casa = entry(house, "house", "casa", "maison");
    casa->translation(1)->setWordType(feminine);
    KEduVocExpression* hogar = entry(house, "home", "hogar", "foyer");
    hogar->translation(1)->setWordType(masculine);
    // Links are set in both directions, and not before both entries exist.
    casa->translation(1)->addSynonym(hogar->translation(1));
    hogar->translation(1)->addSynonym(casa->translation(1));
    // An entry whose three texts are empty, in the middle of the lesson.
    entry(house, "", "", "");
    KEduVocExpression* small = entry(house, "small", "pequeño", "petit");
    small->translation(1)->setWordType(adjective);
    big->translation(1)->addAntonym(small->translation(1));
    small->translation(1)->addAntonym(big->translation(1));

    // The ending is compared with its case, so a name ending in .CSV is written as KVTML.
    const bool csv = out.endsWith(QLatin1String(".csv"));
    const int saved = doc.saveAs(QUrl::fromLocalFile(out), csv ? KEduVocDocument::Csv : KEduVocDocument::Kvtml,
                                 KEduVocDocument::FileIgnoreLock);
    if (saved != KEduVocDocument::NoError) {
        say(QStringLiteral("%1: %2").arg(out, KEduVocDocument::errorDescription(saved)));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program name, so the command is args[0] and the counts below include it.
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("check"))
        return check(args[1], args[2]);
    if (args.size() == 3 && args[0] == QLatin1String("resave"))
        return resave(args[1], args[2]);
    if (args.size() == 2 && args[0] == QLatin1String("write"))
        return write(args[1]);
    say(QStringLiteral("usage: kvtml_judge check FILE.kvtml LISTING.tsv | resave IN OUT | write OUT.kvtml|OUT.csv"));
    return 2;
}
