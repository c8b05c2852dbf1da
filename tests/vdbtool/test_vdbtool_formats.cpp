// SPDX-License-Identifier: GPL-3.0-or-later
// What vdbtool makes of the files other trainers and spreadsheets write, record for record, and the
// round trips through KVTML and Anki's notes.
#include "CoreFixtures.h"
#include "VdbToolRecords.h"
#include "VdbToolRun.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/VdbFile.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

using VdbToolRecords::fileOf;
using VdbToolRecords::stored;
using VdbToolRecords::storedHeader;

// Files in data/. Made to the format as the peers write it: kwordquiz.kvtml as KWordQuiz does (two
// columns, one lesson, nothing else); parley.kvtml as Parley does (Spanish first, a regional English,
// examples, grades, word types with genders and a refinement by name, a synonym recorded as a pair, an
// entity and a comment). Saved by the programs themselves (22.12): kwordquiz-saved.kvtml, a new
// vocabulary with two rows typed in, and kwordquiz-saved.csv, the same saved as CSV; parley-saved.kvtml,
// a new collection "English"/"Spanish" with three rows, the word types set on the Spanish side only, and
// parley-saved-transitive.kvtml, the same with a type "Transitive" made under Verb, two examples and a
// comment.
QByteArray fixture(const char* name) {
    return Fixtures::readFile(QStringLiteral(PALABRIX_VDBTOOL_DATA "/") + QLatin1String(name));
}

// A KVTML file as the peers write one: the languages (name, locale; either may be empty) and entries of
// one text a language: with two languages, entry n (from 0) begins on line 18 + 4n, a translation a line.
QByteArray kvtml(const std::vector<std::pair<const char*, const char*>>& languages,
                 const std::vector<std::vector<const char*>>& entries, const QByteArray& more = {},
                 const QByteArray& information = "<title>T</title>") {
    QByteArray x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" "
        "\"http://edu.kde.org/kvtml/kvtml2.dtd\">\n<kvtml version=\"2.0\">\n<information>\n" +
        information + "\n</information>\n<identifiers>\n";
    for (std::size_t i = 0; i < languages.size(); ++i) {
        x += "<identifier id=\"" + QByteArray::number(qulonglong(i)) + "\">\n";
        x += *languages[i].first ? "<name>" + QByteArray(languages[i].first) + "</name>\n" : QByteArray("\n");
        x += *languages[i].second ? "<locale>" + QByteArray(languages[i].second) + "</locale>\n" : QByteArray("\n");
        x += "</identifier>\n";
    }
    x += "</identifiers>\n<entries>\n";
    for (std::size_t e = 0; e < entries.size(); ++e) {
        x += "<entry id=\"" + QByteArray::number(qulonglong(e)) + "\">\n";
        for (std::size_t t = 0; t < entries[e].size(); ++t)
            x += "<translation id=\"" + QByteArray::number(qulonglong(t)) + "\"><text>" + entries[e][t] +
                 "</text></translation>\n";
        x += "</entry>\n";
    }
    return x + "</entries>\n" + more + "</kvtml>\n";
}

QByteArray utf16le(const QString& text) {
    QStringEncoder encode(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(encode(text));
}

}  // namespace

class VdbToolFormatsTest : public QObject {
    Q_OBJECT

private slots:
    void importsWhatOthersWrite_data();
    void importsWhatOthersWrite();
    void refusesWithTheLine_data();
    void refusesWithTheLine();
    void reportListsEveryCaseAndStrictRefuses();
    void truncateCutsAndListsEachCut();
    void roundTrip_data();
    void roundTrip();
    void kvtmlExportHoldsBothColumnsAndTheWordTypes();
    void ankiExportIsAnkisImportLayout();
};

void VdbToolFormatsTest::importsWhatOthersWrite_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("notes");  // standard error, a line each

    const VocabRecord none = storedHeader();

    QTest::newRow("KWordQuiz file") << "kitchen.kvtml" << fixture("kwordquiz.kvtml") << QStringList{}
                                    << fileOf(storedHeader("En la cocina", "Ana"),
                                              {stored(0, "spoon", "cuchara"), stored(0, "knife", "cuchillo", "navaja")})
                                    << QStringList{};
    QTest::newRow("Parley file, languages chosen")
        << "viaje.xml" << fixture("parley.kvtml") << QStringList{"--key-lang=en", "--meaning-lang", "es"}
        << fileOf(storedHeader("Viaje & hotel"),
                  {stored(0, "key", "la llave", {}, "¿Dónde está la llave?", "Where is the key?", 31),
                   stored(0, "to book", "reservar", {}, {}, {}, 41),
                   stored(0, "luggage", "el equipaje", "la maleta", {}, {}, 32),
                   stored(0, "suitcase", "la maleta", "el equipaje", {}, {}, 31),
                   stored(0, "fast", "rápido", {}, {}, {}, 1)})
        << QStringList{"vdbtool: note: viaje.xml: not carried: comments in 1 entry (line 21 \"a door's\")",
                       "vdbtool: note: viaje.xml: not carried: practice grades in 1 entry (line 21 \"grade 2, "
                       "practised 3 times\")"};
    QTest::newRow("Parley file, the other way round")
        << "viaje.kvtml" << fixture("parley.kvtml") << QStringList{"--key-lang=es", "--meaning-lang=en"}
        << fileOf(
               storedHeader("Viaje & hotel"),
               {stored(0, "la llave", "key", {}, "Where is the key?", "¿Dónde está la llave?", 31),
                stored(0, "reservar", "to book", {}, {}, {}, 41), stored(0, "el equipaje", "luggage", {}, {}, {}, 32),
                stored(0, "la maleta", "suitcase", {}, {}, {}, 31), stored(0, "rápido", "fast", {}, {}, {}, 1)})
        << QStringList{
               "vdbtool: note: viaje.kvtml: not carried: a further synonym in 2 entries (line 37 \"la maleta\", line "
               "41 \"el equipaje\")",
               "vdbtool: note: viaje.kvtml: not carried: comments in 1 entry (line 21 \"a door's\")",
               "vdbtool: note: viaje.kvtml: not carried: practice grades in 1 entry (line 21 \"grade 2, practised 3 "
               "times\")"};

    QTest::newRow("Anki notes export, deck and note type columns")
        << "Spanish.txt"
        << QByteArray(
               "#separator:tab\n#html:true\n#notetype column:1\n#deck column:2\n#tags column:5\n"
               "Basic\tSpanish::Food\tbread\tel pan<br>la barra\tfood\n"
               "Basic\tSpanish::Food\t<b>to eat</b>\t<div>comer</div><div>tomar</div>\t\n"
               "Basic\tSpanish::Food\t\"a \"\"cold\"\" drink [sound:drink.mp3]\"\tuna bebida&nbsp;fr&iacute;a\t\n")
        << QStringList{}
        << fileOf(none, {stored(0, "bread", "el pan", "la barra"), stored(0, "to eat", "comer", "tomar"),
                         stored(0, "a \"cold\" drink", "una bebida fría")})
        << QStringList{"vdbtool: note: Spanish.txt: not carried: sounds in 1 entry (line 8 \"drink.mp3\")",
                       "vdbtool: note: Spanish.txt: not carried: tags in 1 entry (line 6 \"food\")"};
    QTest::newRow("Anki notes export with a guid column")
        << "All Decks.txt"
        << QByteArray(
               "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n#tags column:6\n"
               "Dx4%l[k7Aq\tBasic (and reversed card)\tDefault\tthe bridge\tel puente\tleech\n")
        << QStringList{} << fileOf(none, {stored(0, "the bridge", "el puente")})
        << QStringList{"vdbtool: note: All Decks.txt: not carried: tags in 1 entry (line 7 \"leech\")"};
    QTest::newRow("Anki notes, comma, entities")
        << "notes.txt" << QByteArray("#separator:Comma\n#html:true\nyes &amp; no,s&#237; y no\n\"a, b\",&lt;c&gt;\n")
        << QStringList{} << fileOf(none, {stored(0, "yes & no", "sí y no"), stored(0, "a, b", "<c>")}) << QStringList{};
    QTest::newRow("Anki notes, plain text")
        << "notes.txt" << QByteArray("#separator:tab\n#html:false\na<b>\tc&amp;\n") << QStringList{}
        << fileOf(none, {stored(0, "a<b>", "c&amp;")}) << QStringList{};

    QTest::newRow("spreadsheet CSV, header row")
        << "words.csv" << QByteArray("English,Spanish,Example\r\nhouse,casa,My house\r\ncat,gato,\r\n") << QStringList{}
        << fileOf(none, {stored(0, "house", "casa", {}, "My house"), stored(0, "cat", "gato")}) << QStringList{};
    QTest::newRow("spreadsheet TSV, examples named by language")
        << "words.tsv"
        << QByteArray("English\tSpanish\tEnglish example\tSpanish example\nhouse\tcasa\tMy house.\tMi casa.\n")
        << QStringList{} << fileOf(none, {stored(0, "house", "casa", {}, "Mi casa.", "My house.")}) << QStringList{};
    QTest::newRow("spreadsheet CSV, semicolons, two meanings, a part-of-speech name")
        << "words.csv"
        << QByteArray("Key word;Meaning;Meaning;Part of speech\nyear;año;curso;Masculine Noun\nto be;ser;estar;verb\n")
        << QStringList{}
        << fileOf(none, {stored(0, "year", "año", "curso", {}, {}, 32), stored(0, "to be", "ser", "estar", {}, {}, 4)})
        << QStringList{};
    QTest::newRow("vdbtool's own CSV whose first lines hold column names")
        << "own.csv" << QByteArray("1,English,Spanish,,,,0\r\n2,word,back,,,,0\r\n") << QStringList{}
        << fileOf(storedHeader("English", "Spanish"), {stored(0, "word", "back")}) << QStringList{};
    QTest::newRow("vdbtool's own CSV without the header record, column names first")
        << "own.csv" << QByteArray("2,word,translation,,,,0\r\n3,house,casa,,,,0\r\n") << QStringList{}
        << fileOf(none, {stored(0, "word", "translation"), stored(0, "house", "casa")}) << QStringList{};
    QTest::newRow("spreadsheet CSV, an unknown column skipped")
        << "words.csv" << QByteArray("Word,Notes,Translation\nhouse,irregular,casa\n") << QStringList{}
        << fileOf(none, {stored(0, "house", "casa")})
        << QStringList{"vdbtool: note: words.csv: not carried: the column \"Notes\", text on 1 line"};
    QTest::newRow("Excel CSV naming its separator, every field quoted")
        << "words.csv" << QByteArray("sep=;\r\n\"English\";\"Spanish\"\r\n\"house, home\";\"casa\"\r\n")
        << QStringList{} << fileOf(none, {stored(0, "house, home", "casa")}) << QStringList{};
    QTest::newRow("Excel CSV naming its separator, CR line ends")
        << "cr.csv" << QByteArray("sep=;\rcasa;house\rperro;dog\r") << QStringList{}
        << fileOf(none, {stored(0, "casa", "house"), stored(0, "perro", "dog")}) << QStringList{};
    // One cell of a first line that names a column does not make it a header row.
    for (const char* first : {"word,palabra", "back,espalda", "type,tipo"}) {
        const QStringList cells = QString::fromLatin1(first).split(QLatin1Char(','));
        QTest::addRow("first line %s, one column name", first)
            << "words.csv" << QByteArray(first) + "\nhouse,casa\n"
            << QStringList{} << fileOf(none, {stored(0, cells[0], cells[1]), stored(0, "house", "casa")})
            << QStringList{};
    }
    QTest::newRow("two columns, no header, tabs")
        << "list.txt" << QByteArray("dog\tperro\ncat\tgato\n") << QStringList{}
        << fileOf(none, {stored(0, "dog", "perro"), stored(0, "cat", "gato")}) << QStringList{};
    QTest::newRow("six columns, no header, semicolons")
        << "list.csv" << QByteArray("dog;perro;can;The dog;El perro;32\r\n") << QStringList{}
        << fileOf(none, {stored(0, "dog", "perro", "can", "The dog", "El perro", 32)}) << QStringList{};
    QTest::newRow("UTF-8 with a byte order mark")
        << "list.csv"
        << QByteArray(
               "\xEF\xBB\xBF"
               "boy,ni\xC3\xB1o\n")
        << QStringList{} << fileOf(none, {stored(0, "boy", "niño")}) << QStringList{};
    QTest::newRow("Windows-1252 bytes") << "list.csv" << QByteArray("boy;ni\xF1o\n\x80 sign;el \x80\n") << QStringList{}
                                        << fileOf(none, {stored(0, "boy", "niño"), stored(0, "€ sign", "el €")})
                                        << QStringList{
                                               "vdbtool: note: list.csv is not UTF-8; it was read as Windows-1252"};
    QTest::newRow("UTF-16 with a byte order mark, tabs (a spreadsheet's Unicode text)")
        << "list.txt" << utf16le(QStringLiteral("English\tSpanish\r\nboy\tniño\r\n")) << QStringList{}
        << fileOf(none, {stored(0, "boy", "niño")}) << QStringList{};
    QTest::newRow("quoted line break and separators")
        << "words.csv" << QByteArray("key word,meaning,example 2\nwhat,\"¿qué?\",\"line\nbreak, too\"\nyes,sí,\n")
        << QStringList{}
        << fileOf(none, {stored(0, "what", "¿qué?", {}, {}, "line\nbreak, too"), stored(0, "yes", "sí")})
        << QStringList{};
    QTest::newRow("--columns maps them, --separator names it")
        << "words.txt" << QByteArray("1|casa|house\n2|gato|cat\n")
        << QStringList{"--columns=-,meaning,key", "--separator=|"}
        << fileOf(none, {stored(0, "house", "casa"), stored(0, "cat", "gato")}) << QStringList{};
    QTest::newRow("KVTML entries without an id or with one id twice, all kept")
        << "hand.kvtml"
        << QByteArray(
               "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"><identifiers>"
               "<identifier id=\"0\"><locale>en</locale></identifier>"
               "<identifier id=\"1\"><locale>es</locale></identifier></identifiers><entries>\n"
               "<entry><translation id=\"0\"><text>dog</text></translation>"
               "<translation id=\"1\"><text>perro</text></translation></entry>\n"
               "<entry><translation id=\"0\"><text>cat</text></translation>"
               "<translation id=\"1\"><text>gato</text></translation></entry>\n"
               "<entry id=\"5\"><translation id=\"0\"><text>red</text></translation>"
               "<translation id=\"1\"><text>rojo</text></translation></entry>\n"
               "<entry id=\"5\"><translation id=\"0\"><text>blue</text></translation>"
               "<translation id=\"1\"><text>azul</text></translation></entry>\n"
               "</entries></kvtml>\n")
        << QStringList{}
        << fileOf(none, {stored(0, "dog", "perro"), stored(0, "cat", "gato"), stored(0, "red", "rojo"),
                         stored(0, "blue", "azul")})
        << QStringList{};
    QTest::newRow("KVTML with HTML's entity names, which its DTD leaves to the reader")
        << "names.kvtml"
        << QByteArray(
               "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" "
               "\"http://edu.kde.org/kvtml/kvtml2.dtd\">\n<kvtml version=\"2.0\"><identifiers>"
               "<identifier id=\"0\"><locale>en</locale></identifier>"
               "<identifier id=\"1\"><locale>es</locale></identifier></identifiers><entries>\n"
               "<entry id=\"0\"><translation id=\"0\"><text>boy</text></translation>"
               "<translation id=\"1\"><text>ni&ntilde;o &amp; caf&eacute;</text></translation></entry>\n"
               "</entries></kvtml>\n")
        << QStringList{} << fileOf(none, {stored(0, "boy", "niño & café")}) << QStringList{};
    QTest::newRow("CSV with a Macintosh's line ends (CR alone)")
        << "mac.csv" << QByteArray("English,Spanish\rhouse,casa\rcat,\"el\rgato\"\r") << QStringList{}
        << fileOf(none, {stored(0, "house", "casa"), stored(0, "cat", "el\rgato")}) << QStringList{};
    QTest::newRow("--truncate cuts a meaning on a blank, which is not kept")
        << "words.csv" << QByteArray("English;Spanish\nhouse;una casa muy grande y bonita\n")
        << QStringList{"--truncate"} << fileOf(none, {stored(0, "house", "una casa muy grande")})
        << QStringList{
               "words.csv:2: meaning 1 \"una casa muy grande y bonita\" cut to 20 characters: \"una casa muy grande\""};
    QTest::newRow("--format tsv on a file of another name")
        << "words.dat" << QByteArray("a,b\tc\n") << QStringList{"--format", "tsv"}
        << fileOf(none, {stored(0, "a,b", "c")}) << QStringList{};

    // What the peers write that a record has no field for, said on standard error.
    const QString note = QStringLiteral("vdbtool: note: %1: ");
    const auto notCarried = [&](const char* file, const QString& what) {
        return note.arg(QLatin1String(file)) + QStringLiteral("not carried: ") + what;
    };
    const std::vector<std::pair<const char*, const char*>> enEs{{"English", "en"}, {"Spanish", "es"}};

    QTest::newRow("KVTML third meaning")
        << "k.kvtml" << fixture("kwordquiz.kvtml").replace("cuchillo; navaja", "cuchillo; navaja; cuchilla")
        << QStringList{}
        << fileOf(storedHeader("En la cocina", "Ana"),
                  {stored(0, "spoon", "cuchara"), stored(0, "knife", "cuchillo", "navaja")})
        << QStringList{notCarried("k.kvtml", "a third meaning in 1 entry (line 28 \"cuchilla\")")};
    QTest::newRow("KVTML synonym past two alternatives")
        << "s.kvtml"
        << kvtml(enEs, {{"car", "coche; carro"}, {"car", "auto"}},
                 "<synonym><pair><entry id=\"0\"><translation id=\"1\"/></entry>"
                 "<entry id=\"1\"><translation id=\"1\"/></entry></pair></synonym>\n")
        << QStringList{}
        << fileOf(storedHeader("T"), {stored(0, "car", "coche", "carro"), stored(0, "car", "auto", "coche")})
        << QStringList{notCarried("s.kvtml", "a further synonym in 2 entries (line 18 \"auto\", line 22 \"carro\")")};
    QByteArray notes = kvtml({{"English", "en"}, {"Spanish", "es"}, {"Français", "fr"}},
                             {{"dog", "perro", "chien"}, {"cat", "gato", "chat"}, {"owl", "búho", ""}});
    notes.replace("<text>perro</text>",
                  "<text>perro</text><comment>a pet</comment><pronunciation>PEH-rro</pronunciation>"
                  "<paraphrase>un animal que ladra</paraphrase>");
    notes.replace("<text>cat</text>", "<text>cat</text><comment>or kitty</comment>");
    QTest::newRow("KVTML comment, pronunciation, paraphrase, a third language")
        << "n.kvtml" << notes << QStringList{}
        << fileOf(storedHeader("T"), {stored(0, "dog", "perro"), stored(0, "cat", "gato"), stored(0, "owl", "búho")})
        << QStringList{notCarried("n.kvtml", "comments in 2 entries (line 22 \"a pet\", line 27 \"or kitty\")"),
                       notCarried("n.kvtml", "pronunciations in 1 entry (line 22 \"PEH-rro\")"),
                       notCarried("n.kvtml", "paraphrases in 1 entry (line 22 \"un animal que ladra\")"),
                       notCarried("n.kvtml", "the language 3 \"Français\" (fr), text in 2 entries")};
    QByteArray forms = kvtml(
        enEs, {{"to open", "abrir"}, {"big", "grande"}, {"actually", "en realidad"}, {"currently", "actualmente"}},
        "<falsefriend><pair><entry id=\"2\"><translation id=\"0\"/></entry>"
        "<entry id=\"3\"><translation id=\"1\"/></entry></pair></falsefriend>\n");
    forms.replace("<text>abrir</text>",
                  "<text>abrir</text><conjugation><tense>Presente</tense><singular><firstperson><text>abro</text>"
                  "</firstperson><secondperson><text>abres</text></secondperson></singular></conjugation>"
                  "<multiplechoice><choice>abrir</choice><choice>cerrar</choice></multiplechoice>"
                  "<image>file:///tmp/door.png</image>");
    forms.replace("<text>grande</text>",
                  "<text>grande</text><comparison><comparative><text>más grande</text>"
                  "</comparative><superlative><text>el más grande</text></superlative>"
                  "</comparison>");
    QTest::newRow("KVTML verb and comparison forms, multiple choice, a picture, false friends")
        << "f.kvtml" << forms << QStringList{}
        << fileOf(storedHeader("T"), {stored(0, "to open", "abrir"), stored(0, "big", "grande"),
                                      stored(0, "actually", "en realidad"), stored(0, "currently", "actualmente")})
        << QStringList{
               notCarried("f.kvtml", "false friends in 2 entries (line 26 \"actualmente\", line 30 \"actually\")"),
               notCarried("f.kvtml", "verb forms in 1 entry (line 18 \"Presente, abro, abres\")"),
               notCarried("f.kvtml", "comparison forms in 1 entry (line 22 \"más grande, el más grande\")"),
               notCarried("f.kvtml", "multiple-choice answers in 1 entry (line 18 \"abrir; cerrar\")"),
               notCarried("f.kvtml", "pictures in 1 entry (line 18 \"file:///tmp/door.png\")")};
    QTest::newRow("Parley's file, the gender on the Spanish side, languages by name")
        << "animales.kvtml" << fixture("parley-saved.kvtml") << QStringList{}
        << fileOf(storedHeader("Animales", "Ana"),
                  {stored(0, "dog", "perro", {}, {}, {}, 32), stored(0, "to open", "abrir", {}, {}, {}, 4),
                   stored(0, "house", "casa", {}, {}, {}, 31)})
        << QStringList{note.arg("animales.kvtml") + "12 entries without text on either side skipped"};
    QTest::newRow("Parley's file, a type made under Verb")
        << "verbos.kvtml" << fixture("parley-saved-transitive.kvtml") << QStringList{}
        << fileOf(storedHeader("Animales", "Ana"),
                  {stored(0, "dog", "perro", {}, "El perro ladra.", "The dog barks.", 32),
                   stored(0, "to open", "abrir", {}, {}, {}, 41), stored(0, "house", "casa", {}, {}, {}, 31)})
        << QStringList{note.arg("verbos.kvtml") + "12 entries without text on either side skipped",
                       notCarried("verbos.kvtml", "comments in 1 entry (line 41 \"also home\")")};
    QByteArray refinements = kvtml(enEs, {{"to go", "ir"}, {"ready", "listo"}, {"tall", "alto"}, {"to be", "ser"}},
                                   "<wordtypes><container><name>Verb</name><specialwordtype>verb</specialwordtype>"
                                   "<container><name>Intransitive</name><specialwordtype>verb</specialwordtype>"
                                   "<entry id=\"0\"><translation id=\"1\"/></entry></container>"
                                   "<container><name>Irregular</name><specialwordtype>verb</specialwordtype>"
                                   "<entry id=\"3\"><translation id=\"1\"/></entry></container></container>"
                                   "<container><name>Adjective</name><specialwordtype>adjective</specialwordtype>"
                                   "<container><name>with estar</name><specialwordtype>adjective</specialwordtype>"
                                   "<entry id=\"1\"><translation id=\"1\"/></entry></container>"
                                   "<container><name>with ser</name><specialwordtype>adjective</specialwordtype>"
                                   "<entry id=\"2\"><translation id=\"1\"/></entry></container>"
                                   "</container></wordtypes>\n");
    QTest::newRow("KVTML refinements with their class's special word type")
        << "r.kvtml" << refinements << QStringList{}
        << fileOf(storedHeader("T"),
                  {stored(0, "to go", "ir", {}, {}, {}, 42), stored(0, "ready", "listo", {}, {}, {}, 12),
                   stored(0, "tall", "alto", {}, {}, {}, 11), stored(0, "to be", "ser", {}, {}, {}, 4)})
        << QStringList{};
    QTest::newRow("KVTML languages named in the locale, chosen by code")
        << "example.kvtml" << kvtml({{"English", "English"}, {"German", "German"}}, {{"one", "ein"}, {"two", "zwei"}})
        << QStringList{"--key-lang=en", "--meaning-lang=de"}
        << fileOf(storedHeader("T"), {stored(0, "one", "ein"), stored(0, "two", "zwei")}) << QStringList{};
    QTest::newRow("KVTML languages by native name, Spanish as Castellano")
        << "c.kvtml" << kvtml({{"Castellano", ""}, {"english", ""}}, {{"perro", "dog"}}) << QStringList{}
        << fileOf(storedHeader("T"), {stored(0, "dog", "perro")}) << QStringList{};
    QTest::newRow("KVTML languages by column number")
        << "n.kvtml" << fixture("kwordquiz.kvtml") << QStringList{"--key-lang=2", "--meaning-lang", "1"}
        << fileOf(storedHeader("En la cocina", "Ana"),
                  {stored(0, "cuchara", "spoon"), stored(0, "cuchillo; navaja", "knife")})
        << QStringList{};
    QTest::newRow("KWordQuiz's new file, columns chosen")
        << "kwq.kvtml" << fixture("kwordquiz-saved.kvtml") << QStringList{"--key-lang=1", "--meaning-lang=Column 2"}
        << fileOf(none, {stored(0, "dog", "perro"), stored(0, "house", "casa")})
        << QStringList{note.arg("kwq.kvtml") + "18 entries without text on either side skipped"};
    QTest::newRow("KWordQuiz's CSV, the library's title and author lines")
        << "kwq.csv" << fixture("kwordquiz-saved.csv") << QStringList{}
        << fileOf(storedHeader("kwordquiz-new.kvtml"), {stored(0, "dog", "perro"), stored(0, "house", "casa")})
        << QStringList{note.arg("kwq.csv") + "18 entries without text on either side skipped"};
    QTest::newRow("the library's CSV of three languages")
        << "three.csv" << QByteArray("Title:\tCasa\nAuthor:\tAna\ndog\tperro; can; chucho\tchien\ncat\tgato\tchat\n")
        << QStringList{}
        << fileOf(storedHeader("Casa", "Ana"), {stored(0, "dog", "perro", "can"), stored(0, "cat", "gato")})
        << QStringList{notCarried("three.csv", "a third meaning in 1 entry (line 3 \"chucho\")"),
                       notCarried("three.csv", "the column 3, text on 2 lines")};
    QTest::newRow("the library's CSV, a column not taken")
        << "three.csv" << QByteArray("Title:\tCasa\nAuthor:\tAna\ndog\tperro\tchien\n")
        << QStringList{"--columns=-,meaning,key"} << fileOf(storedHeader("Casa", "Ana"), {stored(0, "chien", "perro")})
        << QStringList{};
    QTest::newRow("KVTML title longer than its field")
        << "us_states_and_capitals.kvtml"
        << kvtml(enEs, {{"Ohio", "Columbus"}}, {}, "<title>us_states_and_capitals.kvtml</title>") << QStringList{}
        << fileOf(storedHeader("us_states_and_capita"), {stored(0, "Ohio", "Columbus")})
        << QStringList{notCarried("us_states_and_capitals.kvtml",
                                  "the end of the title \"us_states_and_capitals.kvtml\", cut to 20 characters: "
                                  "\"us_states_and_capita\" (--title gives another)")};
    QTest::newRow("a long title with a percent sign and a digit")
        << "trip.csv" << QByteArray("Title:\tSpanish for the 100%3 trip\nAuthor:\tAna\ndog\tperro\n") << QStringList{}
        << fileOf(storedHeader("Spanish for the 100%", "Ana"), {stored(0, "dog", "perro")})
        << QStringList{notCarried("trip.csv",
                                  "the end of the title \"Spanish for the 100%3 trip\", cut to 20 "
                                  "characters: \"Spanish for the 100%\" (--title gives another)")};
    QTest::newRow("Anki: a third meaning, a third field the example")
        << "v.txt"
        << QByteArray(
               "#separator:tab\n#html:true\n#tags column:4\ncar\tcoche<br>carro<br>auto\t\tvehicles\n"
               "dog\tperro\tEl perro ladra.\t\n")
        << QStringList{}
        << fileOf(none, {stored(0, "car", "coche", "carro"), stored(0, "dog", "perro", {}, "El perro ladra.")})
        << QStringList{notCarried("v.txt", "a third meaning in 1 entry (line 4 \"auto\")"),
                       notCarried("v.txt", "tags in 1 entry (line 4 \"vehicles\")")};
    QTest::newRow("Anki: fields by --columns, a further field")
        << "v.txt" << QByteArray("#separator:tab\n#html:true\nperro\tdog\tEl perro ladra.\tnoun [sound:perro.mp3]\n")
        << QStringList{"--columns=meaning,key,example"}
        << fileOf(none, {stored(0, "dog", "perro", {}, "El perro ladra.")})
        << QStringList{notCarried("v.txt", "a further field in 1 entry (line 3 \"noun\")"),
                       notCarried("v.txt", "sounds in 1 entry (line 3 \"perro.mp3\")")};
    QTest::newRow("Anki: fields by the names of #columns")
        << "v.txt"
        << QByteArray(
               "#separator:tab\n#html:true\n#columns:Back\tFront\tEnglish example\tPart of speech\n"
               "perro\tdog\tThe dog\tMasculine Noun\n")
        << QStringList{} << fileOf(none, {stored(0, "dog", "perro", {}, {}, "The dog", 32)}) << QStringList{};
    QTest::newRow("Anki: a column #columns names that no field takes")
        << "v.txt" << QByteArray("#separator:tab\n#html:true\n#columns:Front\tBack\tNotes\ndog\tperro\tmy note\n")
        << QStringList{} << fileOf(none, {stored(0, "dog", "perro")})
        << QStringList{notCarried("v.txt", "a further field in 1 entry (line 4 \"my note\")")};
    QTest::newRow("Anki: a note with no word, its example and sound")
        << "v.txt" << QByteArray("#separator:tab\n#html:true\n\t\tSolo un ejemplo.[sound:x.mp3]\ndog\tperro\t\n")
        << QStringList{} << fileOf(none, {stored(0, "dog", "perro")})
        << QStringList{note.arg("v.txt") + "1 entry without text on either side skipped",
                       notCarried("v.txt",
                                  "1 entry with other text but no word on either side (line 3 \"Solo un "
                                  "ejemplo.; x.mp3\")")};
}

