// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benchmark programs share: quiet platform services, the 10,000-record sample file, and
// showing a window until its first paint.

#include "core/AppState.h"
#include "core/FieldText.h"
#include "core/RandomSource.h"
#include "core/VdbFile.h"
#include "core/VocabRecord.h"
#include "platform/CuePlayer.h"
#include "platform/Launcher.h"
#include "platform/Prompter.h"
#include "platform/Services.h"
#include "shell/MainWindow.h"
#include "ui/ControlTable.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

namespace BenchSupport {

// Services that answer at once and make no sound, so only the window's own work is measured.
// A question that asks Yes or No is answered `yes`; every other box with OK.
class QuietPrompter final : public Prompter {
public:
    Answer message(const QString&, const QString&, Buttons buttons, Icon) override {
        if (buttons == Buttons::YesNo)
            return yes ? Answer::Yes : Answer::No;
        return Answer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    bool yes = false;
};
class QuietCues final : public CuePlayer {
public:
    void play(Cue) override {}
    void beep() override {}
};
class NoLauncher final : public Launcher {
public:
    bool start(const QString&) override { return false; }
};
class ZeroRandom final : public RandomSource {
public:
    void seedFromClock() override {}
    double next() override { return 0.0; }
};

struct QuietServices {
    QuietPrompter prompter;
    QuietCues cues;
    NoLauncher launcher;
    ZeroRandom random;
    Services services() { return Services{&prompter, &cues, &launcher, &random, nullptr}; }
};

constexpr int SampleRecords = 10000;

// The bytes of a header and 9999 entries with every field in use.
inline QByteArray sampleBytes(int count = SampleRecords) {
    std::vector<VocabRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        VocabRecord r;
        r.L1 = FieldText::nulFilled<20>(QStringLiteral("palabra%1").arg(n));
        r.L21 = FieldText::nulFilled<20>(QStringLiteral("word%1").arg(n));
        r.L22 = FieldText::nulFilled<20>(QStringLiteral("meaning %1").arg(n));
        r.L1Example = FieldText::blankFilled<30>(QStringLiteral("La palabra número %1.").arg(n));
        r.L2Example = FieldText::blankFilled<30>(QStringLiteral("The word number %1.").arg(n));
        r.R1 = static_cast<std::int16_t>(n);
        r.R2 = 1;
        r.PartOfSpeech = 3;
        records.push_back(r);
    }
    return VdbFile::imageOf(records);
}

// Makes `path` the active file of `window`, as the file chooser's OK does; Load File is the caller's.
inline void selectFile(MainWindow& window, const QString& path) {
    const QFileInfo info(path);
    AppState& s = window.state();
    s.ActiveFilePath = info.absoluteFilePath();
    s.ActiveFileName = info.fileName();
    s.ActiveDirectory = QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/'));
}

inline void writeSampleFile(const QString& path, int records = SampleRecords) {
    const QByteArray bytes = sampleBytes(records);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// The sample file of SampleRecords records, written once per process.
inline const QString& samplePath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.vdb"));
        writeSampleFile(p);
        return p;
    }();
    return path;
}

// One read of a whole file into memory per iteration: the floor of what reads a file.
inline void readWholeFileEachIteration(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open the sample file");
        QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// Notes the first paint event a widget receives.
class PaintSpy final : public QObject {
public:
    explicit PaintSpy(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~PaintSpy() override { widget_->removeEventFilter(this); }

    // Returns once the widget has been painted; the paint of its children follows in the same pass.
    // Sleeps between events rather than polling, so no fixed delay is added to what is measured.
    void wait() {
        bool late = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&late] { late = true; });
        guard.start(10000);
        while (!painted_ && !late)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!painted_) {
            std::fprintf(stderr, "the window was never painted\n");
            std::abort();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    QWidget* widget_;
    bool painted_ = false;
};

// A bare window of `widgets` labels at the given size, the floor of a window as big and as full.
inline void fillBareWindow(QWidget& window, int widgets, QSize size) {
    window.resize(size);
    for (int i = 0; i < widgets; ++i) {
        auto* label = new QLabel(QStringLiteral("Label"), &window);
        label->setGeometry((i % 8) * 70, (i / 8) * 20 % size.height(), 64, 18);
    }
}

// The main() of a benchmark program on the widgets: offscreen unless told otherwise, the program's font
// substitutions, then `warmUp` (if any) before the benchmarks run.
inline int runWithWidgets(int argc, char** argv, const std::function<void()>& warmUp = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fonts::installSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (warmUp)
        warmUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchSupport
