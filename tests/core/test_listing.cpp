// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreFixtures.h"
#include "core/FieldText.h"
#include "core/Listing.h"
#include "core/RecordingSink.h"

#include <QTest>

#include <algorithm>

namespace {

// A RecordTable: slot 0 unused, the header at 1, the entries from 2, numbered as a load numbers them.
std::vector<VocabRecord> tableOf(std::vector<VocabRecord> records) {
    // The empty record in front moves the header from index 0 to 1 and the first entry to 2. The
    // vector came in by value, so the caller's records stay as they are.
    records.insert(records.begin(), VocabRecord{});
    // Counting starts at 1, which makes R1 equal to the record's own index. The listing prints
    // this number in its "No." column.
    for (std::size_t p = 1; p < records.size(); ++p) records[p].R1 = static_cast<std::int16_t>(p);
    return records;
}

// The entries take slots 2 to 7 and are out of alphabetical order, so the two orders give
// different listings. The data includes an accented first letter, a capital and two empty second
// meanings, and the sixth entry makes the separator after the fifth appear.
std::vector<VocabRecord> smallFile() {
    using Fixtures::record;
    return tableOf({
        Fixtures::header(QStringLiteral("Spanish Verbs"), QStringLiteral("Lesson 3")),
        record(QStringLiteral("comer"), QStringLiteral("to eat"), QStringLiteral("eat"),
               QStringLiteral("Quiero comer."), QStringLiteral("I want to eat.")),
        record(QStringLiteral("árbol"), QStringLiteral("tree"), {}, QStringLiteral("El árbol es alto."),
               QStringLiteral("The tree is tall.")),
        record(QStringLiteral("beber"), QStringLiteral("to drink"), QStringLiteral("drink"),
               QStringLiteral("Bebo agua."), QStringLiteral("I drink water.")),
        record(QStringLiteral("Casa"), QStringLiteral("house"), QStringLiteral("home"),
               QStringLiteral("Mi casa es tu casa."), QStringLiteral("My house is your house.")),
        record(QStringLiteral("arroz"), QStringLiteral("rice"), {}, QStringLiteral("Arroz con pollo."),
               QStringLiteral("Rice with chicken.")),
        record(QStringLiteral("dar"), QStringLiteral("to give"), QStringLiteral("give"),
               QStringLiteral("Dame el libro."), QStringLiteral("Give me the book.")),
    });
}

// Runs one listing into a recording sink and hands the sink back, so a test can read either the
// raw transcript or the text split into pages.
RecordingSink listingOf(const std::vector<VocabRecord>& table, bool wordsOnly, bool alphabetic,
                        const QString& fileName = QStringLiteral("num.vdb")) {
    RecordingSink sink;
    Listing::Request request;
    request.table = table;
    // The count includes the header but not the unused slot 0: the small file has 8 elements and a
    // recordCount of 7.
    request.recordCount = static_cast<std::int32_t>(table.size()) - 1;
    request.fileName = fileName;
    request.wordsOnly = wordsOnly;
    request.alphabetic = alphabetic;
    Listing::write(sink, request);
    return sink;
}

// Trimming comes first because the separator is indented by 6 blanks in alphabetical order and by
// 7 in record order. This works on lines from pages(); a transcript line begins with its style
// marks and would not match.
bool isSeparator(const QString& line) {
    return line.trimmed().startsWith(QLatin1String("-  -"));
}

}  // namespace

class ListingTest : public QObject {
    Q_OBJECT

private slots:
    void smallFile_data();
    void smallFile();
    void pages_data();
    void pages();
    void sortOrder_data();
    void sortOrder();
    void entryLines_data();
    void entryLines();
    void headingNumbers();
};

// In the expected transcript, a line starting with ~ is a command to the sink. In the others,
// three style marks and a bar precede the printed text: B-- for the page heading, B-U for the
// column titles, --- for entries and -I- for examples.
void ListingTest::smallFile_data() {
    QTest::addColumn<bool>("wordsOnly");
    QTest::addColumn<bool>("alphabetic");
    QTest::addColumn<QStringList>("expected");
    // árbol comes before arroz because its first letter sorts as a plain a, leaving b against r.
    // Casa sorts between beber and comer because case is ignored. The numbers on the right remain
    // the record numbers, so they run 3, 6, 4, 5, 2, 7.
    QTest::newRow("words only, alphabetic")
        << true << true
        << (QStringList()
            << QStringLiteral("~font Courier New") << QStringLiteral("~size 12")
            << QStringLiteral("B--|     Page  1   Spanish Verbs        Lesson 3              File: verbs.vdb")
            << QStringLiteral("B-U|     Key Word               1st Meaning            2nd Meaning          No.")
            << QStringLiteral("~empty")
            << QStringLiteral("---|     árbol                  tree                                           3")
            << QStringLiteral("---|     arroz                  rice                                           6")
            << QStringLiteral("---|     beber                  to drink               drink                   4")
            << QStringLiteral("---|     Casa                   house                  home                    5")
            << QStringLiteral("---|     comer                  to eat                 eat                     2")
            << QStringLiteral("---|      -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -")
            << QStringLiteral("---|     dar                    to give                give                    7")
            << QStringLiteral("~end"));
    // The entries come in slot order, 2 to 7. The separator still follows the fifth entry, here
    // arroz, but starts one column further right than in the alphabetical listing.
    QTest::newRow("words only, record order")
        << true << false
        << (QStringList()
            << QStringLiteral("~font Courier New") << QStringLiteral("~size 12")
            << QStringLiteral("B--|     Page  1   Spanish Verbs        Lesson 3              File: verbs.vdb")
            << QStringLiteral("B-U|     Key Word               1st Meaning            2nd Meaning          No.")
            << QStringLiteral("~empty")
            << QStringLiteral("---|     comer                  to eat                 eat                     2")
            << QStringLiteral("---|     árbol                  tree                                           3")
            << QStringLiteral("---|     beber                  to drink               drink                   4")
            << QStringLiteral("---|     Casa                   house                  home                    5")
            << QStringLiteral("---|     arroz                  rice                                           6")
            << QStringLiteral("---|       -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -")
            << QStringLiteral("---|     dar                    to give                give                    7")
            << QStringLiteral("~end"));
    // An entry now takes two lines, and its example follows it directly. The separator counts
    // entries rather than lines, so it comes after ten lines here.
    QTest::newRow("examples, alphabetic")
        << false << true
        << (QStringList()
            << QStringLiteral("~font Courier New") << QStringLiteral("~size 12")
            << QStringLiteral("B--|     Page  1   Spanish Verbs        Lesson 3              File: verbs.vdb")
            << QStringLiteral("B-U|     Key Word               1st Meaning            2nd Meaning          No.")
            << QStringLiteral("~empty")
            << QStringLiteral("---|     árbol                  tree                                           3")
            << QStringLiteral("-I-|         El árbol es alto.                The tree is tall.             ")
            << QStringLiteral("---|     arroz                  rice                                           6")
            << QStringLiteral("-I-|         Arroz con pollo.                 Rice with chicken.            ")
            << QStringLiteral("---|     beber                  to drink               drink                   4")
            << QStringLiteral("-I-|         Bebo agua.                       I drink water.                ")
            << QStringLiteral("---|     Casa                   house                  home                    5")
            << QStringLiteral("-I-|         Mi casa es tu casa.              My house is your house.       ")
            << QStringLiteral("---|     comer                  to eat                 eat                     2")
            << QStringLiteral("-I-|         Quiero comer.                    I want to eat.                ")
            << QStringLiteral("---|      -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -")
            << QStringLiteral("---|     dar                    to give                give                    7")
            << QStringLiteral("-I-|         Dame el libro.                   Give me the book.             ")
            << QStringLiteral("~end"));
    QTest::newRow("examples, record order")
        << false << false
        << (QStringList()
            << QStringLiteral("~font Courier New") << QStringLiteral("~size 12")
            << QStringLiteral("B--|     Page  1   Spanish Verbs        Lesson 3              File: verbs.vdb")
            << QStringLiteral("B-U|     Key Word               1st Meaning            2nd Meaning          No.")
            << QStringLiteral("~empty")
            << QStringLiteral("---|     comer                  to eat                 eat                     2")
            << QStringLiteral("-I-|         Quiero comer.                    I want to eat.                ")
            << QStringLiteral("---|     árbol                  tree                                           3")
            << QStringLiteral("-I-|         El árbol es alto.                The tree is tall.             ")
            << QStringLiteral("---|     beber                  to drink               drink                   4")
            << QStringLiteral("-I-|         Bebo agua.                       I drink water.                ")
            << QStringLiteral("---|     Casa                   house                  home                    5")
            << QStringLiteral("-I-|         Mi casa es tu casa.              My house is your house.       ")
            << QStringLiteral("---|     arroz                  rice                                           6")
            << QStringLiteral("-I-|         Arroz con pollo.                 Rice with chicken.            ")
            << QStringLiteral("---|       -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -")
            << QStringLiteral("---|     dar                    to give                give                    7")
            << QStringLiteral("-I-|         Dame el libro.                   Give me the book.             ")
            << QStringLiteral("~end"));
}

void ListingTest::smallFile() {
    QFETCH(bool, wordsOnly);
    QFETCH(bool, alphabetic);
    QFETCH(QStringList, expected);
    // The leading :: is needed: inside the class, smallFile names the test slot, which hides the
    // helper that builds the table.
    QCOMPARE(listingOf(::smallFile(), wordsOnly, alphabetic, QStringLiteral("verbs.vdb")).transcript, expected);
}

// A page is full after 45 entries in words-only form, or after 25 with examples. The two lists
// hold one number per expected page, so their length is also the expected page count.
void ListingTest::pages_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("wordsOnly");
    QTest::addColumn<QList<int>>("entriesPerPage");
    QTest::addColumn<QList<int>>("separatorsPerPage");
    // A file without entries still gives one page, with its headings and no body.
    QTest::newRow("header only") << 0 << true << QList<int>{0} << QList<int>{0};
    QTest::newRow("header only, examples") << 0 << false << QList<int>{0} << QList<int>{0};
    QTest::newRow("44 words") << 44 << true << QList<int>{44} << QList<int>{8};
    // The new page is begun as soon as the 45th entry fills the old one, even if no entry follows;
    // hence a last page with headings alone. 45 entries would call for 9 separators, but the one
    // after the full page's last entry is left out, giving 8.
    QTest::newRow("45 words") << 45 << true << QList<int>{45, 0} << QList<int>{8, 0};
    QTest::newRow("46 words") << 46 << true << QList<int>{45, 1} << QList<int>{8, 0};
    // The second page holds five entries and ends with a separator, though nothing follows it. The
    // separator is left out where the page is full, not where the listing ends.
    QTest::newRow("50 words") << 50 << true << QList<int>{45, 5} << QList<int>{8, 1};
    QTest::newRow("90 words") << 90 << true << QList<int>{45, 45, 0} << QList<int>{8, 8, 0};
    // Separators follow entries 5, 10, 15 and 20; the 25th fills the page and gets none.
    QTest::newRow("25 with examples") << 25 << false << QList<int>{25, 0} << QList<int>{4, 0};
    QTest::newRow("26 with examples") << 26 << false << QList<int>{25, 1} << QList<int>{4, 0};
}

