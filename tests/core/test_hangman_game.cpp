// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HangmanGame.h"

#include <QTest>

namespace {

// Turns a letter into its key number by asking keyLetter for one key after another, so the tests
// can name letters where guess() wants numbers. The first match is enough, because keyboard()
// checks that no two keys share a letter.
int keyOf(QChar letter) {
    for (int k = 0; k < HangmanGame::KeyCount; ++k)
        if (HangmanGame::keyLetter(k) == letter)
            return k;
    // qFatal does not return, so no value is needed after the loop. A letter without a key in the
    // test data stops the whole program instead of failing one row.
    qFatal("no key for %s", qPrintable(QString(letter)));
}

// Plays every letter of `keys` in order; returns the places uncovered, one list per key.
QList<QList<int>> play(HangmanGame& game, const QString& keys) {
    // A key that uncovers nothing still adds an empty list, so the list at index i belongs to
    // keys[i].
    QList<QList<int>> out;
    for (QChar letter : keys) {
        const HangmanGame::Guess g = game.guess(keyOf(letter));
        out.append(QList<int>(g.uncovered.begin(), g.uncovered.end()));
    }
    return out;
}

}  // namespace

// Lets State be stored in a QVariant, as the "state" column of guessing_data and its QFETCH in
// guessing() require. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(HangmanGame::State)

class HangmanGameTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs these slots by name: X_data fills a table and X then runs once per row of it.
    // Renaming one of a pair without the other breaks the link.
    void keyboard();
    void layout_data();
    void layout();
    void guessing_data();
    void guessing();
    void letterInTwoPlaces();
    void keyWorksOncePerWord();
    void sixthMissEndsTheWord();
    void randomSlot_data();
    void randomSlot();
};

void HangmanGameTest::keyboard() {
    // Spot checks against the keyboard's table, the Spanish letters after their plain forms.
    const QList<QPair<int, QChar>> table = {{0, u' '},       {1, u'a'},       {2, u'\u00e1'},  {3, u'b'},
                                            {7, u'\u00e9'},  {12, u'\u00ed'}, {17, u'n'},      {18, u'\u00f1'},
                                            {20, u'\u00f3'}, {26, u'u'},      {27, u'\u00fa'}, {28, u'\u00fc'},
                                            {29, u'v'},      {33, u'z'}};
    for (const auto& [key, letter] : table) QCOMPARE(HangmanGame::keyLetter(key), letter);
    // Key 0 plays a blank but is captioned with a word, while key 18 is captioned with its own
    // letter.
    QCOMPARE(HangmanGame::keyCaption(0), QStringLiteral("SPACE"));
    QCOMPARE(HangmanGame::keyCaption(18), QStringLiteral("\u00f1"));
    QSet<QChar> distinct;
    for (int k = 0; k < HangmanGame::KeyCount; ++k) distinct.insert(HangmanGame::keyLetter(k));
    // A set drops duplicates, so its size reaches KeyCount only if no letter sits on two keys.
    QCOMPARE(distinct.size(), HangmanGame::KeyCount);
}

// In "shown", a dash stands for a place still to be guessed, and a character without a key stands
// there as itself. The blank has a key, so it is hidden like a letter.
void HangmanGameTest::layout_data() {
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("hidden");  // the word in play
    QTest::addColumn<QString>("shown");   // what the window shows at first
    QTest::addColumn<int>("hiddenPlaces");
    QTest::newRow("two words") << "to be"
                               << "to be"
                               << "-----" << 5;
    // Ten dashes but nine hidden places: 4 + 5 letters are hidden, and the hyphen between them
    // shows itself. The hidden places therefore cannot be counted from the dashes in shownWord().
    QTest::newRow("hyphen never hidden") << "well-known"
                                         << "well-known"
                                         << "----------" << 9;
    QTest::newRow("capitals") << "MESA"
                              << "mesa"
                              << "----" << 4;
    // Lower-casing has to reach the accented capitals too, since the keys carry lower-case
    // letters. The count is 5 letters, the blank and 2 letters, 8 in all.
    QTest::newRow("accented capitals") << "\u00c1RBOL \u00d1U"
                                       << "\u00e1rbol \u00f1u"
                                       << "--------" << 8;
    QTest::newRow("apostrophe") << "it's"
                                << "it's"
                                << "--'-" << 3;
    QTest::newRow("digits") << "r2d2"
                            << "r2d2"
                            << "-2-2" << 2;
    // The grave accent has no key, unlike the acute one, so that letter is shown from the start;
    // the blank, l and a make the 3 hidden places.
    QTest::newRow("grave accent") << "\u00e0 la"
                                  << "\u00e0 la"
                                  << "\u00e0---" << 3;
    QTest::newRow("cedilla") << "\u00c7a va"
                             << "\u00e7a va"
                             << "\u00e7----" << 4;
    QTest::newRow("diaeresis is a key") << "ping\u00fcino"
                                        << "ping\u00fcino"
                                        << "--------" << 8;
    QTest::newRow("nothing hidden") << "1+1=2"
                                    << "1+1=2"
                                    << "1+1=2" << 0;
    QTest::newRow("empty") << ""
                           << ""
                           << "" << 0;
    // The word is cut after its 20th character, so u to z are dropped from the hidden word as well
    // as from the shown one.
    QTest::newRow("twenty at most") << "abcdefghijklmnopqrstuvwxyz"
                                    << "abcdefghijklmnopqrst" << QString(20, u'-') << 20;
}

