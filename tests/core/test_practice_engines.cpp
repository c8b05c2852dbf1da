// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreFixtures.h"
#include "ScriptedRandom.h"
#include "core/AppState.h"
#include "core/PracticeSet.h"
#include "core/Score.h"

#include <QTest>

#include <limits>

class PracticeEnginesTest : public QObject {
    Q_OBJECT

private slots:
    void scoreText_data();
    void scoreText();
    void countersStopAt32767();
    void judging_data();
    void judging();
    void draws_data();
    void draws();
    void headerNeverDrawn();
    void missedWordsCollectedOnce();
};

// The text is the share of right answers in percent, as three digits with leading zeros. Halves go
// up: 1 of 8 is 12.5 and gives 013, and 1 of 40 is 2.5 and gives 003, where rounding to even would
// give 002. With no answers at all the result is 000.
void PracticeEnginesTest::scoreText_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("text");
    QTest::newRow("3 of 4") << 3 << 1 << "075";
    QTest::newRow("2 of 3") << 2 << 1 << "067";
    QTest::newRow("1 of 8, a half") << 1 << 7 << "013";
    QTest::newRow("all right") << 4 << 0 << "100";
    QTest::newRow("first wrong") << 0 << 1 << "000";
    QTest::newRow("1 after 2 wrong") << 1 << 2 << "033";
    QTest::newRow("no answer") << 0 << 0 << "000";
    QTest::newRow("1 of 40, a half") << 1 << 39 << "003";
    // Halves whose product x 100 falls just below them in binary (57.4999..., 14.4999...).
    QTest::newRow("23 of 40, 57.5") << 23 << 17 << "058";
    QTest::newRow("29 of 200, 14.5") << 29 << 171 << "015";
    QTest::newRow("113 of 200, 56.5") << 113 << 87 << "057";
    // Sets the limit for any allowance made for the halves above: it must not lift 57.4787 to 58.
    QTest::newRow("just under a half stays below") << 1149 << 850 << "057";  // 57.4787...
}

void PracticeEnginesTest::scoreText() {
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(QString, text);
    const double score = Score::sessionScore(static_cast<std::int16_t>(right), static_cast<std::int16_t>(wrong));
    QCOMPARE(Score::scoreText(score), text);
}

void PracticeEnginesTest::countersStopAt32767() {
    AppState s;
    s.SessionRight = std::numeric_limits<std::int16_t>::max();
    s.SessionWrong = 1;
    // The counter is already at the top of its 16-bit range, so one more right answer must leave
    // it there. The score is then 32767 of 32768, just under 1.
    scoreAnswer(s, true);
    QCOMPARE(s.SessionRight, std::int16_t{32767});
    QVERIFY(s.SessionScore > 0.99 && s.SessionScore < 1.0);
}

void PracticeEnginesTest::judging_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<VocabRecord>("entry");
    QTest::addColumn<bool>("right");
    const VocabRecord casa = Fixtures::record("house", "casa", "hogar");
    QTest::newRow("first meaning") << "casa" << casa << true;
    QTest::newRow("second meaning") << "hogar" << casa << true;
    QTest::newRow("blanks around") << "  casa " << casa << true;
    QTest::newRow("case counts") << "Casa" << casa << false;
    QTest::newRow("a prefix") << "cas" << casa << false;
    QTest::newRow("key word is no answer") << "house" << casa << false;
    QTest::newRow("accent counts") << "casa" << Fixtures::record("house", QStringLiteral("casá")) << false;
    QTest::newRow("accented match") << QStringLiteral("casá") << Fixtures::record("house", QStringLiteral("casá"))
                                    << true;
    // This entry has no second meaning, and an empty answer equals that empty field. The next row
    // has both meanings filled, so nothing matches.
    QTest::newRow("empty vs empty meaning") << "" << Fixtures::record("si", "yes") << true;
    QTest::newRow("empty vs two meanings") << "" << casa << false;
    // Blanks around the typed text are dropped, but the blanks that fill the stored meaning count,
    // so the two differ. With 20 letters there is no room for fill, and the next row matches.
    QTest::newRow("blank-filled meaning")
        << "casa" << Fixtures::record("house", "casa", "hogar", {}, {}, 0, Fixtures::Fill::Blank) << false;
    QTest::newRow("blank-filled meaning that fills 20")
        << "abcdefghijklmnopqrst"
        << Fixtures::record("x", "abcdefghijklmnopqrst", "y", {}, {}, 0, Fixtures::Fill::Blank) << true;
    // The character must not be turned into a question mark on the way, or this answer would match
    // the entry.
    QTest::newRow("outside the code page") << QStringLiteral("ca\u4e00") << Fixtures::record("x", "ca?") << false;
}