void ListingTest::pages() {
    QFETCH(int, entries);
    QFETCH(bool, wordsOnly);
    QFETCH(QList<int>, entriesPerPage);
    QFETCH(QList<int>, separatorsPerPage);
    // The order of the entries must not change where pages and groups break, so both orders are
    // held to the same numbers.
    for (const bool alphabetic : {true, false}) {
        const RecordingSink sink = listingOf(tableOf(Fixtures::numberedFile(entries)), wordsOnly, alphabetic);
        QCOMPARE(sink.transcript.count(QStringLiteral("~end")), 1);
        // The listing is closed once, after the last page, however many pages there are.
        QCOMPARE(sink.transcript.last(), QStringLiteral("~end"));
        const QList<QStringList> pages = sink.pages();
        // QCOMPARE leaves the test when the sizes differ, so the loop below can index both
        // expected lists by page number.
        QCOMPARE(pages.size(), entriesPerPage.size());
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const QStringList& page = pages[i];
            // A page opens with its heading, the column titles and an empty line. mid() gives a
            // shorter list if the page has fewer lines, so a cut-off page fails the comparison
            // instead of reading past the end.
            QCOMPARE(page.mid(0, 3),
                     QStringList(
                         {QStringLiteral("     Page  %1   Numbered             Type the Spanish      File: num.vdb")
                              .arg(i + 1),
                          QStringLiteral("     Key Word               1st Meaning            2nd Meaning          No."),
                          QString()}));
            const QStringList body = page.mid(3);
            const auto separators = std::count_if(body.begin(), body.end(), isSeparator);
            QCOMPARE(separators, separatorsPerPage[i]);
            const int linesPerEntry = wordsOnly ? 1 : 2;
            // For a full page this makes 45 * 1 + 8 = 53 lines in words-only form and 25 * 2 + 4 =
            // 54 with examples.
            QCOMPARE(body.size(), entriesPerPage[i] * linesPerEntry + separators);
            // Groups of five: a separator follows every fifth entry but the last one of a full page.
            for (qsizetype line = 0; line < body.size(); ++line)
                QCOMPARE(isSeparator(body[line]), (line + 1) % (5 * linesPerEntry + 1) == 0);
        }
    }
}

// "expected" lists table slots in sorted order. The first key word of a row is slot 2, so {4, 3,
// 2} means the third, second and first word.
void ListingTest::sortOrder_data() {
    QTest::addColumn<QStringList>("keyWords");
    QTest::addColumn<QString>("fills");  // N: NUL padding, B: blank padding, one letter a key word
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("accent of the first letter folded")
        << QStringList{"barco", "arroz", "árbol"} << "NNN" << QList<int>{4, 3, 2};
    // Á keeps its own code, which lies above z and below ñ, so the order is abeja, zorro, Árbol,
    // ñu.
    QTest::newRow("upper-case accent after plain letters")
        << QStringList{"Árbol", "zorro", "abeja", "ñu"} << "NNNN" << QList<int>{4, 3, 2, 5};
    // The é is the second letter and is compared by its code, which lies above z; so cz comes
    // first.
    QTest::newRow("only the first letter folded") << QStringList{"cé", "cz"} << "NN" << QList<int>{3, 2};
    QTest::newRow("upper-case accent not folded")
        << QStringList{"éxito", "ezzz", "Éxito"} << "NNN" << QList<int>{2, 3, 4};
    QTest::newRow("ñ after z") << QStringList{"ñu", "zorro"} << "NN" << QList<int>{3, 2};
    QTest::newRow("equal in case, two") << QStringList{"casa", "Casa"} << "NN" << QList<int>{2, 3};
    // Exchanging the first and third places to bring "a" forward leaves casa before Casa, and the
    // equal pair then stays so. A stable sort would give {4, 2, 3} and fail this row.
    QTest::newRow("equal in case, exchanged") << QStringList{"Casa", "casa", "a"} << "NNN" << QList<int>{4, 3, 2};
    // The fill takes part in the comparison: NUL is a lower byte than a blank, so the second
    // record comes first although the letters are the same.
    QTest::newRow("NUL before blank") << QStringList{"sol", "sol"} << "BN" << QList<int>{3, 2};
    QTest::newRow("padding before letters") << QStringList{"solo", "sol", "sol"} << "NBN" << QList<int>{4, 3, 2};
}