void HangmanGameTest::layout() {
    QFETCH(QString, meaning);
    QFETCH(QString, hidden);
    QFETCH(QString, shown);
    QFETCH(int, hiddenPlaces);
    HangmanGame game;
    game.start(meaning);
    QCOMPARE(game.hiddenWord(), hidden);
    QCOMPARE(game.wordLength(), hidden.size());
    QCOMPARE(game.shownWord(), shown);
    QCOMPARE(game.hiddenPlaces(), hiddenPlaces);
    // This holds for the rows with no hidden place too: a word with nothing to uncover, even an
    // empty one, does not start out as won.
    QCOMPARE(game.state(), HangmanGame::State::Playing);
}

// "hits" counts uncovered places, not keys, while "misses" counts keys. The keys are played from
// left to right, and the other columns describe the game after the last one.
void HangmanGameTest::guessing_data() {
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("misses");
    QTest::addColumn<HangmanGame::State>("state");
    using S = HangmanGame::State;
    QTest::newRow("plain u misses \u00fa") << "t\u00fa"
                                           << "u"
                                           << "--" << 0 << 1 << S::Playing;
    QTest::newRow("\u00fa uncovers \u00fa") << "t\u00fa"
                                            << "\u00fa"
                                            << "-\u00fa" << 1 << 0 << S::Playing;
    QTest::newRow("n is not \u00f1") << "a\u00f1o"
                                     << "n"
                                     << "---" << 0 << 1 << S::Playing;
    QTest::newRow("plain vowel is not accented") << "caf\u00e9"
                                                 << "e"
                                                 << "----" << 0 << 1 << S::Playing;
    QTest::newRow("capitals guessed in lower case") << "MESA"
                                                    << "mesa"
                                                    << "mesa" << 4 << 0 << S::Won;
    // Six keys give nine hits: w, l and n uncover two places apiece, e, k and o one apiece. The
    // hyphen is not counted, so the ninth hit wins.
    QTest::newRow("hyphen: won by the letters alone") << "well-known"
                                                      << "welkno"
                                                      << "well-known" << 9 << 0 << S::Won;
    // The dash left in the middle is the blank, still hidden after four hits, so the game goes on
    // until its key is played.
    QTest::newRow("two words wait for the blank") << "to be"
                                                  << "tobe"
                                                  << "to-be" << 4 << 0 << S::Playing;
    QTest::newRow("the blank completes two words") << "to be"
                                                   << "tobe "
                                                   << "to be" << 5 << 0 << S::Won;
    QTest::newRow("shown characters need no key") << "it's"
                                                  << "its"
                                                  << "it's" << 3 << 0 << S::Won;
    // The letters need not come in the order of the word, and five misses still leave room to win.
    QTest::newRow("five misses, then the last letter") << "sol"
                                                       << "abcdeslo"
                                                       << "sol" << 3 << 5 << S::Won;
    QTest::newRow("nothing hidden: five misses go on") << "1999"
                                                       << "abcde"
                                                       << "1999" << 0 << 5 << S::Playing;
    QTest::newRow("nothing hidden: six misses end it") << "1999"
                                                       << "abcdef"
                                                       << "1999" << 0 << 6 << S::Lost;
    QTest::newRow("sixth miss loses") << "sol"
                                      << "abcdef"
                                      << "---" << 0 << 6 << S::Lost;
    // The s would be a hit, but it comes after the sixth miss, so it uncovers nothing.
    QTest::newRow("no key after the loss") << "sol"
                                           << "abcdefs"
                                           << "---" << 0 << 6 << S::Lost;
    QTest::newRow("no key after the win") << "sol"
                                          << "solabc"
                                          << "sol" << 3 << 0 << S::Won;
}

void HangmanGameTest::guessing() {
    QFETCH(QString, meaning);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, hits);
    QFETCH(int, misses);
    QFETCH(HangmanGame::State, state);
    HangmanGame game;
    game.start(meaning);
    play(game, keys);
    QCOMPARE(game.shownWord(), shown);
    QCOMPARE(int(game.hits()), hits);
    QCOMPARE(int(game.misses()), misses);
    QCOMPARE(game.state(), state);
}

