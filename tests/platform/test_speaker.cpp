// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandInLog.h"
#include "core/CodePage.h"
#include "platform/ModuleSpeaker.h"
#include "platform/SpeechSettings.h"
#include "platform/VoiceChoice.h"
#include "platform/VoicesWindow.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using Language = Speaker::Language;
using Pace = Speaker::Pace;
using Problem = Speaker::Problem;
using Text = Speaker::Text;
using Voice = Speaker::Voice;

Q_DECLARE_METATYPE(QList<Text>)
Q_DECLARE_METATYPE(QList<Voice>)
Q_DECLARE_METATYPE(Language)
Q_DECLARE_METATYPE(Pace)
Q_DECLARE_METATYPE(Problem)

// The speaker as the program uses it: the module loaded on first use from where it lies, what reaches
// it (through a stand-in module that writes down every request), the voices and the rate kept in the
// settings, the one sentence where speech is missing, and the Voices window.
class SpeakerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
    // itself: it runs before its namesake and fills the table whose rows the namesake fetches, so
    // the two names must change together.
    void voiceRule_data();
    void voiceRule();

    void nothingLoadedBeforeFirstUse();
    void requestsReachTheModule_data();
    void requestsReachTheModule();
    void keptChoicesGoToTheModule();
    void problemSaidOnce_data();
    void problemSaidOnce();
    void noNoticeWhenAllIsThere();

    void settingsRead_data();
    void settingsRead();
    void settingsThatCannotBeWritten();

    void voicesWindowLists();
    void voicesWindowChangesAreHeard();
    void voicesWindowShowsWhatIsMissing();
    void voicesWindowGoneBeforeTheAnswer();
};

