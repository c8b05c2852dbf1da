#include "Fixtures.h"

#include "shell/PartOfSpeech.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using Fixtures::Form;

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void partOfSpeechNames_data();
    void partOfSpeechNames();
    void startUpState();
    void closeIsRefused();
};

void ShellTest::partOfSpeechNames_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << "Adjective";
    QTest::newRow("11") << 11 << "Adjective (Ser)";
    QTest::newRow("12") << 12 << "Adjective (Estar)";
    QTest::newRow("2") << 2 << "Adverb";
    QTest::newRow("3") << 3 << "Noun";
    QTest::newRow("31") << 31 << "Feminine Noun";
    QTest::newRow("32") << 32 << "Masculine Noun";
    QTest::newRow("4") << 4 << "Verb";
    QTest::newRow("41") << 41 << "Transitive Verb";
    QTest::newRow("42") << 42 << "Intransitive Verb";
    QTest::newRow("5") << 5 << "Miscellaneous";
    QTest::newRow("51") << 51 << "Interjection";
    QTest::newRow("52") << 52 << "Conjunction";
    QTest::newRow("6") << 6 << "Preposition";
    for (int code : {0, 7, 10, 13, 33, 53, -1})
        QTest::newRow(qPrintable(QString::number(code))) << code << QString();
}

void ShellTest::partOfSpeechNames() {
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(PartOfSpeechName(static_cast<std::int16_t>(code)), name);
}

void ShellTest::startUpState() {
    ScriptedServices sv;
    MainWindow w(sv.services());
    w.start();
    QCOMPARE(w.windowTitle(), QStringLiteral("Palabrix QX7"));
    QCOMPARE(sv.cues.played, QList<CuePlayer::Cue>{CuePlayer::Cue::Boops});
    QCOMPARE(sv.cues.beeps, 1);
    QVERIFY(w.control("cmdSizeOfSet")->isEnabled());
    QVERIFY(!w.control("cmdSelectFile")->isEnabled());
    QVERIFY(w.control("cmdExit")->isEnabled());
    QVERIFY(w.control("fraGetPuzSize")->isVisible());
    QCOMPARE(w.focusWidget(), w.control("cmdPuzSizeOK"));
    QTest::mouseClick(w.control<QPushButton>("cmdPuzSizeOK"), Qt::LeftButton);
    QVERIFY(w.control("cmdSelectFile")->isEnabled());
    QCOMPARE(w.state().SetSize, 5);
}

void ShellTest::closeIsRefused() {
    Form f;
    f.sv().prompter.answer(Prompter::Answer::Continue);
    QVERIFY(!f.window().close());
    QVERIFY(f.window().isVisible());
    QCOMPARE(f.sv().prompter.messages.size(), 1);
    QCOMPARE(f.sv().prompter.messages[0].text, QStringLiteral("Please Exit through Main Menu"));
    QCOMPARE(f.sv().prompter.messages[0].title, QStringLiteral("Want to quit?"));
}

QTEST_MAIN(ShellTest)
#include "test_shell.moc"
