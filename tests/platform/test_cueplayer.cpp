// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PulseCuePlayer.h"
#include "platform/WavFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(CuePlayer::Cue)
Q_DECLARE_METATYPE(WavFile::Encoding)

namespace {

using Cue = CuePlayer::Cue;
using Encoding = WavFile::Encoding;
constexpr Cue kCues[] = {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7};
// A server address where nothing listens.
constexpr char kNoServer[] = "unix:/nonexistent/palabrix-test/native";

// The real player with the system beep counted instead of sounded.
class CountingCuePlayer final : public PulseCuePlayer {
public:
    using PulseCuePlayer::PulseCuePlayer;
    void beep() override { ++beeps; }
    int beeps = 0;
};

// A WAV file's chunks, written in the byte order of its header ("RIFF" little-endian, "RIFX" big).
class Wav {
public:
    explicit Wav(bool big = false) : big_(big) {}

    Wav& fmt(quint16 format, quint16 channels, quint32 rate, quint16 bits, int blockAlign = -1) {
        QByteArray body;
        put(body, format, 2);
        put(body, channels, 2);
        put(body, rate, 4);
        const quint16 align = blockAlign >= 0 ? quint16(blockAlign) : quint16(channels * bits / 8);
        put(body, rate * align, 4);
        put(body, align, 2);
        put(body, bits, 2);
        return chunk("fmt ", body);
    }
    // The extensible form, its subformat PCM (1) or float (3).
    Wav& fmtExtensible(quint16 subformat, quint16 channels, quint32 rate, quint16 bits) {
        QByteArray body;
        put(body, 0xFFFE, 2);
        put(body, channels, 2);
        put(body, rate, 4);
        put(body, rate * channels * bits / 8, 4);
        put(body, channels * bits / 8, 2);
        put(body, bits, 2);
        put(body, 22, 2);
        put(body, bits, 2);
        put(body, channels == 2 ? 3 : 4, 4);
        put(body, subformat, 2);
        body.append(QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14));
        return chunk("fmt ", body);
    }
    Wav& chunk(const char* id, const QByteArray& body) {
        chunks_.append(id, 4);
        put(chunks_, quint32(body.size()), 4);
        chunks_.append(body);
        if (body.size() % 2 != 0)
            chunks_.append('\0');
        return *this;
    }
    // The file ends in a chunk that says it is `length` bytes long and holds `body`.
    Wav& cutShort(const char* id, const QByteArray& body, quint32 length) {
        chunks_.append(id, 4);
        put(chunks_, length, 4);
        chunks_.append(body);
        return *this;
    }
    QByteArray bytes() const {
        QByteArray out(big_ ? "RIFX" : "RIFF");
        put(out, quint32(4 + chunks_.size()), 4);
        return out + "WAVE" + chunks_;
    }

private:
    void put(QByteArray& out, quint32 v, int n) const {
        for (int i = 0; i < n; ++i) out.append(char((v >> (8 * (big_ ? n - 1 - i : i))) & 0xFF));
    }

    bool big_;
    QByteArray chunks_;
};

// A short 16-bit mono tone, about 0.1 s at 8 kHz.
QByteArray tone(int samples = 800) {
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const auto v = static_cast<qint16>(std::lround(8000 * std::sin(i * 0.3)));
        data.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF));
    }
    return Wav().fmt(1, 1, 8000, 16).chunk("data", data).bytes();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void writeCues(const QTemporaryDir& dir, std::initializer_list<Cue> cues, const QByteArray& bytes = tone()) {
    for (const Cue cue : cues) write(dir.filePath(PulseCuePlayer::fileName(cue)), bytes);
}