void HangmanGameTest::letterInTwoPlaces() {
    HangmanGame game;
    game.start(QStringLiteral("casa"));
    const HangmanGame::Guess g = game.guess(keyOf(u'a'));
    // Places count from 1: in c-a-s-a the letter a stands at 2 and 4. The extra parentheses keep
    // the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(QList<int>(g.uncovered.begin(), g.uncovered.end()), (QList<int>{2, 4}));
    QVERIFY(!g.miss);
    QCOMPARE(game.hits(), 2);
    QCOMPARE(game.shownWord(), QStringLiteral("-a-a"));
    QCOMPARE(game.currentLetter(), QChar(u'a'));

    // The win ends the guess at the place that completes the word.
    play(game, QStringLiteral("c"));
    const HangmanGame::Guess last = game.guess(keyOf(u's'));
    // Hits so far are 2 for a and 1 for c; the s at place 3 brings the fourth and wins.
    QCOMPARE(QList<int>(last.uncovered.begin(), last.uncovered.end()), QList<int>{3});
    QCOMPARE(game.state(), HangmanGame::State::Won);
    QCOMPARE(game.hits(), 4);
}

void HangmanGameTest::keyWorksOncePerWord() {
    HangmanGame game;
    game.start(QStringLiteral("casa"));
    play(game, QStringLiteral("ax"));
    const HangmanGame::Guess again = game.guess(keyOf(u'a'));
    QVERIFY(again.uncovered.empty());
    QVERIFY(!again.miss);
    // x is not in the word, yet its second use is no miss: a used key is ignored whether it hit or
    // missed before, so the count below stays at 1.
    QVERIFY(!game.guess(keyOf(u'x')).miss);
    QCOMPARE(game.hits(), 2);
    QCOMPARE(game.misses(), 1);
    QVERIFY(game.keyUsed(keyOf(u'a')));
    QVERIFY(!game.keyUsed(keyOf(u'c')));

    // A new word gives every key back and starts the counters again.
    game.start(QStringLiteral("taza"));
    QVERIFY(!game.keyUsed(keyOf(u'a')));
    QCOMPARE(game.hits(), 0);
    QCOMPARE(game.misses(), 0);
    // Guessing again shows that the key really works, beyond keyUsed() reporting it as free:
    // t-a-z-a gives two places.
    QCOMPARE(game.guess(keyOf(u'a')).uncovered.size(), std::size_t(2));
}

void HangmanGameTest::sixthMissEndsTheWord() {
    HangmanGame game;
    game.start(QStringLiteral("sol"));
    for (QChar letter : QStringLiteral("abcde")) {
        QVERIFY(game.guess(keyOf(letter)).miss);
        QCOMPARE(game.state(), HangmanGame::State::Playing);
    }
    QVERIFY(game.guess(keyOf(u'f')).miss);
    QCOMPARE(game.state(), HangmanGame::State::Lost);
    QCOMPARE(game.misses(), 6);
    // The word is revealed from hiddenWord; the places stay as they were.
    QCOMPARE(game.hiddenWord(), QStringLiteral("sol"));
    // g is a fresh key and not in the word, so it would count as a miss if the game were still
    // running.
    QVERIFY(!game.guess(keyOf(u'g')).miss);
    QCOMPARE(game.misses(), 6);
}

// The rows agree with slot = u * (recordCount - 2) + 2, rounded to the nearest whole number with
// exact halves going to the even one. Slot 2 is the first entry and recordCount the last.
void HangmanGameTest::randomSlot_data() {
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("recordCount");
    QTest::addColumn<int>("slot");
    // The largest double below 1, the upper end of what a draw from 0 up to but excluding 1 can
    // give.
    const double underOne = std::nextafter(1.0, 0.0);
    QTest::newRow("0 gives the first entry") << 0.0 << 10 << 2;
    QTest::newRow("just under 1 gives the last") << underOne << 10 << 10;
    QTest::newRow("just under 1, large file") << underOne << 10000 << 10000;
    QTest::newRow("2.5 to 2") << 0.5 << 3 << 2;
    QTest::newRow("3.5 to 4") << 0.5 << 5 << 4;
    // 0.3125 * 8 + 2 is exactly 4.5, as 0.3125 has an exact binary form. Rounding halves upwards
    // would give 5 and fail here, while the next row gives 6 either way.
    QTest::newRow("4.5 to 4") << 0.3125 << 10 << 4;
    QTest::newRow("5.5 to 6") << 0.4375 << 10 << 6;
    QTest::newRow("below a half rounds down") << 0.3 << 10 << 4;  // 4.4
    QTest::newRow("above a half rounds up") << 0.33 << 10 << 5;   // 4.64
    // With recordCount 2 the span is 0, so u has no influence on the slot.
    QTest::newRow("one entry, 0") << 0.0 << 2 << 2;
    QTest::newRow("one entry, under 1") << underOne << 2 << 2;
}

void HangmanGameTest::randomSlot() {
    QFETCH(double, u);
    QFETCH(int, recordCount);
    QFETCH(int, slot);
    QCOMPARE(HangmanGame::randomSlot(u, recordCount), slot);
}

// No application object is created, so what these tests call has to work without one.
QTEST_APPLESS_MAIN(HangmanGameTest)
#include "test_hangman_game.moc"