void ListingTest::sortOrder() {
    QFETCH(QStringList, keyWords);
    QFETCH(QString, fills);
    QFETCH(QList<int>, expected);
    std::vector<VocabRecord> records{Fixtures::header(QStringLiteral("Sort"))};
    // "fills" needs one letter per key word, since it is indexed alongside them; a letter other
    // than B means NUL padding.
    for (qsizetype i = 0; i < keyWords.size(); ++i)
        records.push_back(Fixtures::record(keyWords[i], {}, {}, {}, {}, 0,
                                           fills[i] == QLatin1Char('B') ? Fixtures::Fill::Blank : Fixtures::Fill::Nul));
    const std::vector<VocabRecord> table = tableOf(records);
    const std::vector<std::int16_t> order =
        Listing::alphabeticOrder(table, static_cast<std::int32_t>(table.size()) - 1);
    // The order holds entries alone, without the header or slot 0, so three key words give three
    // slots.
    QCOMPARE(QList<int>(order.begin(), order.end()), expected);

    // The printed listing follows the same order, with the accents kept.
    const QStringList page = listingOf(table, true, true).pages().first().mid(3);
    // Sizes match because the rows have fewer than five entries. A row with five or more would
    // bring a separator into the page and fail here.
    QCOMPARE(page.size(), expected.size());
    // The key word fills columns 5 to 24 of a line, and trimming removes its padding. Taking 2
    // from a slot gives the index in keyWords, as slot 2 holds the first word.
    for (qsizetype i = 0; i < page.size(); ++i) QCOMPARE(page[i].mid(5, 20).trimmed(), keyWords[expected[i] - 2]);
}

void ListingTest::entryLines_data() {
    QTest::addColumn<QByteArray>("l1");  // raw 20 bytes, shorter ones NUL-filled
    QTest::addColumn<int>("r1");
    QTest::addColumn<QString>("line");
    QTest::newRow("NUL padding") << QByteArray("gato") << 12
                                 << "     gato                   cat                    tomcat                 12";
    QTest::newRow("blank padding") << QByteArray("gato                ") << 12
                                   << "     gato                   cat                    tomcat                 12";
    // The length is given because the one-argument constructor would stop at the NUL. In the
    // printed line the NUL becomes a blank, and the letters after it are kept.
    QTest::newRow("NUL inside") << QByteArray("ga\0to", 5) << 7
                                << "     ga to                  cat                    tomcat                  7";
    QTest::newRow("five digits") << QByteArray("gato") << 12345
                                 << "     gato                   cat                    tomcat              12345";
    // -12345 takes six characters and the column holds five, so the sign is lost and the line
    // equals that of 12345.
    QTest::newRow("negative cut to five")
        << QByteArray("gato") << -12345
        << "     gato                   cat                    tomcat              12345";
    // A word of 20 characters leaves no padding; the three blanks after it belong to the line's
    // layout and keep it apart from the meaning.
    QTest::newRow("full width") << QByteArray("abcdefghijklmnopqrst") << 2
                                << "     abcdefghijklmnopqrst   cat                    tomcat                  2";
    // One byte, F1, is decoded to one character, so the accented letter takes one column and the
    // rest of the line does not shift.
    QTest::newRow("accented bytes") << QByteArray("\xf1u") << 3
                                    << "     ñu                     cat                    tomcat                  3";
}

void ListingTest::entryLines() {
    QFETCH(QByteArray, l1);
    QFETCH(int, r1);
    QFETCH(QString, line);
    VocabRecord r = Fixtures::record({}, QStringLiteral("cat"), QStringLiteral("tomcat"),
                                     QStringLiteral("El gato come."), QStringLiteral("The cat eats."));
    // The raw bytes are set on the record directly, padded with NUL to the 20 of the field, so a
    // row can hold contents such as a NUL in the middle.
    r.L1 = FieldText::filled<20>(l1, '\0');
    r.R1 = static_cast<std::int16_t>(r1);
    QCOMPARE(Listing::entryLine(r), line);
    // The width is the same in every row: 5 blanks, three fields of 20 with gaps of 3 between
    // them, and 5 columns for the number, 76 in all.
    QCOMPARE(Listing::entryLine(r).size(), 76);
    // The examples line uses neither the key word nor the number, so one expected text serves all
    // rows.
    QCOMPARE(Listing::examplesLine(r),
             QStringLiteral("         El gato come.                    The cat eats.                 "));
}

void ListingTest::headingNumbers() {
    // Past nine pages the number takes two columns and pushes the title along.
    QCOMPARE(Listing::headingLine(12, QStringLiteral("Title               "), QStringLiteral("Sub                 "),
                                  QStringLiteral("a.vdb")),
             QStringLiteral("     Page  12   Title                Sub                   File: a.vdb"));
}

// There is an application object but no GUI; the recording sink takes the listing's output as
// text, so no window or printer is involved.
QTEST_GUILESS_MAIN(ListingTest)
#include "test_listing.moc"