namespace {

// FAKE_MODULE_DIR must expand to a string literal, because QStringLiteral builds the string at
// compile time. ModuleSpeaker gets this folder in its list of places to look for the module.
const QString kFakes = QStringLiteral(FAKE_MODULE_DIR);

// The "say" lines alone.
QStringList saidIn(const QString& path) {
    QStringList said;
    // The tab is part of the match, so a line counts only when its whole first field is "say".
    // Lines for voices, the rate and prepare drop out, and the order of the rest is kept.
    for (const QString& line : StandInLog::read(path))
        if (line.startsWith(QLatin1String("say\t")))
            said << line;
    return said;
}

// Builds the line expected for one request: "say", the rate already formatted as text, then one
// field for each text with its language in front, all joined by tabs. "el perro" in Spanish and
// "The dog barks." in English at "0.00" give four fields, the last two being "es:el perro" and
// "en:The dog barks.".
QString sayLine(const QString& rate, const QList<Text>& texts) {
    QStringList fields{QStringLiteral("say"), rate};
    for (const Text& t : texts) {
        QString text = t.text;
        // Doubles each backslash on a copy of the text, matching how the log writes them. Tabs are
        // not escaped here, so a text holding one would look like two fields.
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        fields << (t.language == Language::Spanish ? QStringLiteral("es:") : QStringLiteral("en:")) + text;
    }
    return fields.join(QLatin1Char('\t'));
}

// QVERIFY returns from this helper alone: if the file cannot be opened the running test is marked
// failed, but its body goes on after the call. The file is closed as it goes out of scope, so the
// bytes are there for another reader once the helper returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every character of the code page from the blank on, as a field holding them all would show it.
QString codePageText() {
    QByteArray bytes;
    // A byte is kept only if it comes back unchanged from the trip to Unicode and back, which
    // drops values with no character of their own. The counter is an int because 0xFF is included:
    // an unsigned char would wrap to 0 and the loop would not end.
    for (int b = 0x20; b <= 0xFF; ++b)
        if (CodePage::fromUnicode(CodePage::toUnicode(static_cast<unsigned char>(b))) == b)
            bytes.append(static_cast<char>(b));
    return CodePage::decode(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A folder for one test: the stand-in's log, its voices, the settings file.
struct Bench {
    // Must stay the first member. The paths and the settings are initialised from it in the order
    // of declaration, and destruction runs the other way, so the folder is removed last.
    QTemporaryDir dir;
    QString log = dir.filePath(QStringLiteral("speech.log"));
    QString settingsFile = dir.filePath(QStringLiteral("Palabrix.conf"));
    SpeechSettings settings{settingsFile};

    void offer(const QByteArray& voices) { writeFile(log + QStringLiteral(".voices"), voices); }
};

}  // namespace

void SpeakerTest::voiceRule_data() {
    QTest::addColumn<QList<Voice>>("offered");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QStringList>("listed");  // names, in the order the window lists them
    QTest::addColumn<QString>("chosen");

    const Voice castellano{QStringLiteral("Castellano"), QStringLiteral("es_ES")};
    const Voice castellano2{QStringLiteral("Castellano+2"), QStringLiteral("es_ES")};
    const Voice latino{QStringLiteral("Latino"), QStringLiteral("es_419")};
    const Voice mexicano{QStringLiteral("Mexicano"), QStringLiteral("es_MX")};
    // The name begins with "Es" but the locale is "eo", so a rule that matched names instead of
    // locales would wrongly list it as Spanish.
    const Voice esperanto{QStringLiteral("Esperanto"), QStringLiteral("eo")};
    const Voice british{QStringLiteral("British"), QStringLiteral("en_GB")};
    const Voice american{QStringLiteral("American"), QStringLiteral("en_US")};
    const Voice caribbean{QStringLiteral("Caribbean"), QStringLiteral("en_029")};
    const Voice scottish{QStringLiteral("Scottish"), QStringLiteral("en_GB_scotland")};

    // No language has its preferred voice first here. Taking the first match would give Latino for
    // Spanish and American for English, where the rule must give Castellano and British.
    const QList<Voice> all{latino, american, castellano, esperanto, caribbean, british, castellano2, mexicano};
    QTest::newRow("Spain's first, wherever the service lists it")
        << all << Language::Spanish << QString() << QStringList{"Castellano", "Castellano+2", "Latino", "Mexicano"}
        << "Castellano";
    QTest::newRow("the voice asked for, though not the first")
        << all << Language::Spanish << "Mexicano" << QStringList{"Castellano", "Castellano+2", "Latino", "Mexicano"}
        << "Mexicano";
    QTest::newRow("a voice asked for but gone: the first")
        << all << Language::Spanish << "Gone" << QStringList{"Castellano", "Castellano+2", "Latino", "Mexicano"}
        << "Castellano";
    // Mexicano is offered first, yet Latino leads the result: "es_419" sorts before "es_MX"
    // because a digit comes before a letter.
    QTest::newRow("no Spain: any Spanish, by locale") << QList<Voice>{mexicano, british, latino} << Language::Spanish
                                                      << QString() << QStringList{"Latino", "Mexicano"} << "Latino";
    // Esperanto is among the offered voices but not among the Spanish ones, and a wanted name
    // counts only within the filtered list. With that list empty, the choice is an empty name.
    QTest::newRow("no Spanish at all: none, Esperanto is not Spanish")
        << QList<Voice>{esperanto, british} << Language::Spanish << "Esperanto" << QStringList{} << QString();
    QTest::newRow("British first, then American, then the rest")
        << all << Language::English << QString() << QStringList{"British", "American", "Caribbean"} << "British";
    // "en_GB_scotland" begins with "en_GB" but ranks with the other English voices, so Scottish
    // ends up behind American. The preference for British has to compare the whole locale, not its
    // beginning.
    QTest::newRow("no British: American before other English")
        << QList<Voice>{scottish, caribbean, american} << Language::English << QString()
        << QStringList{"American", "Caribbean", "Scottish"} << "American";
    QTest::newRow("a Spanish voice's name asked for English: not English")
        << all << Language::English << "Castellano" << QStringList{"British", "American", "Caribbean"} << "British";
}

void SpeakerTest::voiceRule() {
    QFETCH(QList<Voice>, offered);
    QFETCH(Language, language);
    QFETCH(QString, wanted);
    QFETCH(QStringList, listed);
    QFETCH(QString, chosen);
    // The filtered and sorted list, not the whole offer, is what choose gets. That is why asking
    // for Castellano in English falls back to the first English voice.
    const QList<Voice> voices = VoiceChoice::forLanguage(offered, language);
    QStringList names;
    for (const Voice& v : voices) names << v.name;
    QCOMPARE(names, listed);
    QCOMPARE(VoiceChoice::choose(voices, wanted), chosen);
}

void SpeakerTest::nothingLoadedBeforeFirstUse() {
    Bench bench;
    ModuleSpeaker speaker(&bench.settings, {kFakes}, bench.log);
    // With nothing being said there is nothing to stop, and this call must not load the module
    // just to tell it so. The null speaker and the empty log below prove both.
    speaker.stop();
    QVERIFY(!speaker.speaker());
    QVERIFY(StandInLog::read(bench.log).isEmpty());
    speaker.prepare();
    QVERIFY2(speaker.speaker(), qPrintable(speaker.error()));
    // Only the last line is compared, because loading the module also hands over the kept voices
    // and rate ahead of the request itself.
    QCOMPARE(StandInLog::read(bench.log).last(), QStringLiteral("prepare"));
}

void SpeakerTest::requestsReachTheModule_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<Pace>("pace");
    QTest::addColumn<QList<Text>>("texts");
    QTest::addColumn<QString>("line");

    const QList<Text> entry{{QStringLiteral("perro"), Language::Spanish},
                            {QStringLiteral("can"), Language::Spanish},
                            {QStringLiteral("El perro ladra."), Language::Spanish}};
    QTest::newRow("an entry's Spanish, in order") << 0.0 << Pace::Normal << entry << sayLine("0.00", entry);
    // Slow takes 0.5 off the rate, and the result is held within the scale. From 0.0 it gives
    // -0.50; in the next row -0.8 would give -1.3, which becomes -1.00.
    QTest::newRow("slow: half the scale below") << 0.0 << Pace::Slow << entry << sayLine("-0.50", entry);
    QTest::newRow("slow from a slow rate: the slowest") << -0.8 << Pace::Slow << entry << sayLine("-1.00", entry);
    QTest::newRow("a rate of the user's own") << 0.3 << Pace::Normal << entry << sayLine("0.30", entry);
    const QList<Text> mixed{{QStringLiteral("el perro"), Language::Spanish},
                            {QStringLiteral("The dog barks."), Language::English}};
    QTest::newRow("each text in its language") << 0.0 << Pace::Normal << mixed << sayLine("0.00", mixed);
    // The euro sign and the curly quotes lie outside Latin-1, so a conversion through Latin-1 on
    // the way to the module would lose them and fail this row.
    const QList<Text> written{{QStringLiteral("¿Qué año? ¡Pingüino! Ñandú, 5 €, “sí”"), Language::Spanish}};
    QTest::newRow("accents, ñ and signs as written") << 0.0 << Pace::Normal << written << sayLine("0.00", written);
    const QList<Text> codePage{{codePageText(), Language::Spanish}};
    QTest::newRow("every character of the code page") << 0.0 << Pace::Normal << codePage << sayLine("0.00", codePage);
}

void SpeakerTest::requestsReachTheModule() {
    QFETCH(double, rate);
    QFETCH(Pace, pace);
    QFETCH(QList<Text>, texts);
    QFETCH(QString, line);
    Bench bench;
    ModuleSpeaker speaker(&bench.settings, {kFakes}, bench.log);
    speaker.setRate(rate);
    speaker.say(texts, pace);
    // One line is expected however many texts there are, since a list goes over as a single
    // request. The log is read without waiting, so the request must have reached the module by the
    // time say returns.
    QCOMPARE(saidIn(bench.log), QStringList{line});
}

void SpeakerTest::keptChoicesGoToTheModule() {
    Bench bench;
    {
        // The inner block is the first run. Its speaker is destroyed before the second one is
        // built, so the second can learn the choices only through the settings.
        ModuleSpeaker speaker(&bench.settings, {kFakes}, bench.log);
        speaker.setVoice(Language::Spanish, QStringLiteral("Spanish (Latin America)"));
        speaker.setRate(0.4);
    }
    QCOMPARE(bench.settings.load(), (SpeechSettings::Choice{QStringLiteral("Spanish (Latin America)"), {}, 0.4}));
    // Drops the first run's lines, because the comparison below is with the whole log and must see
    // the second speaker alone.
    QFile::remove(bench.log);
    // The next run hands them to the module as it loads it, before the first text.
    ModuleSpeaker speaker(&bench.settings, {kFakes}, bench.log);
    speaker.say({{QStringLiteral("hola"), Language::Spanish}});
    QCOMPARE(
        StandInLog::read(bench.log),
        (QStringList{QStringLiteral("voice es Spanish (Latin America)"), QStringLiteral("voice en "),
                     QStringLiteral("rate 0.40"), sayLine("0.40", {{QStringLiteral("hola"), Language::Spanish}})}));
}

void SpeakerTest::problemSaidOnce_data() {
    QTest::addColumn<QString>("modules");  // "fake", "none" or "broken"
    QTest::addColumn<QByteArray>("voices");
    QTest::addColumn<QStringList>("mentions");

    QTest::newRow("no module in this build")
        << "none" << QByteArray() << QStringList{"qt6-speech-dev", "qt6-declarative-dev", "no speech module"};
    QTest::newRow("a module that cannot be loaded")
        << "broken" << QByteArray() << QStringList{"libqt6texttospeech6", "palabrix_speech.so"};
    QTest::newRow("no engine in Qt TextToSpeech")
        << "fake" << QByteArray("problem 3\n") << QStringList{"qt6-speech-speechd-plugin", "speech-dispatcher"};
    // The words after the number have to turn up in the notice, so the service's own message is
    // passed on to the user.
    QTest::newRow("no speech service") << "fake" << QByteArray("problem 4 Connection to speech-dispatcher failed\n")
                                       << QStringList{"speech-dispatcher", "espeak-ng",
                                                      "Connection to speech-dispatcher failed"};
    // The test asks for Spanish text, so a service that works but offers only an English voice
    // still counts as a problem.
    QTest::newRow("no Spanish voice") << "fake" << QByteArray("en_GB English\n")
                                      << QStringList{"espeak-ng", "no Spanish voice"};
}

void SpeakerTest::problemSaidOnce() {
    QFETCH(QString, modules);
    QFETCH(QByteArray, voices);
    QFETCH(QStringList, mentions);
    Bench bench;
    QString folder = kFakes;
    if (modules == QLatin1String("none")) {
        // The folder exists but holds nothing, so the search itself succeeds and finds no module.
        folder = bench.dir.filePath(QStringLiteral("empty"));
        QVERIFY(QDir().mkpath(folder));
    } else if (modules == QLatin1String("broken")) {
        // Here a file with the module's name is present but holds no shared library, so it is
        // found and then fails to load. That has to give a different notice from the empty folder.
        folder = bench.dir.path();
        writeFile(bench.dir.filePath(QStringLiteral("palabrix_speech.so")), "not a shared object");
    } else {
        bench.offer(voices);
    }
    ModuleSpeaker speaker(&bench.settings, {folder}, bench.log);
    QStringList notices;
    speaker.setNotice([&notices](const QString& sentence) { notices << sentence; });
    for (int i = 0; i < 3; ++i) speaker.say({{QStringLiteral("perro"), Language::Spanish}});
    QTRY_COMPARE(notices.size(), 1);
    // The check above passes as soon as the first notice is there. The waits give a second one
    // time to show up, both after the burst of three requests and after a later one.
    QTest::qWait(50);
    speaker.say({{QStringLiteral("gato"), Language::Spanish}});
    QTest::qWait(50);
    QCOMPARE(notices.size(), 1);
    const QString& sentence = notices.front();
    for (const QString& word : mentions) QVERIFY2(sentence.contains(word), qPrintable(sentence));
    // One sentence, saying what to install.
    QVERIFY2(sentence.startsWith(QLatin1String("To hear the words, ")) && sentence.endsWith(QLatin1Char('.')),
             qPrintable(sentence));
    QVERIFY2(sentence.contains(QLatin1String("install")), qPrintable(sentence));
}

void SpeakerTest::noNoticeWhenAllIsThere() {
    Bench bench;
    ModuleSpeaker speaker(&bench.settings, {kFakes}, bench.log);
    int notices = 0;
    speaker.setNotice([&notices](const QString&) { ++notices; });
    speaker.say({{QStringLiteral("perro"), Language::Spanish}});
    // Waiting for the voice list gives a notice about a missing voice the chance to arrive. A
    // check right after say could pass too early.
    bool answered = false;
    speaker.findVoices([&answered](const Speaker::Voices&) { answered = true; });
    QTRY_VERIFY(answered);
    QCOMPARE(notices, 0);
}

void SpeakerTest::settingsRead_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("spanish");
    QTest::addColumn<QString>("english");
    QTest::addColumn<double>("rate");

