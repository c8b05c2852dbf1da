// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreFixtures.h"
#include "core/CodePage.h"
#include "core/FindEngine.h"
#include "core/LeadingNumber.h"
#include "core/RecordDeletion.h"

#include <QTest>

#include <optional>

using Fixtures::Fill;

// Feeds tables of inputs and expected answers to the functions that read a typed number, filter
// keys, search records and build the bytes left after a deletion. QTest calls each test once per
// row of the slot with the same name plus _data; the body fetches the columns and compares. In the
// record tables the index is the record number and slot 0 is no searchable record, so 0 is free to
// mean "nothing found". The tests share no state and can run in any order.
class BrowserEnginesTest : public QObject {
    Q_OBJECT

private slots:
    void goToTarget_data();
    void goToTarget();
    void partOfSpeech_data();
    void partOfSpeech();
    void findKeys_data();
    void findKeys();
    void matches_data();
    void matches();
    void findFromStartsAtFirstAndNeverWraps();
    void remainingBytesKeepsRecordsAsTheyStand();
};

void BrowserEnginesTest::goToTarget_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<int>("recordCount");
    QTest::addColumn<int>("target");  // 0: the browser stays

    QTest::newRow("7") << "7" << false << 20 << 7;
    // A number past the end is held to the last record: 7 in a file of 5 goes to 5.
    QTest::newRow("7 beyond the file") << "7" << false << 5 << 5;
    QTest::newRow("leading blanks") << "   7" << false << 20 << 7;
    // Blanks are skipped between digits as well as before them, so "1 2" reads as 12.
    QTest::newRow("blanks inside") << "1 2" << false << 20 << 12;
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.51 lies above
    // the half and gives 3.
    QTest::newRow("2.5 to even") << "2.5" << false << 20 << 2;
    QTest::newRow("3.5 to even") << "3.5" << false << 20 << 4;
    QTest::newRow("2.51") << "2.51" << false << 20 << 3;
    QTest::newRow("trailing letters") << "12abc" << false << 20 << 12;
    QTest::newRow("empty") << "" << false << 20 << 0;
    QTest::newRow("letters") << "abc" << false << 20 << 0;
    // The text is the same as in the "empty" row, but the flag makes goToTarget() pass no string
    // at all, so both ways to no target are covered.
    QTest::newRow("cancel") << "" << true << 20 << 0;
    QTest::newRow("minus") << "-3" << false << 20 << 0;
    QTest::newRow("plus") << "+3" << false << 20 << 3;
    QTest::newRow("sign alone") << "-" << false << 20 << 0;
    QTest::newRow("point alone") << "." << false << 20 << 0;
    // The half rounds to the even 0, which is no record, so the browser stays where it is.
    QTest::newRow("0.5 rounds to 0") << "0.5" << false << 20 << 0;
    QTest::newRow("1.5 rounds to 2") << "1.5" << false << 20 << 2;
    QTest::newRow("exponent") << "1e1" << false << 20 << 10;
    // 15E-1 is 1.5, which rounds to 2; the capital E is read like the small one.
    QTest::newRow("signed exponent") << "15E-1" << false << 20 << 2;
    // An exponent mark with no digits after it is dropped and the 5 before it still counts.
    QTest::newRow("exponent without digits") << "5e" << false << 20 << 5;
    QTest::newRow("second sign ends") << "3-2" << false << 20 << 3;
    // This is 2^32 + 3. Cut to 32 bits it would become 3, so the expected 20 proves that the limit
    // is applied before the value is narrowed.
    QTest::newRow("beyond 32 bits") << "4294967299" << false << 20 << 20;
    QTest::newRow("beyond 64 bits") << "99999999999999999999999" << false << 20 << 20;
    // The value overflows a double, yet it must still land on the last record; its counterpart
    // 1e-400 underflows to 0 and goes nowhere.
    QTest::newRow("beyond double") << "1e400" << false << 20 << 20;
    QTest::newRow("tiny") << "1e-400" << false << 20 << 0;
}

void BrowserEnginesTest::goToTarget() {
    QFETCH(QString, answer);
    QFETCH(bool, cancelled);
    QFETCH(int, recordCount);
    QFETCH(int, target);
    // nullopt stands for a cancelled question, which is not the same input as an answer left
    // empty.
    const std::optional<QString> typed = cancelled ? std::nullopt : std::optional<QString>(answer);
    QCOMPARE(LeadingNumber::goToTarget(typed, recordCount).value_or(0), target);
}