void VdbToolFormatsTest::importsWhatOthersWrite() {
    QFETCH(QString, name);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, notes);
    QTemporaryDir dir;
    Fixtures::writeFile(dir.filePath(name), input);
    const VdbToolRun r =
        runVdbtool(QStringList{QStringLiteral("import")} + options + QStringList{name, QStringLiteral("new.vdb")},
                   {dir.path(), {}, {}});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts), notes);
    const QString difference =
        VdbToolRecords::difference(Fixtures::readFile(dir.filePath(QStringLiteral("new.vdb"))), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void VdbToolFormatsTest::refusesWithTheLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("reason");
    QTest::newRow("KVTML without the languages")
        << "a.kvtml" << fixture("kwordquiz.kvtml") << QStringList{"--key-lang=de"} << "a.kvtml: "
        << "no language \"de\"";
    QTest::newRow("KVTML 1")
        << "old.kvtml"
        << QByteArray("<?xml version=\"1.0\"?>\n<kvtml encoding=\"UTF-8\">\n<e><o>a</o><t>b</t></e>\n</kvtml>\n")
        << QStringList{} << "old.kvtml:2:"
        << "only version 2";
    QTest::newRow("broken XML") << "b.kvtml"
                                << fixture("kwordquiz.kvtml").replace("<text>knife</text>", "<text>knife</txet>")
                                << QStringList{} << "b.kvtml:30:"
                                << "";
    QTest::newRow("KVTML word types nested without end")
        << "deep.kvtml"
        << fixture("kwordquiz.kvtml")
               .replace("</entries>", "</entries>\n<wordtypes>\n" + QByteArray("<container>").repeated(100000) +
                                          QByteArray("</container>").repeated(100000) + "</wordtypes>")
        << QStringList{} << "deep.kvtml:38:"
        << "nested more than 32 deep";
    QTest::newRow("KVTML meaning too long")
        << "c.kvtml" << fixture("kwordquiz.kvtml").replace("cuchara", "cucharacucharacuchara") << QStringList{}
        << "c.kvtml:20:"
        << "meaning 1 \"cucharacucharacuchara\" is 21";
    QTest::newRow("KVTML title outside Windows-1252")
        << "t.kvtml" << fixture("kwordquiz.kvtml").replace("En la cocina", "На кухне") << QStringList{} << "t.kvtml: "
        << "title \"На кухне\" holds \"Н\", which Windows-1252 cannot hold (--title gives another)";
    QTest::newRow("KWordQuiz's new file: two columns of one locale")
        << "kwq.kvtml" << fixture("kwordquiz-saved.kvtml") << QStringList{} << "kwq.kvtml: "
        << "\"en\" names 2 of the file's languages (1 \"Column 1\" (en), 2 \"Column 2\" (en)); --key-lang and "
           "--meaning-lang choose them by column, as --key-lang=1 --meaning-lang=2";
    QTest::newRow("KVTML languages named, none of them asked for")
        << "de.kvtml" << kvtml({{"English", "English"}, {"German", "German"}}, {{"one", "ein"}}) << QStringList{}
        << "de.kvtml: "
        << "the file holds no language \"es\" beside \"en\" (its languages: 1 \"English\", 2 \"German\"); "
           "--key-lang and --meaning-lang choose them by locale, name or column, as --key-lang=1 --meaning-lang=2";
    QTest::newRow("KVTML column number past the languages")
        << "c.kvtml" << fixture("kwordquiz.kvtml") << QStringList{"--meaning-lang=3"} << "c.kvtml: "
        << "no language \"3\" beside \"en\"";
    QTest::newRow("KVTML saved in another encoding than it says")
        << "sv.kvtml"
        << kvtml({{"Svenska", "sv"}, {"Español", "es"}}, {{"hus", "casa"}, {"fisk", "pez"}, {"sm\xF6r", "mantequilla"}})
        << QStringList{"--key-lang=sv"} << "sv.kvtml:27:"
        << "not UTF-8";
    QTest::newRow("Anki cloze note") << "c.txt"
                                     << QByteArray("#separator:tab\n#html:true\ndog\tperro\n{{c1::perro}} ladra\t\n")
                                     << QStringList{} << "c.txt:4:"
                                     << "a cloze note (\"{{c1::perro}} ladra\") is no pair of a word and its meaning";
    QTest::newRow("Anki cloze note type")
        << "c.txt" << QByteArray("#separator:tab\n#notetype column:1\nCloze\tEl perro [...]\tladra\n") << QStringList{}
        << "c.txt:3:"
        << "a cloze note";
    QTest::newRow("KVTML entity neither HTML's nor declared")
        << "e.kvtml" << fixture("kwordquiz.kvtml").replace("<text>cuchara</text>", "<text>la\n&cuchara;</text>")
        << QStringList{} << "e.kvtml:26:"
        << "&cuchara;";
    QTest::newRow("Anki note without a back")
        << "n.txt" << QByteArray("#separator:tab\n#html:true\na\tb\nc\n") << QStringList{} << "n.txt:4:"
        << "no back";
    QTest::newRow("character outside Windows-1252")
        << "w.csv" << QByteArray("a;b\nc;\xD0\xB4\n") << QStringList{} << "w.csv:2:"
        << "Windows-1252";
    QTest::newRow("character outside Windows-1252 and outside 16 bits")
        << "w.csv" << QByteArray("a;b\nc;gato \xF0\x9F\x90\xB1\n") << QStringList{} << "w.csv:2:"
        << "holds \"\U0001F431\", which";
    QTest::newRow("a row of another width") << "w.csv" << QByteArray("a,b,c\nd,e\n") << QStringList{} << "w.csv:2:"
                                            << "2 fields; the first line has 3";
    QTest::newRow("a single column") << "w.csv" << QByteArray("a\nb\n") << QStringList{} << "w.csv:1:"
                                     << "1 field;";
    QTest::newRow("header without a key word")
        << "w.csv" << QByteArray("Meaning,Example\na,b\n") << QStringList{} << "w.csv:1:"
        << "no column is the key word";
}