    QTest::newRow("nothing kept yet") << QByteArray() << QString() << QString() << 0.0;
    QTest::newRow("as kept") << QByteArray(
                                    "[Speech]\nSpanishVoice=Spanish (Spain)+Pablo\nEnglishVoice=Brit\nRate=-0.3\n")
                             << "Spanish (Spain)+Pablo"
                             << "Brit" << -0.3;
    QTest::newRow("a rate that is no number") << QByteArray("[Speech]\nRate=fast\n") << QString() << QString() << 0.0;
    // Numbers outside the scale are pulled to its nearer end, 7 to 1.0 and -7 to -1.0, whereas a
    // value that is no number falls back to 0.0.
    QTest::newRow("a rate past the end") << QByteArray("[Speech]\nRate=7\n") << QString() << QString() << 1.0;
    QTest::newRow("a rate past the other end") << QByteArray("[Speech]\nRate=-7\n") << QString() << QString() << -1.0;
    QTest::newRow("no INI file at all") << QByteArray("\x00\x01\x02garbage\xff", 8) << QString() << QString() << 0.0;
}

void SpeakerTest::settingsRead() {
    QFETCH(QByteArray, file);
    QFETCH(QString, spanish);
    QFETCH(QString, english);
    QFETCH(double, rate);
    Bench bench;
    // For the empty row no file is written at all, so it tests a missing settings file and not an
    // empty one.
    if (!file.isEmpty())
        writeFile(bench.settingsFile, file);
    // Bench built its SpeechSettings before the file was written, so load has to read the file now
    // and not rely on anything read at construction.
    const SpeechSettings::Choice choice = bench.settings.load();
    QCOMPARE(choice.spanishVoice, spanish);
    QCOMPARE(choice.englishVoice, english);
    QCOMPARE(choice.rate, rate);
    // What is saved reads back the same.
    const SpeechSettings::Choice changed{QStringLiteral("Spanish (Spain)"), QStringLiteral("English (Great Britain)"),
                                         0.7};
    // This runs for every row, so saving must also work when the file is missing or holds bytes
    // that are no INI text.
    QVERIFY(bench.settings.save(changed));
    QCOMPARE(bench.settings.load(), changed);
}