void PracticeEnginesTest::judging() {
    QFETCH(QString, typed);
    QFETCH(VocabRecord, entry);
    QFETCH(bool, right);
    QCOMPARE(isRightAnswer(typed, entry), right);
}

void PracticeEnginesTest::draws_data() {
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("poolSlot");
    QTest::addColumn<int>("setPosition");
    QTest::newRow("low") << 0.0 << 5 << 1 << 1;
    QTest::newRow("middle") << 0.5 << 3 << 2 << 2;
    QTest::newRow("top") << 0.999 << 20 << 20 << 20;
    // 0.49999999 is 0.5 in single precision but not in double: the two draws keep their precisions.
    QTest::newRow("precision") << 0.49999999 << 2 << 1 << 2;
    QTest::newRow("precision, large pool") << 0.49999999 << 10000 << 5000 << 5001;
    // Single precision rounds this up to 1; the position still names an entry of the set.
    QTest::newRow("just below 1") << 0.99999999 << 5 << 5 << 5;
}

void PracticeEnginesTest::draws() {
    QFETCH(double, u);
    QFETCH(int, count);
    QFETCH(int, poolSlot);
    QFETCH(int, setPosition);
    ScriptedRandom random;
    random.draws = {u};
    // Slot 1 is the header, which drawPoolSlot rejects and draws again for; with a single scripted
    // value there is no second draw to take. Rows expecting slot 1 therefore check the set
    // position alone.
    if (poolSlot > 1)
        QCOMPARE(drawPoolSlot(random, count), poolSlot);
    // A draw uses up its scripted value, so the second function needs the value put back.
    random.draws = {u};
    if (count <= std::numeric_limits<std::int16_t>::max())
        QCOMPARE(drawSetPosition(random, static_cast<std::int16_t>(count)), static_cast<std::int16_t>(setPosition));
}

void PracticeEnginesTest::headerNeverDrawn() {
    ScriptedRandom random;
    // With 10 records, 0.0 and 0.05 both lead to slot 1, the header, and are passed over; 0.5
    // gives 5 + 1 = 6. The empty list afterwards shows that three values were taken.
    random.draws = {0.0, 0.05, 0.5};
    QCOMPARE(drawPoolSlot(random, 10), 6);
    QVERIFY(random.draws.empty());
}

void PracticeEnginesTest::missedWordsCollectedOnce() {
    AppState s;
    const VocabRecord banco = Fixtures::record("banco", "bench");
    QVERIFY(collectMissed(s, banco));
    // The key word alone decides: the different meaning does not make this a new word, and the
    // record collected first stays in place.
    QVERIFY(!collectMissed(s, Fixtures::record("banco", "bank")));
    // Same letters, other fill: a different key word over all 20 characters.
    QVERIFY(collectMissed(s, Fixtures::record("banco", "bank", {}, {}, {}, 0, Fixtures::Fill::Blank)));
    QCOMPARE(s.MissedCount, std::int16_t{2});
    QCOMPARE(s.MissedWords[1], banco);
    // Two words are already held, so counting from 3 fills the list to exactly 200. Places count
    // from 1, which puts w200 at index 200.
    for (int i = 3; i <= 200; ++i) QVERIFY(collectMissed(s, Fixtures::record(QStringLiteral("w%1").arg(i))));
    QCOMPARE(s.MissedCount, std::int16_t{200});
    QVERIFY(!collectMissed(s, Fixtures::record("one too many")));
    QCOMPARE(s.MissedCount, std::int16_t{200});
    // The refused word has not overwritten the last place.
    QCOMPARE(s.MissedWords[200].L1, Fixtures::record("w200").L1);
}

QTEST_GUILESS_MAIN(PracticeEnginesTest)
#include "test_practice_engines.moc"