void BrowserEnginesTest::partOfSpeech_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("code");
    // Empty text is accepted here and means code 0, unlike in goToTarget(), where it gives no
    // target.
    QTest::newRow("empty") << "" << true << 0;
    QTest::newRow("31") << "31" << true << 31;
    QTest::newRow("largest") << "32767" << true << 32767;
    // 32767 is the most a signed 16-bit code can hold; one more must be refused, not wrapped round
    // to -32768.
    QTest::newRow("one too many") << "32768" << false << 0;
    QTest::newRow("55555") << "55555" << false << 0;
}

void BrowserEnginesTest::partOfSpeech() {
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QFETCH(int, code);
    const std::optional<std::int16_t> got = LeadingNumber::partOfSpeech(text);
    // Checked first because QCOMPARE leaves the test on a mismatch, so the value below is read
    // only when there is one.
    QCOMPARE(got.has_value(), fits);
    if (fits)
        QCOMPARE(int(*got), code);
}

void BrowserEnginesTest::findKeys_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("accepted");
    // Accepted codes are set beside refused neighbours to pin the edges: 43 is refused, 44 to 46
    // are accepted, 47 is refused again, and 64 is refused where 65 is accepted.
    const std::pair<int, bool> rows[] = {
        {-1, false}, {0, false},  {8, false},  {12, false}, {13, true},  {14, false}, {31, false},
        {32, true},  {33, false}, {38, false}, {39, true},  {40, false}, {43, false}, {44, true},
        {45, true},  {46, true},  {47, false}, {48, false}, {57, false}, {64, false}, {65, true},
        {90, true},  {97, true},  {127, true}, {128, true}, {225, true}, {241, true}, {255, true},
    };
    // The code doubles as the row name, so a failure says which key it was.
    for (const auto& [code, accepted] : rows) QTest::newRow(qPrintable(QString::number(code))) << code << accepted;
}

void BrowserEnginesTest::findKeys() {
    QFETCH(int, code);
    QFETCH(bool, accepted);
    QCOMPARE(FindEngine::acceptsKey(code), accepted);
}

void BrowserEnginesTest::matches_data() {
    QTest::addColumn<QString>("l1");
    QTest::addColumn<QString>("l21");
    QTest::addColumn<QString>("l22");
    // Chooses the byte that pads a short field to its full width: a blank or a NUL.
    QTest::addColumn<bool>("blankFill");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hit");

    QTest::newRow("prefix of the key word") << "casa"
                                            << "house"
                                            << "" << false << "cas" << true;
    QTest::newRow("whole key word") << "casa"
                                    << "house"
                                    << "" << false << "casa" << true;
    QTest::newRow("longer than the word") << "casa"
                                          << "house"
                                          << "" << false << "casas" << false;
    QTest::newRow("case counts") << "Casa"
                                 << "house"
                                 << "" << false << "ca" << false;
    QTest::newRow("accents count") << "año"
                                   << "year"
                                   << "" << false << "an" << false;
    QTest::newRow("accented prefix") << "año"
                                     << "year"
                                     << "" << false << "añ" << true;
    QTest::newRow("first meaning") << "perro"
                                   << "dog"
                                   << "hound" << false << "do" << true;
    // "hou" begins only the second meaning, so a hit shows that each meaning is tried by itself.
    QTest::newRow("second meaning alone") << "perro"
                                          << "dog"
                                          << "hound" << false << "hou" << true;
    QTest::newRow("not inside a word") << "perro"
                                       << "dog"
                                       << "hound" << false << "err" << false;
    // The padding takes part in the comparison: "sol" is stored with blanks behind it, so "sol "
    // fits. With NUL fill the fourth byte is 0 and the same text fails.
    QTest::newRow("trailing blank, blank fill") << "sol"
                                                << "sun"
                                                << "" << true << "sol " << true;
    QTest::newRow("trailing blank, NUL fill") << "sol"
                                              << "sun"
                                              << "" << false << "sol " << false;
    QTest::newRow("blank fill to the end") << "sol"
                                           << "sun"
                                           << "" << true << "sol                 " << true;
    // The field is 20 characters wide, so a text of 21 cannot match even where all of it past
    // "sol" is blank.
    QTest::newRow("21 characters") << "sol"
                                   << "sun"
                                   << "" << true << "sol                  " << false;
    // The word fills the field with no padding left, so the comparison has to stop at the width
    // and not look for an end mark.
    QTest::newRow("full 20 characters") << "abcdefghijklmnopqrst"
                                        << ""
                                        << "" << false << "abcdefghijklmnopqrst" << true;
    // findKeys() accepts code 13 as a key, but as part of the text it matches nothing.
    QTest::newRow("carriage return") << "casa"
                                     << "house"
                                     << "" << false << "c\r" << false;
}

void BrowserEnginesTest::matches() {
    QFETCH(QString, l1);
    QFETCH(QString, l21);
    QFETCH(QString, l22);
    QFETCH(bool, blankFill);
    QFETCH(QString, text);
    QFETCH(bool, hit);
    // The text is encoded before it is compared, so that accented letters meet the record as
    // single code page bytes.
    const VocabRecord r = Fixtures::record(l1, l21, l22, {}, {}, 0, blankFill ? Fill::Blank : Fill::Nul);
    QCOMPARE(FindEngine::matches(r, CodePage::encode(text)), hit);
    // The scan decides the same, on its own path.
    const std::vector<VocabRecord> table{VocabRecord{}, r};
    QCOMPARE(FindEngine::findFrom(table, 1, 1, CodePage::encode(text)), hit ? 1 : 0);
}

void BrowserEnginesTest::findFromStartsAtFirstAndNeverWraps() {
    // Slots not set below stay default records, which a search for "cam" has to pass over.
    std::vector<VocabRecord> table(10);
    table[2] = Fixtures::record("cama");
    table[4] = Fixtures::record("casa");
    table[6] = Fixtures::record("cama");
    QCOMPARE(FindEngine::findFrom(table, 2, 6, "cam"), 2);
    // Record 2 matches too but lies before the start, so the answer is 6.
    QCOMPARE(FindEngine::findFrom(table, 3, 6, "cam"), 6);
    QCOMPARE(FindEngine::findFrom(table, 4, 6, "ca"), 4);
    // Only record 5 is searched; the match in record 4 just before it must not be found by going
    // round.
    QCOMPARE(FindEngine::findFrom(table, 5, 5, "ca"), 0);
    QCOMPARE(FindEngine::findFrom(table, 7, 9, "cam"), 0);
    // The last record is searched; one beyond the file is not.
    QCOMPARE(FindEngine::findFrom(table, 5, 6, "cam"), 6);
    // The last record lies before the first, so nothing is searched, although record 2 would
    // match.
    QCOMPARE(FindEngine::findFrom(table, 2, 1, "cam"), 0);
    // No text yet matches the first record searched.
    QCOMPARE(FindEngine::findFrom(table, 3, 6, ""), 3);
    QCOMPARE(FindEngine::findFrom(table, 7, 6, ""), 0);
}

void BrowserEnginesTest::remainingBytesKeepsRecordsAsTheyStand() {
    // Six slots for four records: the count passed below, not the size of the table, decides where
    // the records end.
    std::vector<VocabRecord> table(6);
    for (int i = 1; i <= 4; ++i) {
        table[i] = Fixtures::record(QStringLiteral("w%1").arg(i));
        // Each record carries its own number, so renumbering after a deletion would show in the
        // bytes.
        table[i].R1 = static_cast<std::int16_t>(i);
    }
    // With record 2 gone the others keep R1 as 1, 3 and 4; they do not close up to 1, 2, 3.
    QCOMPARE(RecordDeletion::remainingBytes(table, 4, 2), Fixtures::bytesOf({table[1], table[3], table[4]}));
    QCOMPARE(RecordDeletion::remainingBytes(table, 4, 4), Fixtures::bytesOf({table[1], table[2], table[3]}));
    // Deleting the only record leaves no bytes at all; slot 0 is not part of the result.
    QCOMPARE(RecordDeletion::remainingBytes(table, 1, 1), QByteArray());
}

QTEST_MAIN(BrowserEnginesTest)
#include "test_browser_engines.moc"