void SpeakerTest::settingsThatCannotBeWritten() {
    Bench bench;
    // A folder where the settings' folder would have to be.
    const QString blocker = bench.dir.filePath(QStringLiteral("file"));
    // The path's parent is a plain file, so no folder or file can be created beneath it. Taking
    // away write permission would not do, since it does not stop a test run as root.
    writeFile(blocker, "x");
    SpeechSettings settings(blocker + QStringLiteral("/Palabrix/Palabrix.conf"));
    QVERIFY(!settings.save({QStringLiteral("Castellano"), {}, 0.0}));
    ModuleSpeaker speaker(&settings, {kFakes}, bench.log);
    QStringList notices;
    speaker.setNotice([&notices](const QString& sentence) { notices << sentence; });
    speaker.setVoice(Language::Spanish, QStringLiteral("Spanish (Spain)"));
    speaker.setRate(0.5);
    // Two choices failed to be saved, but the user is told once. The count is checked without
    // waiting, so the notice must come during the call that failed.
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.front().contains(settings.fileName()), qPrintable(notices.front()));
    // The choice holds for this run all the same.
    speaker.say({{QStringLiteral("hola"), Language::Spanish}});
    QCOMPARE(saidIn(bench.log), QStringList{sayLine("0.50", {{QStringLiteral("hola"), Language::Spanish}})});
}