// A sound server of the test's own, on a socket of its own, playing into a sink that goes nowhere.
class SoundServer {
public:
    SoundServer() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty())
            return;
        socket_ = dir_.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            env.insert(QString::fromLatin1(name), dir_.path());
        env.remove(QStringLiteral("DISPLAY"));
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(program,
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"),
                       QStringLiteral("--log-level=error"), QStringLiteral("-L"),
                       QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_,
                       QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=cues")});
        if (!server_.waitForStarted())
            return;
        for (int i = 0; i < 100 && !QFile::exists(socket_); ++i) QTest::qWait(50);
        if (QFile::exists(socket_))
            qputenv("PULSE_SERVER", ("unix:" + socket_).toUtf8());
    }
    ~SoundServer() {
        qputenv("PULSE_SERVER", kNoServer);
        server_.kill();
        server_.waitForFinished();
    }
    bool running() const { return server_.state() == QProcess::Running && QFile::exists(socket_); }

    // The streams playing on the server now.
    int streams() const {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"),
                    {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
        if (!pactl.waitForFinished() || pactl.exitCode() != 0)
            return -1;
        return int(pactl.readAllStandardOutput().count('\n'));
    }

private:
    QTemporaryDir dir_;
    QString socket_;
    QProcess server_;
};

// Skips, or fails where every check must run (CI), when no sound server can be started.
#define REQUIRE_SERVER(server)                                                              \
    do {                                                                                    \
        if (!(server).running()) {                                                          \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                        \
                QFAIL("no sound server could be started (pulseaudio, from tools/deps.sh)"); \
            QSKIP("no sound server: pulseaudio is not installed");                          \
        }                                                                                   \
    } while (false)

}  // namespace

class CuePlayerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fileNames_data();
    void fileNames();
    void wavFiles_data();
    void wavFiles();
    void missingFileBeeps_data();
    void missingFileBeeps();
    void unplayableFileBeeps();
    void firstFolderHoldingTheFileWins_data();
    void firstFolderHoldingTheFileWins();
    void programFolderHoldsTheCues();
    void cuePlaysOnTheServer();
    void laterCueCutsEarlierOff();
    void noServerBeeps();
};

void CuePlayerTest::init() {
    // No test plays on the machine's own sound server; those that need one start their own.
    qputenv("PULSE_SERVER", kNoServer);
}

void CuePlayerTest::fileNames_data() {
    QTest::addColumn<Cue>("cue");
    QTest::addColumn<QString>("name");
    QTest::newRow("right answer, letter found") << Cue::Beeps << "VBBeeps.wav";
    QTest::newRow("start-up, wrong answer, end of file") << Cue::Boops << "VBboops.wav";
    QTest::newRow("word complete") << Cue::Tada << "tada.wav";
    QTest::newRow("figure complete") << Cue::Boop7 << "boop7.wav";
}

void CuePlayerTest::fileNames() {
    QFETCH(Cue, cue);
    QFETCH(QString, name);
    QCOMPARE(PulseCuePlayer::fileName(cue), name);
}

void CuePlayerTest::wavFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("playable");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QByteArray>("samples");
    const QByteArray six("\x01\x02\x03\x04\x05\x06", 6);
    const QByteArray twelve = six + six;
    const auto row = [](const char* name, const QByteArray& file, Encoding e, int rate, int channels,
                        const QByteArray& samples) {
        QTest::newRow(name) << file << true << e << rate << channels << samples;
    };
    const auto refused = [](const char* name, const QByteArray& file) {
        QTest::newRow(name) << file << false << Encoding::U8 << 0 << 0 << QByteArray();
    };
    row("16-bit mono", Wav().fmt(1, 1, 22050, 16).chunk("data", six).bytes(), Encoding::S16LE, 22050, 1, six);
    row("8-bit stereo", Wav().fmt(1, 2, 11025, 8).chunk("data", six).bytes(), Encoding::U8, 11025, 2, six);
    row("24-bit stereo", Wav().fmt(1, 2, 48000, 24).chunk("data", twelve).bytes(), Encoding::S24LE, 48000, 2, twelve);
    row("32-bit", Wav().fmt(1, 1, 44100, 32).chunk("data", twelve).bytes(), Encoding::S32LE, 44100, 1, twelve);
    row("float", Wav().fmt(3, 1, 44100, 32).chunk("data", twelve).bytes(), Encoding::Float32LE, 44100, 1, twelve);
    row("big-endian 16-bit", Wav(true).fmt(1, 1, 8000, 16).chunk("data", six).bytes(), Encoding::S16BE, 8000, 1, six);
    row("big-endian float", Wav(true).fmt(3, 1, 8000, 32).chunk("data", twelve).bytes(), Encoding::Float32BE, 8000, 1,
        twelve);
    row("extensible, PCM", Wav().fmtExtensible(1, 2, 44100, 16).chunk("data", twelve).bytes(), Encoding::S16LE, 44100,
        2, twelve);
    row("extensible, float", Wav().fmtExtensible(3, 1, 44100, 32).chunk("data", twelve).bytes(), Encoding::Float32LE,
        44100, 1, twelve);
    row("other chunks, one of odd length, passed over",
        Wav().chunk("LIST", "abc").fmt(1, 1, 8000, 16).chunk("fact", "wxyz").chunk("data", six).bytes(),
        Encoding::S16LE, 8000, 1, six);
    // The data chunk says 1000 bytes and holds 7: its one whole frame of 4 bytes plays.
    row("cut short", Wav().fmt(1, 2, 8000, 16).cutShort("data", "\x09" + six, 1000).bytes(), Encoding::S16LE, 8000, 2,
        QByteArray("\x09\x01\x02\x03"));
    row("a part frame at the end left out", Wav().fmt(1, 1, 8000, 16).chunk("data", six.left(5)).bytes(),
        Encoding::S16LE, 8000, 1, six.left(4));
    refused("not a WAV file", QByteArray("not a sound at all"));
    refused("empty", QByteArray());
    refused("no data chunk", Wav().fmt(1, 1, 8000, 16).bytes());
    refused("data before its format", Wav().chunk("data", six).fmt(1, 1, 8000, 16).bytes());
    refused("no samples", Wav().fmt(1, 1, 8000, 16).chunk("data", {}).bytes());
    refused("ADPCM", Wav().fmt(2, 1, 8000, 4, 256).chunk("data", six).bytes());
    refused("64-bit float", Wav().fmt(3, 1, 8000, 64).chunk("data", twelve + twelve).bytes());
    refused("12-bit", Wav().fmt(1, 1, 8000, 12, 2).chunk("data", six).bytes());
    refused("no channels", Wav().fmt(1, 0, 8000, 16, 0).chunk("data", six).bytes());
    refused("block size not the frame's", Wav().fmt(1, 1, 8000, 16, 4).chunk("data", twelve).bytes());
    refused("format chunk too short", Wav().chunk("fmt ", QByteArray(10, '\x01')).chunk("data", six).bytes());
    refused("extensible, another subformat", Wav().fmtExtensible(2, 1, 8000, 16).chunk("data", six).bytes());
}

void CuePlayerTest::wavFiles() {
    QFETCH(QByteArray, file);
    QFETCH(bool, playable);
    const std::optional<WavFile::Sound> sound = WavFile::parse(file);
    QCOMPARE(sound.has_value(), playable);
    if (!playable)
        return;
    QFETCH(Encoding, encoding);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QByteArray, samples);
    QCOMPARE(sound->encoding, encoding);
    QCOMPARE(int(sound->rate), rate);
    QCOMPARE(int(sound->channels), channels);
    QCOMPARE(sound->samples, samples);
}

void CuePlayerTest::missingFileBeeps_data() {
    QTest::addColumn<Cue>("missing");
    for (const Cue cue : kCues) QTest::newRow(qPrintable(PulseCuePlayer::fileName(cue))) << cue;
}

void CuePlayerTest::missingFileBeeps() {
    QFETCH(Cue, missing);
    QTemporaryDir dir;
    for (const Cue cue : kCues)
        if (cue != missing)
            writeCues(dir, {cue});
    // A name differing only in case is another file here.
    write(dir.filePath(PulseCuePlayer::fileName(missing).toUpper()), tone());
    CountingCuePlayer player(QStringList{dir.path()});
    QVERIFY(player.path(missing).isEmpty());
    QVERIFY(!player.playable(missing));

    player.play(missing);
    QCOMPARE(player.beeps, 1);
    for (const Cue cue : kCues)
        if (cue != missing)
            QVERIFY(player.playable(cue));
}

void CuePlayerTest::unplayableFileBeeps() {
    QTemporaryDir dir;
    writeCues(dir, {Cue::Boops, Cue::Tada, Cue::Boop7});
    write(dir.filePath(QStringLiteral("VBBeeps.wav")), QByteArray("not a sound at all"));
    CountingCuePlayer player(QStringList{dir.path()});
    QCOMPARE(player.path(Cue::Beeps), dir.filePath(QStringLiteral("VBBeeps.wav")));
    QVERIFY(!player.playable(Cue::Beeps));
    player.play(Cue::Beeps);
    QCOMPARE(player.beeps, 1);
    player.play(Cue::Beeps);
    QCOMPARE(player.beeps, 2);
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
        if (!inFirst && !inSecond) {
            QVERIFY(player.path(cue).isEmpty());
            continue;
        }
        const QTemporaryDir& holder = inFirst ? first : second;
        QCOMPARE(player.path(cue), holder.filePath(PulseCuePlayer::fileName(cue)));
        QVERIFY(player.playable(cue));
    }
    if (!inFirst && !inSecond) {
        player.play(Cue::Tada);
        QCOMPARE(player.beeps, 1);
    }
}

void CuePlayerTest::programFolderHoldsTheCues() {
    // The build writes our own four cues beside the program, where the program looks for them.
    CountingCuePlayer player(QStringList{QStringLiteral(PALABRIX_PROGRAM_DIR)});
    for (const Cue cue : kCues) QVERIFY2(player.playable(cue), qPrintable(PulseCuePlayer::fileName(cue)));
}

void CuePlayerTest::cuePlaysOnTheServer() {
    SoundServer server;
    REQUIRE_SERVER(server);
    QTemporaryDir dir;
    writeCues(dir, {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7});
    CountingCuePlayer player(QStringList{dir.path()});
    // Asked for at once, while the player is still reaching the server: it plays once it is there.
    player.play(Cue::Boops);
    QTRY_COMPARE(player.playing(), std::optional<Cue>(Cue::Boops));
    QTRY_COMPARE(server.streams(), 1);
    // A tenth of a second of sound, played out: the stream goes.
    QTRY_COMPARE(player.playing(), std::optional<Cue>());
    QTRY_COMPARE(server.streams(), 0);
    QCOMPARE(player.beeps, 0);
}

void CuePlayerTest::laterCueCutsEarlierOff() {
    SoundServer server;
    REQUIRE_SERVER(server);
    QTemporaryDir dir;
    // Ten seconds each: only a cut could end one before the test does.
    writeCues(dir, {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7}, tone(80000));
    CountingCuePlayer player(QStringList{dir.path()});
    player.play(Cue::Boops);
    QTRY_COMPARE(server.streams(), 1);
    player.play(Cue::Tada);
    QCOMPARE(player.playing(), std::optional<Cue>(Cue::Tada));
    // The same cue again starts over rather than overlapping itself.
    player.play(Cue::Tada);
    QCOMPARE(player.playing(), std::optional<Cue>(Cue::Tada));
    QTest::qWait(300);
    QCOMPARE(server.streams(), 1);
    // A missing cue cuts off the one playing too, and beeps.
    QFile::remove(dir.filePath(PulseCuePlayer::fileName(Cue::Beeps)));
    CountingCuePlayer missing(QStringList{dir.path()});
    missing.play(Cue::Tada);
    QTRY_COMPARE(server.streams(), 2);
    missing.play(Cue::Beeps);
    QCOMPARE(missing.beeps, 1);
    QTRY_COMPARE(server.streams(), 1);
    QCOMPARE(player.beeps, 0);
}

void CuePlayerTest::noServerBeeps() {
    QTemporaryDir dir;
    writeCues(dir, {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7});
    CountingCuePlayer player(QStringList{dir.path()});
    // Asked for while the player finds out: the beep comes once it knows.
    player.play(Cue::Boops);
    QTRY_COMPARE(player.beeps, 1);
    QCOMPARE(player.playing(), std::optional<Cue>());
    // Asked for again: at once.
    player.play(Cue::Tada);
    QCOMPARE(player.beeps, 2);
}

QTEST_MAIN(CuePlayerTest)
#include "test_cueplayer.moc"
