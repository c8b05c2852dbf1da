// SPDX-License-Identifier: GPL-3.0-or-later
// What vdbtool makes of the files other trainers and spreadsheets write, record for record, and the
// round trips through KVTML and Anki's notes.
#include "CoreFixtures.h"
#include "VdbToolRun.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/VdbFile.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An entry as import stores it: record `number`, R2 1, texts NUL-filled.
VocabRecord stored(int number, const QString& l1, const QString& l21 = {}, const QString& l22 = {},
                   const QString& ex1 = {}, const QString& ex2 = {}, std::int16_t pos = 0) {
    VocabRecord r = Fixtures::record(l1, l21, l22, ex1, ex2, pos);
    r.R1 = static_cast<std::int16_t>(number);
    return r;
}

VocabRecord storedHeader(const QString& title = {}, const QString& second = {}) {
    return stored(1, title, second);
}

// A file of `entries`, numbered from 2, under `header`.
QByteArray fileOf(const VocabRecord& header, std::vector<VocabRecord> entries) {
    std::vector<VocabRecord> all{header};
    for (VocabRecord& e : entries) {
        e.R1 = static_cast<std::int16_t>(all.size() + 1);
        all.push_back(e);
    }
    return Fixtures::bytesOf(all);
}

// KVTML 2.0 files in data/, made to the format as the peers write it: kwordquiz.kvtml as KWordQuiz does
// (two columns, one lesson, nothing else); parley.kvtml as Parley does (Spanish first, a regional
// English, examples, grades, word types with genders and a refinement by name, a synonym recorded as a
// pair, an entity and a comment).
QByteArray fixture(const char* name) {
    return Fixtures::readFile(QStringLiteral(PALABRIX_VDBTOOL_DATA "/") + QLatin1String(name));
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

    const VocabRecord none = storedHeader();

    QTest::newRow("KWordQuiz file") << "kitchen.kvtml" << fixture("kwordquiz.kvtml") << QStringList{}
                                    << fileOf(
                                           storedHeader("En la cocina", "Ana"),
                                           {stored(0, "spoon", "cuchara"), stored(0, "knife", "cuchillo", "navaja")});
    QTest::newRow("Parley file, languages chosen")
        << "viaje.xml" << fixture("parley.kvtml") << QStringList{"--key-lang=en", "--meaning-lang", "es"}
        << fileOf(storedHeader("Viaje & hotel"),
                  {stored(0, "key", "la llave", {}, "¿Dónde está la llave?", "Where is the key?", 31),
                   stored(0, "to book", "reservar", {}, {}, {}, 41),
                   stored(0, "luggage", "el equipaje", "la maleta", {}, {}, 32),
                   stored(0, "suitcase", "la maleta", "el equipaje", {}, {}, 31),
                   stored(0, "fast", "rápido", {}, {}, {}, 1)});
    QTest::newRow("Parley file, the other way round")
        << "viaje.kvtml" << fixture("parley.kvtml") << QStringList{"--key-lang=es", "--meaning-lang=en"}
        << fileOf(
               storedHeader("Viaje & hotel"),
               {stored(0, "la llave", "key", {}, "Where is the key?", "¿Dónde está la llave?", 31),
                stored(0, "reservar", "to book", {}, {}, {}, 41), stored(0, "el equipaje", "luggage", {}, {}, {}, 32),
                stored(0, "la maleta", "suitcase", {}, {}, {}, 31), stored(0, "rápido", "fast", {}, {}, {}, 1)});

    QTest::newRow("Anki notes export, deck and note type columns")
        << "Spanish.txt"
        << QByteArray(
               "#separator:tab\n#html:true\n#notetype column:1\n#deck column:2\n#tags column:5\n"
               "Basic\tSpanish::Food\tbread\tel pan<br>la barra\tfood\n"
               "Basic\tSpanish::Food\t<b>to eat</b>\t<div>comer</div><div>tomar</div>\t\n"
               "Basic\tSpanish::Food\t\"a \"\"cold\"\" drink [sound:drink.mp3]\"\tuna bebida&nbsp;fr&iacute;a\t\n")
        << QStringList{}
        << fileOf(none, {stored(0, "bread", "el pan", "la barra"), stored(0, "to eat", "comer", "tomar"),
                         stored(0, "a \"cold\" drink", "una bebida fría")});
    QTest::newRow("Anki notes export with a guid column")
        << "All Decks.txt"
        << QByteArray(
               "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n#tags column:6\n"
               "Dx4%l[k7Aq\tBasic (and reversed card)\tDefault\tthe bridge\tel puente\tleech\n")
        << QStringList{} << fileOf(none, {stored(0, "the bridge", "el puente")});
    QTest::newRow("Anki notes, comma, entities")
        << "notes.txt" << QByteArray("#separator:Comma\n#html:true\nyes &amp; no,s&#237; y no\n\"a, b\",&lt;c&gt;\n")
        << QStringList{} << fileOf(none, {stored(0, "yes & no", "sí y no"), stored(0, "a, b", "<c>")});
    QTest::newRow("Anki notes, plain text") << "notes.txt" << QByteArray("#separator:tab\n#html:false\na<b>\tc&amp;\n")
                                            << QStringList{} << fileOf(none, {stored(0, "a<b>", "c&amp;")});

    QTest::newRow("spreadsheet CSV, header row")
        << "words.csv" << QByteArray("English,Spanish,Example\r\nhouse,casa,My house\r\ncat,gato,\r\n") << QStringList{}
        << fileOf(none, {stored(0, "house", "casa", {}, "My house"), stored(0, "cat", "gato")});
    QTest::newRow("spreadsheet TSV, examples named by language")
        << "words.tsv"
        << QByteArray("English\tSpanish\tEnglish example\tSpanish example\nhouse\tcasa\tMy house.\tMi casa.\n")
        << QStringList{} << fileOf(none, {stored(0, "house", "casa", {}, "Mi casa.", "My house.")});
    QTest::newRow("spreadsheet CSV, semicolons, two meanings, a part-of-speech name")
        << "words.csv"
        << QByteArray("Key word;Meaning;Meaning;Part of speech\nyear;año;curso;Masculine Noun\nto be;ser;estar;verb\n")
        << QStringList{}
        << fileOf(none, {stored(0, "year", "año", "curso", {}, {}, 32), stored(0, "to be", "ser", "estar", {}, {}, 4)});
    QTest::newRow("vdbtool's own CSV whose first lines hold column names")
        << "own.csv" << QByteArray("1,English,Spanish,,,,0\r\n2,word,back,,,,0\r\n") << QStringList{}
        << fileOf(storedHeader("English", "Spanish"), {stored(0, "word", "back")});
    QTest::newRow("vdbtool's own CSV without the header record, column names first")
        << "own.csv" << QByteArray("2,word,translation,,,,0\r\n3,house,casa,,,,0\r\n") << QStringList{}
        << fileOf(none, {stored(0, "word", "translation"), stored(0, "house", "casa")});
    QTest::newRow("spreadsheet CSV, an unknown column skipped")
        << "words.csv" << QByteArray("Word,Notes,Translation\nhouse,irregular,casa\n") << QStringList{}
        << fileOf(none, {stored(0, "house", "casa")});
    QTest::newRow("Excel CSV naming its separator, every field quoted")
        << "words.csv" << QByteArray("sep=;\r\n\"English\";\"Spanish\"\r\n\"house, home\";\"casa\"\r\n")
        << QStringList{} << fileOf(none, {stored(0, "house, home", "casa")});
    QTest::newRow("two columns, no header, tabs")
        << "list.txt" << QByteArray("dog\tperro\ncat\tgato\n") << QStringList{}
        << fileOf(none, {stored(0, "dog", "perro"), stored(0, "cat", "gato")});
    QTest::newRow("six columns, no header, semicolons")
        << "list.csv" << QByteArray("dog;perro;can;The dog;El perro;32\r\n") << QStringList{}
        << fileOf(none, {stored(0, "dog", "perro", "can", "The dog", "El perro", 32)});
    QTest::newRow("UTF-8 with a byte order mark") << "list.csv"
                                                  << QByteArray(
                                                         "\xEF\xBB\xBF"
                                                         "boy,ni\xC3\xB1o\n")
                                                  << QStringList{} << fileOf(none, {stored(0, "boy", "niño")});
    QTest::newRow("Windows-1252 bytes") << "list.csv" << QByteArray("boy;ni\xF1o\n\x80 sign;el \x80\n") << QStringList{}
                                        << fileOf(none, {stored(0, "boy", "niño"), stored(0, "€ sign", "el €")});
    QTest::newRow("UTF-16 with a byte order mark, tabs (a spreadsheet's Unicode text)")
        << "list.txt" << utf16le(QStringLiteral("English\tSpanish\r\nboy\tniño\r\n")) << QStringList{}
        << fileOf(none, {stored(0, "boy", "niño")});
    QTest::newRow("quoted line break and separators")
        << "words.csv" << QByteArray("key word,meaning,example 2\nwhat,\"¿qué?\",\"line\nbreak, too\"\nyes,sí,\n")
        << QStringList{}
        << fileOf(none, {stored(0, "what", "¿qué?", {}, {}, "line\nbreak, too"), stored(0, "yes", "sí")});
    QTest::newRow("--columns maps them, --separator names it")
        << "words.txt" << QByteArray("1|casa|house\n2|gato|cat\n")
        << QStringList{"--columns=-,meaning,key", "--separator=|"}
        << fileOf(none, {stored(0, "house", "casa"), stored(0, "cat", "gato")});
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
                         stored(0, "blue", "azul")});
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
        << QStringList{} << fileOf(none, {stored(0, "boy", "niño & café")});
    QTest::newRow("CSV with a Macintosh's line ends (CR alone)")
        << "mac.csv" << QByteArray("English,Spanish\rhouse,casa\rcat,\"el\rgato\"\r") << QStringList{}
        << fileOf(none, {stored(0, "house", "casa"), stored(0, "cat", "el\rgato")});
    QTest::newRow("--truncate cuts a meaning on a blank, which is not kept")
        << "words.csv" << QByteArray("English;Spanish\nhouse;una casa muy grande y bonita\n")
        << QStringList{"--truncate"} << fileOf(none, {stored(0, "house", "una casa muy grande")});
    QTest::newRow("--format tsv on a file of another name")
        << "words.dat" << QByteArray("a,b\tc\n") << QStringList{"--format", "tsv"}
        << fileOf(none, {stored(0, "a,b", "c")});
}

void VdbToolFormatsTest::importsWhatOthersWrite() {
    QFETCH(QString, name);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString in = dir.filePath(name);
    Fixtures::writeFile(in, input);
    const QString out = dir.filePath(QStringLiteral("new.vdb"));
    const VdbToolRun r = runVdbtool(QStringList{QStringLiteral("import")} + options + QStringList{in, out});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QByteArray got = Fixtures::readFile(out);
    QCOMPARE(got.size(), expected.size());
    for (qint64 n = 1; n <= got.size() / 126; ++n)
        QVERIFY2(VdbFile::recordAt(got, n) == VdbFile::recordAt(expected, n),
                 qPrintable(QStringLiteral("record %1: %2")
                                .arg(n)
                                .arg(QString::fromLatin1(got.mid((n - 1) * 126, 126).toHex(' ')))));
    QCOMPARE(got, expected);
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
    QTest::newRow("KVTML title too long")
        << "t.kvtml" << fixture("kwordquiz.kvtml").replace("En la cocina", "En la cocina de la abuela") << QStringList{}
        << "t.kvtml: "
        << "title \"En la cocina de la abuela\" is 25";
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

    std::vector<VocabRecord> anki;
    for (const VocabRecord& e : entries)
        anki.push_back(stored(0, CodePage::decodeField(e.L1).trimmed(), CodePage::decodeField(e.L21).trimmed(),
                              CodePage::decodeField(e.L22).trimmed()));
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
    QCOMPARE(back.size(), expected.size());
    for (qint64 n = 1; n <= back.size() / 126; ++n)
        QVERIFY2(VdbFile::recordAt(back, n) == VdbFile::recordAt(expected, n),
                 qPrintable(QStringLiteral("record %1: %2")
                                .arg(n)
                                .arg(QString::fromLatin1(back.mid((n - 1) * 126, 126).toHex(' ')))));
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
                                                       stored(0, "Tom & \"Jerry\"", "<gato>")}));
    const VdbToolRun r = runVdbtool(
        {QStringLiteral("export"), QStringLiteral("--format=anki"), QStringLiteral("in.vdb")}, {dir.path(), {}, {}});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("#separator:tab\n#html:true\n#columns:Front\tBack\n"
                                                      "key\tllave<br>clave\n"
                                                      "Tom &amp; &quot;Jerry&quot;\t&lt;gato&gt;\n"));
}

QTEST_GUILESS_MAIN(VdbToolFormatsTest)
#include "test_vdbtool_formats.moc"