void SpeakerTest::voicesWindowLists() {
    Bench bench;
    bench.settings.save({QStringLiteral("Spanish (Latin America)"), {}, -0.3});
    ModuleSpeaker speaker(&bench.settings, {kFakes}, bench.log);
    VoicesWindow window(speaker);
    window.show();
    QComboBox* spanish = window.findChild<QComboBox*>(QStringLiteral("cboSpanishVoice"));
    QComboBox* english = window.findChild<QComboBox*>(QStringLiteral("cboEnglishVoice"));
    auto* rate = window.findChild<QSlider*>(QStringLiteral("sldRate"));
    QVERIFY(spanish && english && rate);
    // The drop-downs stay disabled until the voice list arrives, so their contents may be checked
    // only after this.
    QTRY_VERIFY(spanish->isEnabled());
    QCOMPARE(spanish->count(), 2);
    QCOMPARE(spanish->itemText(0), QStringLiteral("Spanish (Spain)"));
    QCOMPARE(spanish->currentText(), QStringLiteral("Spanish (Latin America)"));
    QCOMPARE(english->itemText(0), QStringLiteral("English (Great Britain)"));
    QCOMPARE(english->currentText(), QStringLiteral("English (Great Britain)"));
    // The slider counts in tenths: the kept rate of -0.3 is shown as -3.
    QCOMPARE(rate->value(), -3);
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("lblVoicesStatus"))->isHidden());
    // Filling the window says nothing.
    QVERIFY(saidIn(bench.log).isEmpty());
    // A screen reader hears each drop-down with its caption (its name is the voice in it), the slider by name.
    const auto labels = [](QWidget* control) {
        QStringList out;
        for (const auto& [other, relation] :
             QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label))
            out << other->text(QAccessible::Name);
        return out;
    };
    QCOMPARE(labels(spanish), QStringList{"Spanish voice"});
    QCOMPARE(labels(english), QStringList{"English voice"});
    QCOMPARE(QAccessible::queryAccessibleInterface(rate)->text(QAccessible::Name), QStringLiteral("Rate"));
}

void SpeakerTest::voicesWindowChangesAreHeard() {
    Bench bench;
    ModuleSpeaker speaker(&bench.settings, {kFakes}, bench.log);
    VoicesWindow window(speaker);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QComboBox* spanish = window.spanishVoices();
    QTRY_VERIFY(spanish->isEnabled());

    spanish->setCurrentIndex(spanish->findText(QStringLiteral("Spanish (Latin America)")));
    // The order matters: the new voice must reach the module before the sample text, or the sample
    // would be heard in the old voice.
    QCOMPARE(StandInLog::read(bench.log).mid(StandInLog::read(bench.log).size() - 2),
             (QStringList{QStringLiteral("voice es Spanish (Latin America)"),
                          sayLine("0.00", {{VoicesWindow::spanishSample(), Language::Spanish}})}));
    window.englishVoices()->setCurrentIndex(window.englishVoices()->findText(QStringLiteral("English (America)")));
    QCOMPARE(saidIn(bench.log).last(), sayLine("0.00", {{VoicesWindow::englishSample(), Language::English}}));

    // Two steps faster by keyboard: each heard at its rate.
    window.rate()->setFocus();
    // Each press moves the slider one tenth, giving 0.10 and then 0.20. The sample must be spoken
    // at every step, not only at the final value.
    QTest::keyClick(window.rate(), Qt::Key_Right);
    QTest::keyClick(window.rate(), Qt::Key_Right);
    const QStringList said = saidIn(bench.log);
    QCOMPARE(said.mid(said.size() - 2),
             (QStringList{sayLine("0.10", {{VoicesWindow::spanishSample(), Language::Spanish}}),
                          sayLine("0.20", {{VoicesWindow::spanishSample(), Language::Spanish}})}));
    // The window is still open here, so each change has to be kept as it is made and not on
    // closing.
    QCOMPARE(bench.settings.load(), (SpeechSettings::Choice{QStringLiteral("Spanish (Latin America)"),
                                                            QStringLiteral("English (America)"), 0.2}));
}

void SpeakerTest::voicesWindowShowsWhatIsMissing() {
    Bench bench;
    bench.offer("en_GB English\n");
    ModuleSpeaker speaker(&bench.settings, {kFakes}, bench.log);
    VoicesWindow window(speaker);
    window.show();
    // The English list becoming enabled shows that the answer has arrived. Only then does a
    // disabled Spanish list mean that there is no Spanish voice.
    QTRY_VERIFY(window.englishVoices()->isEnabled());
    QVERIFY(!window.spanishVoices()->isEnabled());
    QCOMPARE(window.status()->text(), ModuleSpeaker::noticeFor(Problem::NoSpanishVoice));
    // Asks whether the label would show along with its window, whatever the state of the window
    // itself on the screen.
    QVERIFY(window.status()->isVisibleTo(&window));

    // Without the module at all the window still opens, and says so.
    QTemporaryDir empty;
    ModuleSpeaker none(&bench.settings, {empty.path()}, bench.log);
    VoicesWindow without(none);
    without.show();
    QTRY_VERIFY(without.status()->text().contains(QLatin1String("no speech module")));
    QVERIFY(!without.spanishVoices()->isEnabled() && !without.englishVoices()->isEnabled());
}

void SpeakerTest::voicesWindowGoneBeforeTheAnswer() {
    Bench bench;
    ModuleSpeaker speaker(&bench.settings, {kFakes}, bench.log);
    {
        // The block ends before the event loop runs again, so the window is destroyed with its
        // request for the voices still open. An answer that used the window would touch a dead
        // object during the wait below; the second request then shows that the speaker still
        // works.
        VoicesWindow window(speaker);
        window.show();
    }
    // The answer comes after the window is gone, and goes nowhere.
    QTest::qWait(20);
    bool answered = false;
    speaker.findVoices([&answered](const Speaker::Voices&) { answered = true; });
    QTRY_VERIFY(answered);
}

// The generated main creates the application object that the windows and delayed answers depend
// on. Since the Q_OBJECT class is declared in this source, moc's output has to be included here
// too.
QTEST_MAIN(SpeakerTest)
#include "test_speaker.moc"