void VdbToolFormatsTest::refusesWithTheLine() {
    QFETCH(QString, name);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, options);
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    Fixtures::writeFile(dir.filePath(name), input);
    const VdbToolRun r =
        runVdbtool(QStringList{QStringLiteral("import")} + options + QStringList{name, QStringLiteral("new.vdb")},
                   {dir.path(), {}, {}});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(where), qPrintable(r.err));
    QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    QVERIFY2(r.err.endsWith(QStringLiteral("vdbtool: nothing written\n")), qPrintable(r.err));
    QCOMPARE(Fixtures::folderEntries(dir.path()), QStringList{name});
}

void VdbToolFormatsTest::reportListsEveryCaseAndStrictRefuses() {
    QTemporaryDir dir;
    // Five entries of three meanings: the summary names three, the report all five.
    std::vector<std::vector<const char*>> entries;
    for (const char* word : {"a", "b", "c", "d", "e"}) entries.push_back({word, "uno; dos; tres"});
    Fixtures::writeFile(dir.filePath(QStringLiteral("m.kvtml")),
                        kvtml({{"English", "en"}, {"Spanish", "es"}}, entries));
    const VdbToolRun summary = runVdbtool(
        {QStringLiteral("import"), QStringLiteral("m.kvtml"), QStringLiteral("a.vdb")}, {dir.path(), {}, {}});
    QCOMPARE(summary.exitCode, 0);
    QCOMPARE(summary.err, QStringLiteral("vdbtool: note: m.kvtml: not carried: a third meaning in 5 entries (line 18 "
                                         "\"tres\", line 22 \"tres\", line 26 \"tres\" and 2 more)\n"
                                         "vdbtool: note: --report FILE lists every case\n"));

    const VdbToolRun reported = runVdbtool({QStringLiteral("import"), QStringLiteral("--report=lost.txt"),
                                            QStringLiteral("m.kvtml"), QStringLiteral("b.vdb")},
                                           {dir.path(), {}, {}});
    QCOMPARE(reported.exitCode, 0);
    QCOMPARE(Fixtures::readFile(dir.filePath(QStringLiteral("b.vdb"))),
             Fixtures::readFile(dir.filePath(QStringLiteral("a.vdb"))));
    QCOMPARE(QString::fromUtf8(Fixtures::readFile(dir.filePath(QStringLiteral("lost.txt")))),
             QStringLiteral("m.kvtml:18: a third meaning: \"tres\"\nm.kvtml:22: a third meaning: \"tres\"\n"
                            "m.kvtml:26: a third meaning: \"tres\"\nm.kvtml:30: a third meaning: \"tres\"\n"
                            "m.kvtml:34: a third meaning: \"tres\"\n"));

    const QStringList before = Fixtures::folderEntries(dir.path());
    const VdbToolRun strict =
        runVdbtool({QStringLiteral("import"), QStringLiteral("--strict"), QStringLiteral("--report"),
                    QStringLiteral("s.txt"), QStringLiteral("m.kvtml"), QStringLiteral("s.vdb")},
                   {dir.path(), {}, {}});
    QCOMPARE(strict.exitCode, 1);
    QVERIFY2(strict.err.startsWith(QStringLiteral("m.kvtml:18: not carried: a third meaning: \"tres\"\n")),
             qPrintable(strict.err));
    QVERIFY2(strict.err.endsWith(QStringLiteral("vdbtool: nothing written\n")), qPrintable(strict.err));
    QCOMPARE(Fixtures::folderEntries(dir.path()), before);

    // What carries whole passes --strict.
    const VdbToolRun whole =
        runVdbtool({QStringLiteral("import"), QStringLiteral("--strict"), QStringLiteral("--report=r.txt"),
                    QStringLiteral("-"), QStringLiteral("w.vdb")},
                   {dir.path(), "dog,perro\n", {}});
    QCOMPARE(whole.exitCode, 0);
    QCOMPARE(whole.err, QString());
    QCOMPARE(Fixtures::readFile(dir.filePath(QStringLiteral("r.txt"))), QByteArray());
}

