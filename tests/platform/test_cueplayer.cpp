// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtCuePlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

Q_DECLARE_METATYPE(CuePlayer::Cue)

namespace {

using Cue = CuePlayer::Cue;
constexpr Cue kCues[] = {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7};

// The real player with the system beep counted instead of sounded.
class CountingCuePlayer final : public QtCuePlayer {
public:
    using QtCuePlayer::QtCuePlayer;
    void beep() override { ++beeps; }
    int beeps = 0;
};

// A short 16-bit mono PCM tone.
QByteArray wav() {
    constexpr int rate = 8000;
    constexpr int samples = 800;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const auto v = static_cast<qint16>(std::lround(8000 * std::sin(i * 0.3)));
        data.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF));
    }
    QByteArray out;
    const auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    u32(36 + quint32(data.size()));
    out.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(quint32(data.size()));
    out.append(data);
    return out;
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void writeCues(const QTemporaryDir& dir, std::initializer_list<Cue> cues) {
    for (const Cue cue : cues) write(dir.filePath(QtCuePlayer::fileName(cue)), wav());
}

}  // namespace

class CuePlayerTest : public QObject {
    Q_OBJECT

private slots:
    // First: the sound server is asked here before any effect of the other tests touches it.
    void soundOutputAskedQuietly();
    void fileNames_data();
    void fileNames();
    void oneEffectPerFile();
    void missingFileBeeps_data();
    void missingFileBeeps();
    void unplayableFileBeeps();
    void laterCueStopsEarlier();
    void firstFolderHoldingTheFileWins_data();
    void firstFolderHoldingTheFileWins();
    void programFolderHoldsTheCues();
    void beepOnlyMakesNoEffects();
    void missingReport_data();
    void missingReport();
    void programFoldersLookBesideFirst();
};

void CuePlayerTest::fileNames_data() {
    QTest::addColumn<Cue>("cue");
    QTest::addColumn<QString>("name");
    QTest::newRow("right answer, letter found") << Cue::Beeps << "VBBeeps.wav";
    QTest::newRow("start-up, wrong answer, end of file") << Cue::Boops << "VBboops.wav";
    QTest::newRow("word complete") << Cue::Tada << "tada.wav";
    QTest::newRow("figure complete") << Cue::Boop7 << "boop7.wav";
}

void CuePlayerTest::soundOutputAskedQuietly() {
    // Without a sound server Qt Multimedia would warn; with the player made as the sound module makes
    // it, nothing is said either way, and without an output no effect is made to warn once loaded.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const bool sound = QtCuePlayer::hasSoundOutput();
    QTemporaryDir dir;
    writeCues(dir, {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7});
    CountingCuePlayer player(QStringList{dir.path()}, nullptr,
                             sound ? QtCuePlayer::Output::Sound : QtCuePlayer::Output::BeepOnly);
    for (const Cue cue : kCues) {
        QCOMPARE(player.effect(cue) != nullptr, sound);
        if (sound)
            QTRY_COMPARE(player.effect(cue)->status(), QSoundEffect::Ready);
    }
    player.play(Cue::Tada);
    QCOMPARE(player.beeps, sound ? 0 : 1);
    QVERIFY(player.missingReport().isEmpty());
}

void CuePlayerTest::fileNames() {
    QFETCH(Cue, cue);
    QFETCH(QString, name);
    QCOMPARE(QtCuePlayer::fileName(cue), name);
}

void CuePlayerTest::oneEffectPerFile() {
    QTemporaryDir dir;
    writeCues(dir, {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7});
    CountingCuePlayer player(dir.path());
    QList<const QSoundEffect*> seen;
    for (const Cue cue : kCues) {
        const QSoundEffect* effect = player.effect(cue);
        QVERIFY(effect);
        QVERIFY(!seen.contains(effect));
        seen << effect;
        QCOMPARE(effect->source(), QUrl::fromLocalFile(dir.filePath(QtCuePlayer::fileName(cue))));
        // Loaded before anything is played.
        QTRY_COMPARE(effect->status(), QSoundEffect::Ready);
    }
    for (const Cue cue : kCues) player.play(cue);
    QCOMPARE(player.beeps, 0);
}

void CuePlayerTest::missingFileBeeps_data() {
    QTest::addColumn<Cue>("missing");
    for (const Cue cue : kCues) QTest::newRow(qPrintable(QtCuePlayer::fileName(cue))) << cue;
}

void CuePlayerTest::missingFileBeeps() {
    QFETCH(Cue, missing);
    QTemporaryDir dir;
    for (const Cue cue : kCues)
        if (cue != missing)
            writeCues(dir, {cue});
    // A name differing only in case is another file here.
    write(dir.filePath(QtCuePlayer::fileName(missing).toUpper()), wav());
    CountingCuePlayer player(dir.path());
    QVERIFY(!player.effect(missing));

    player.play(missing);
    QCOMPARE(player.beeps, 1);
    for (const Cue cue : kCues)
        if (cue != missing) {
            QTRY_COMPARE(player.effect(cue)->status(), QSoundEffect::Ready);
            player.play(cue);
        }
    QCOMPARE(player.beeps, 1);
}

void CuePlayerTest::unplayableFileBeeps() {
    QTemporaryDir dir;
    writeCues(dir, {Cue::Boops, Cue::Tada, Cue::Boop7});
    write(dir.filePath(QStringLiteral("VBBeeps.wav")), QByteArray("not a sound at all"));
    CountingCuePlayer player(dir.path());

    // Asked for while it is still being read: the beep comes once the file proves unplayable.
    player.play(Cue::Beeps);
    QTRY_COMPARE(player.effect(Cue::Beeps)->status(), QSoundEffect::Error);
    QTRY_COMPARE(player.beeps, 1);
    // Asked for again: at once.
    player.play(Cue::Beeps);
    QCOMPARE(player.beeps, 2);
}

