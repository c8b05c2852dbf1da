// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandInLog.h"
#include "platform/ModuleSpeaker.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Language = Speaker::Language;
using Pace = Speaker::Pace;
using Problem = Speaker::Problem;
using Text = Speaker::Text;

Q_DECLARE_METATYPE(QList<Text>)

// The real speech module, loaded as the program loads it, on a Qt TextToSpeech engine of the tests'
// own that stands in for speech-dispatcher and writes down what it is asked: which voice says each
// text, in what order, at what rate, what a later request cuts off, and what happens when the service
// is missing, has no Spanish voice, or goes away.
class QtSpeakerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void eachTextInItsVoice_data();
    void eachTextInItsVoice();
    void laterRequestCutsOff();
    void requestsWhileStartingSayTheLast();
    void voiceChosenAndListed();
    void noSpanishVoice();
    void serviceUnreachable();
    void noVoiceForTheDesktopsLanguage();
    void noSuchEngine();
    void serviceLostAndFound();
    void goneWhileSpeaking();
};

namespace {

const QStringList kBuilt{QStringLiteral(PALABRIX_PROGRAM_DIR)};
const QString kCastellano = QStringLiteral("es_ES|Castellano|");
const QString kBrit = QStringLiteral("en_GB|Brit|");

// The engine's voices, listed as a service might: not in the order they are wanted.
const QByteArray kVoices =
    "es_419 Latino\nen_US Yankee\nes_ES Castellano\nes_ES Castellano+Pablo\nen_GB Brit\nfr_FR Marianne\n";

struct Engine {
    QTemporaryDir dir;
    QString config = dir.filePath(QStringLiteral("engine"));
    QString log = config + QStringLiteral(".log");
    QStringList notices;
    std::unique_ptr<ModuleSpeaker> speaker;

    explicit Engine(const QByteArray& setup, const QString& engine = QStringLiteral("palabrix-test")) {
        write(setup);
        qputenv("PALABRIX_FAKE_TTS", config.toLocal8Bit());
        speaker = std::make_unique<ModuleSpeaker>(nullptr, kBuilt, engine);
        speaker->setNotice([this](const QString& sentence) { notices << sentence; });
    }
    void write(const QByteArray& setup) const {
        QFile file(config);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(setup);
    }
    QStringList lines() const { return StandInLog::read(log); }
    QStringList said() const {
        QStringList out;
        for (const QString& line : lines())
            if (line.startsWith(QLatin1String("say ")))
                out << line.mid(4);
        return out;
    }
    QString lastSaid() const {
        const QStringList all = said();
        return all.isEmpty() ? QString() : all.last();
    }
    QString lastLine() const {
        const QStringList all = lines();
        return all.isEmpty() ? QString() : all.last();
    }
    Speaker::Voices voices() const {
        Speaker::Voices found;
        bool answered = false;
        speaker->findVoices([&](const Speaker::Voices& v) {
            found = v;
            answered = true;
        });
        if (!QTest::qWaitFor([&] { return answered; }, 5000))
            qWarning("no answer from the speaker");
        return found;
    }
};

}  // namespace

void QtSpeakerTest::initTestCase() {
    QCoreApplication::addLibraryPath(QStringLiteral(FAKE_TTS_PLUGIN_DIR));
}

void QtSpeakerTest::eachTextInItsVoice_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<Pace>("pace");
    QTest::addColumn<QList<Text>>("texts");
    QTest::addColumn<QStringList>("said");

    QTest::newRow("an entry's Spanish, one after another")
        << 0.0 << Pace::Normal
        << QList<Text>{{"perro", Language::Spanish}, {"can", Language::Spanish}, {"El perro ladra.", Language::Spanish}}
        << QStringList{kCastellano + "0.00|perro", kCastellano + "0.00|can", kCastellano + "0.00|El perro ladra."};
    QTest::newRow("Spanish, then English in an English voice")
        << 0.0 << Pace::Normal << QList<Text>{{"el perro", Language::Spanish}, {"The dog barks.", Language::English}}
        << QStringList{kCastellano + "0.00|el perro", kBrit + "0.00|The dog barks."};
    QTest::newRow("slow, at the learner's rate") << 0.2 << Pace::Slow << QList<Text>{{"despacio", Language::Spanish}}
                                                 << QStringList{kCastellano + "-0.30|despacio"};
    QTest::newRow("blank texts left out")
        << 0.0 << Pace::Normal
        << QList<Text>{{"", Language::Spanish}, {"   ", Language::English}, {"sol", Language::Spanish}}
        << QStringList{kCastellano + "0.00|sol"};
    QTest::newRow("as written, accents and signs included")
        << 0.0 << Pace::Normal << QList<Text>{{"¿Qué año? ¡Pingüino! Ñandú, 5 €", Language::Spanish}}
        << QStringList{kCastellano + "0.00|¿Qué año? ¡Pingüino! Ñandú, 5 €"};
}

void QtSpeakerTest::eachTextInItsVoice() {
    QFETCH(double, rate);
    QFETCH(Pace, pace);
    QFETCH(QList<Text>, texts);
    QFETCH(QStringList, said);
    Engine engine(kVoices + "duration 30\n");
    engine.speaker->setRate(rate);
    engine.speaker->say(texts, pace);
    QTRY_COMPARE(engine.said(), said);
    // Nothing more comes, and nothing is cut off.
    QTest::qWait(100);
    QCOMPARE(engine.said(), said);
    QVERIFY(!engine.lines().contains(QStringLiteral("stop")));
    QVERIFY(engine.notices.isEmpty());
}

void QtSpeakerTest::laterRequestCutsOff() {
    Engine engine(kVoices + "duration 300\n");
    engine.speaker->say({{"uno", Language::Spanish}, {"dos", Language::Spanish}});
    QTRY_COMPARE(engine.said(), QStringList{kCastellano + "0.00|uno"});
    QTest::qWait(50);
    engine.speaker->say({{"tres", Language::Spanish}, {"three", Language::English}});
    // "dos" never comes: "uno" is stopped, and the end of its cancel is not taken for the end of "tres".
    QTRY_COMPARE(engine.said(),
                 (QStringList{kCastellano + "0.00|uno", kCastellano + "0.00|tres", kBrit + "0.00|three"}));
    const QStringList lines = engine.lines();
    QCOMPARE(lines.mid(lines.indexOf(QStringLiteral("stop"))),
             (QStringList{"stop", "say " + kCastellano + "0.00|tres", "say " + kBrit + "0.00|three"}));
    QTest::qWait(400);
    QCOMPARE(engine.said().size(), 3);
    // A stop between requests is a cut-off too.
    engine.speaker->say({{"cuatro", Language::Spanish}, {"cinco", Language::Spanish}});
    QTRY_COMPARE(engine.lastSaid(), kCastellano + "0.00|cuatro");
    engine.speaker->stop();
    QTRY_COMPARE(engine.lastLine(), QStringLiteral("stop"));
    QTest::qWait(400);
    QCOMPARE(engine.lastSaid(), kCastellano + "0.00|cuatro");
}

void QtSpeakerTest::requestsWhileStartingSayTheLast() {
    Engine engine(kVoices + "duration 30\n");
    for (const char* word : {"uno", "dos", "tres"})
        engine.speaker->say({{QString::fromLatin1(word), Language::Spanish}});
    QTRY_COMPARE(engine.lastSaid(), kCastellano + "0.00|tres");
    QTest::qWait(100);
    // One engine; "dos" was overtaken before the engine was there ("uno" may have been, too).
    QCOMPARE(engine.lines().count(QStringLiteral("made")), 1);
    QVERIFY2(!engine.said().contains(kCastellano + "0.00|dos"), qPrintable(engine.lines().join(" / ")));
    QCOMPARE(engine.said().count(kCastellano + "0.00|tres"), 1);
}

void QtSpeakerTest::voiceChosenAndListed() {
    Engine engine(kVoices + "duration 20\n");
    const Speaker::Voices voices = engine.voices();
    QCOMPARE(voices.problem, Problem::None);
    QCOMPARE(voices.spanish,
             (QList<Speaker::Voice>{{"Castellano", "es_ES"}, {"Castellano+Pablo", "es_ES"}, {"Latino", "es_419"}}));
    QCOMPARE(voices.english, (QList<Speaker::Voice>{{"Brit", "en_GB"}, {"Yankee", "en_US"}}));
    QCOMPARE(voices.spanishVoice, QStringLiteral("Castellano"));
    QCOMPARE(voices.englishVoice, QStringLiteral("Brit"));

    engine.speaker->setVoice(Language::Spanish, QStringLiteral("Latino"));
    engine.speaker->setVoice(Language::English, QStringLiteral("Yankee"));
    engine.speaker->say({{"hola", Language::Spanish}, {"hello", Language::English}});
    QTRY_COMPARE(engine.said(), (QStringList{"es_419|Latino|0.00|hola", "en_US|Yankee|0.00|hello"}));
    QCOMPARE(engine.voices().spanishVoice, QStringLiteral("Latino"));
    // A voice no longer there: the first that fits.
    engine.speaker->setVoice(Language::Spanish, QStringLiteral("Uninstalled"));
    engine.speaker->say({{"adiós", Language::Spanish}});
    QTRY_COMPARE(engine.lastSaid(), kCastellano + "0.00|adiós");
}

void QtSpeakerTest::noSpanishVoice() {
    Engine engine("en_GB Brit\nfr_FR Marianne\nduration 20\n");
    engine.speaker->say({{"perro", Language::Spanish}, {"The dog.", Language::English}});
    QTRY_COMPARE(engine.notices.size(), 1);
    QCOMPARE(engine.notices.front(), ModuleSpeaker::noticeFor(Problem::NoSpanishVoice));
    // The English is said; the Spanish is not said in another language's voice.
    QTRY_COMPARE(engine.said(), QStringList{kBrit + "0.00|The dog."});
    engine.speaker->say({{"gato", Language::Spanish}});
    QTest::qWait(100);
    QCOMPARE(engine.said(), QStringList{kBrit + "0.00|The dog."});
    QCOMPARE(engine.notices.size(), 1);
}

void QtSpeakerTest::serviceUnreachable() {
    Engine engine(kVoices + "error\n");
    engine.speaker->say({{"perro", Language::Spanish}});
    engine.speaker->say({{"gato", Language::Spanish}});
    QTRY_COMPARE(engine.notices.size(), 1);
    QCOMPARE(engine.notices.front(),
             ModuleSpeaker::noticeFor(Problem::NoService, QStringLiteral("Connection to the test service failed")));
    QCOMPARE(engine.voices().problem, Problem::NoService);
    QVERIFY(engine.said().isEmpty());
}

void QtSpeakerTest::noVoiceForTheDesktopsLanguage() {
    // The engine reports an error as it starts, but lists its voices and speaks in them.
    Engine engine(kVoices + "no-default-voice\nduration 20\n");
    engine.speaker->say({{"perro", Language::Spanish}});
    QTRY_COMPARE(engine.said(), QStringList{kCastellano + "0.00|perro"});
    QCOMPARE(engine.voices().problem, Problem::None);
    QVERIFY(engine.notices.isEmpty());
    // With no voice at all, no synthesizer stands behind it.
    Engine none("no-default-voice\n");
    none.speaker->say({{"perro", Language::Spanish}});
    QTRY_COMPARE(none.notices.size(), 1);
    QCOMPARE(none.voices().problem, Problem::NoService);
}

void QtSpeakerTest::noSuchEngine() {
    Engine engine(kVoices, QStringLiteral("no-such-engine"));
    engine.speaker->say({{"perro", Language::Spanish}});
    QTRY_COMPARE(engine.notices.size(), 1);
    QCOMPARE(engine.notices.front(), ModuleSpeaker::noticeFor(Problem::NoEngine));
    QVERIFY(engine.lines().isEmpty());
}

void QtSpeakerTest::serviceLostAndFound() {
    // The service goes away at the second text said; the next request connects again.
    Engine engine(kVoices + "duration 20\nlose 2\n");
    engine.speaker->say({{"uno", Language::Spanish}});
    QTRY_COMPARE(engine.said(), QStringList{kCastellano + "0.00|uno"});
    QTest::qWait(50);
    engine.speaker->say({{"dos", Language::Spanish}});
    QTest::qWait(100);
    QCOMPARE(engine.said(), QStringList{kCastellano + "0.00|uno"});
    engine.write(kVoices + "duration 20\n");
    engine.speaker->say({{"tres", Language::Spanish}});
    QTRY_COMPARE(engine.said(), (QStringList{kCastellano + "0.00|uno", kCastellano + "0.00|tres"}));
    QCOMPARE(engine.lines().count(QStringLiteral("made")), 2);
    QVERIFY(engine.notices.isEmpty());
}

void QtSpeakerTest::goneWhileSpeaking() {
    // The program may end while a text is being said, or while the engine is still being made.
    for (int wait : {0, 30}) {
        Engine engine(kVoices + "duration 500\n");
        engine.speaker->say({{"largo", Language::Spanish}, {"más", Language::Spanish}});
        QTest::qWait(wait);
        engine.speaker.reset();
    }
}

QTEST_MAIN(QtSpeakerTest)
#include "test_qtspeaker.moc"