void VdbToolFormatsTest::truncateCutsAndListsEachCut() {
    QTemporaryDir dir;
    Fixtures::writeFile(dir.filePath(QStringLiteral("w.csv")),
                        "English;Spanish;Example\nshort;corto;\nthe refrigerator door;la puerta de la nevera;" +
                            QByteArray(31, 'e') + "\n");
    const VdbToolRun r = runVdbtool(
        {QStringLiteral("import"), QStringLiteral("--truncate"), QStringLiteral("w.csv"), QStringLiteral("n.vdb")},
        {dir.path(), {}, {}});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(
        r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList{"w.csv:3: key word \"the refrigerator door\" cut to 20 characters: \"the refrigerator doo\"",
                     "w.csv:3: meaning 1 \"la puerta de la nevera\" cut to 20 characters: \"la puerta de la neve\"",
                     "w.csv:3: example 1 \"" + QString(31, QLatin1Char('e')) + "\" cut to 30 characters: \"" +
                         QString(30, QLatin1Char('e')) + "\""}));
    QCOMPARE(
        Fixtures::readFile(dir.filePath(QStringLiteral("n.vdb"))),
        fileOf(storedHeader(), {stored(0, "short", "corto"), stored(0, "the refrigerator doo", "la puerta de la neve",
                                                                    {}, QString(30, QLatin1Char('e')))}));
}