void CuePlayerTest::laterCueStopsEarlier() {
    QTemporaryDir dir;
    writeCues(dir, {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7});
    CountingCuePlayer player(dir.path());
    for (const Cue cue : kCues) QTRY_COMPARE(player.effect(cue)->status(), QSoundEffect::Ready);

    player.play(Cue::Boops);
    QVERIFY(player.effect(Cue::Boops)->isPlaying());
    player.play(Cue::Tada);
    QVERIFY(player.effect(Cue::Tada)->isPlaying());
    QVERIFY(!player.effect(Cue::Boops)->isPlaying());
    // The same cue again starts over rather than overlapping itself.
    player.play(Cue::Tada);
    QVERIFY(player.effect(Cue::Tada)->isPlaying());
    QCOMPARE(player.beeps, 0);
}

void CuePlayerTest::firstFolderHoldingTheFileWins_data() {
    // Which of the two folders (the program's own, the installed data folder) holds each cue's file.
    QTest::addColumn<bool>("inFirst");
    QTest::addColumn<bool>("inSecond");
    QTest::newRow("build tree: beside the program") << true << false;
    QTest::newRow("installed: in the data folder") << false << true;
    QTest::newRow("both: beside the program first") << true << true;
    QTest::newRow("neither: the beep") << false << false;
}

void CuePlayerTest::firstFolderHoldingTheFileWins() {
    QFETCH(bool, inFirst);
    QFETCH(bool, inSecond);
    QTemporaryDir first;
    QTemporaryDir second;
    if (inFirst)
        writeCues(first, {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7});
    if (inSecond)
        writeCues(second, {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7});
    // A folder that does not exist is passed over.
    CountingCuePlayer player(QStringList{first.filePath(QStringLiteral("gone")), first.path(), second.path()});
    for (const Cue cue : kCues) {
        const QSoundEffect* effect = player.effect(cue);
        if (!inFirst && !inSecond) {
            QVERIFY(!effect);
            continue;
        }
        QVERIFY(effect);
        const QTemporaryDir& holder = inFirst ? first : second;
        QCOMPARE(effect->source(), QUrl::fromLocalFile(holder.filePath(QtCuePlayer::fileName(cue))));
    }
    player.play(Cue::Tada);
    QCOMPARE(player.beeps, inFirst || inSecond ? 0 : 1);
}

void CuePlayerTest::programFolderHoldsTheCues() {
    // The build writes our own four cues beside the program, where the program looks for them.
    CountingCuePlayer player(QStringLiteral(PALABRIX_PROGRAM_DIR));
    for (const Cue cue : kCues) {
        QVERIFY2(player.effect(cue), qPrintable(QtCuePlayer::fileName(cue)));
        QTRY_COMPARE(player.effect(cue)->status(), QSoundEffect::Ready);
    }
}

void CuePlayerTest::beepOnlyMakesNoEffects() {
    QTemporaryDir dir;
    writeCues(dir, {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7});
    CountingCuePlayer player(QStringList{dir.path()}, nullptr, QtCuePlayer::Output::BeepOnly);
    for (const Cue cue : kCues) {
        QVERIFY(!player.effect(cue));
        player.play(cue);
    }
    QCOMPARE(player.beeps, 4);
    // The files are there: nothing to report.
    QVERIFY(player.missingReport().isEmpty());
}

void CuePlayerTest::missingReport_data() {
    QTest::addColumn<QList<Cue>>("present");
    QTest::addColumn<QString>("report");  // %1 and %2: the two folders
    QTest::newRow("all there") << QList<Cue>{Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7} << QString();
    QTest::newRow("one missing")
        << QList<Cue>{Cue::Beeps, Cue::Boops, Cue::Boop7}
        << "palabrix: sound cue tada.wav is missing (looked in %1, %2); the beep plays instead";
    QTest::newRow("two missing")
        << QList<Cue>{Cue::Boops, Cue::Boop7}
        << "palabrix: sound cues VBBeeps.wav, tada.wav are missing (looked in %1, %2); the beep plays instead";
    QTest::newRow("none there") << QList<Cue>{}
                                << "palabrix: sound cues VBBeeps.wav, VBboops.wav, tada.wav, boop7.wav are missing "
                                   "(looked in %1, %2); the beep plays instead";
}

void CuePlayerTest::missingReport() {
    QFETCH(QList<Cue>, present);
    QFETCH(QString, report);
    QTemporaryDir first;
    QTemporaryDir second;
    // Found in either folder counts; a file of the same name in neither is missing, in both sound modes.
    for (const Cue cue : present) writeCues(cue == Cue::Beeps ? first : second, {cue});
    for (const auto output : {QtCuePlayer::Output::Sound, QtCuePlayer::Output::BeepOnly}) {
        CountingCuePlayer player(QStringList{first.path(), second.path()}, nullptr, output);
        QCOMPARE(player.missingReport(), report.isEmpty() ? report : report.arg(first.path(), second.path()));
    }
}

void CuePlayerTest::programFoldersLookBesideFirst() {
    // Beside the executable (the build tree), then the install's data folder by its absolute path.
    const QStringList folders = QtCuePlayer::programFolders();
    QCOMPARE(folders.value(0), QCoreApplication::applicationDirPath());
    QCOMPARE(folders.value(1), QStringLiteral(PALABRIX_INSTALL_CUES_DIR));
}

QTEST_MAIN(CuePlayerTest)
#include "test_cueplayer.moc"