void VdbToolFormatsTest::roundTrip_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("expected");  // what the format can hold of it

    std::vector<VocabRecord> entries{
        stored(0, "year", "año", "curso", "Happy new year", "Feliz año, \"amigo\"", 32),
        stored(0, "to be", "ser", "estar", "I am", {}, 41),
        stored(0, "what", "¿qué?", {}, "line\nbreak", "€ – œ", 0),
        stored(0, "a < b & c", "<b>x</b>", {}, {}, {}, 6),
        stored(0, "twentycharacterslong", "veinticaracteresmuy", "", QString(30, QLatin1Char('x')), {}, 12),
        stored(0, "", "", "", "", "", 0),
        stored(0, "unknown code", "código", {}, {}, {}, -7),
    };
    // Finish Add fills the examples with blanks.
    entries.push_back(stored(0, "added", "añadido", {}, {}, {}, 51));
    entries.back().L1Example = FieldText::blankFilled<30>(QStringLiteral("blank-filled"));
    entries.back().L2Example = FieldText::blankFilled<30>(QString());
    const QByteArray original = fileOf(storedHeader("Viaje", "Ana"), entries);

    std::vector<VocabRecord> kvtml = entries;
    kvtml[6].PartOfSpeech = 0;  // KVTML has no word type for a code outside the table
    QTest::newRow("KVTML") << "kvtml" << original << fileOf(storedHeader("Viaje", "Ana"), kvtml);

    // Anki's notes have no title, and a note without a word on either side is no vocabulary.
    std::vector<VocabRecord> anki;
    for (const VocabRecord& e : entries)
        if (e.L1[0] != '\0' || e.L21[0] != '\0' || e.L22[0] != '\0')
            anki.push_back(e);
    QTest::newRow("Anki") << "anki" << original << fileOf(storedHeader(), anki);
    QTest::newRow("TSV with column names") << "tsv" << original << original;
}

void VdbToolFormatsTest::roundTrip() {
    QFETCH(QString, format);
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    Fixtures::writeFile(dir.filePath(QStringLiteral("in.vdb")), original);
    QStringList exportArgs{QStringLiteral("export"), QStringLiteral("--format=") + format};
    if (format == QLatin1String("tsv"))
        exportArgs << QStringLiteral("--column-names") << QStringLiteral("--header");
    const VdbToolRun exported = runVdbtool(exportArgs + QStringList{QStringLiteral("in.vdb")}, {dir.path(), {}, {}});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    Fixtures::writeFile(dir.filePath(QStringLiteral("out.") + format), exported.out);
    const VdbToolRun imported = runVdbtool(
        {QStringLiteral("import"), QStringLiteral("out.") + format, QStringLiteral("back.vdb")}, {dir.path(), {}, {}});
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    const QByteArray back = Fixtures::readFile(dir.filePath(QStringLiteral("back.vdb")));
    const QString difference = VdbToolRecords::difference(back, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void VdbToolFormatsTest::kvtmlExportHoldsBothColumnsAndTheWordTypes() {
    QTemporaryDir dir;
    Fixtures::writeFile(dir.filePath(QStringLiteral("in.vdb")),
                        fileOf(storedHeader("Viaje"), {stored(0, "key", "llave", {}, "the key", "la llave", 31),
                                                       stored(0, "fast", "rápido", "veloz", {}, {}, 1)}));
    const VdbToolRun r = runVdbtool(
        {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("kvtml"), QStringLiteral("in.vdb")},
        {dir.path(), {}, {}});
    QCOMPARE(r.exitCode, 0);
    const QString xml = QString::fromUtf8(r.out);
    for (const char* part :
         {"<kvtml version=\"2.0\">", "<title>Viaje</title>", "<locale>en</locale>", "<locale>es</locale>",
          "<text>key</text>", "<example>the key</example>", "<text>llave</text>", "<example>la llave</example>",
          "<text>rápido; veloz</text>", "<specialwordtype>noun/female</specialwordtype>",
          "<specialwordtype>adjective</specialwordtype>", "<name>Viaje</name>"})
        QVERIFY2(xml.contains(QString::fromUtf8(part)), part);
}

void VdbToolFormatsTest::ankiExportIsAnkisImportLayout() {
    QTemporaryDir dir;
    Fixtures::writeFile(dir.filePath(QStringLiteral("in.vdb")),
                        fileOf(storedHeader("Viaje"), {stored(0, "key", "llave", "clave", "x", "y", 31),
                                                       stored(0, "Tom & \"Jerry\"", "<gato>"),
                                                       stored(0, "two", "lines", {}, "una\nlínea", {}, -7)}));
    const VdbToolRun r = runVdbtool(
        {QStringLiteral("export"), QStringLiteral("--format=anki"), QStringLiteral("in.vdb")}, {dir.path(), {}, {}});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out),
             QStringLiteral("#separator:tab\n#html:true\n"
                            "#columns:Front\tBack\tSpanish example\tEnglish example\tPart of speech\n"
                            "key\tllave<br>clave\tx\ty\tFeminine Noun\n"
                            "Tom &amp; &quot;Jerry&quot;\t&lt;gato&gt;\t\t\t\n"
                            "two\tlines\tuna<br>línea\t\t-7\n"));
}

QTEST_GUILESS_MAIN(VdbToolFormatsTest)
#include "test_vdbtool_formats.moc"
