// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory with a 10,000-record file loaded, and the time to the first painted window, each in a
// fresh process, so one mode runs per invocation (tools/bench_report.py runs them in turn):
//
//   bench_peak_memory write FILE                      writes the 10,000-record sample file
//   bench_peak_memory program FILE                    the main window, started, with FILE loaded
//   bench_peak_memory floor FILE --widgets N --size WxH [--fonts F]
//                                                     a bare window of N labels at W x H pixels, and
//                                                     FILE's bytes read once; with F (as the program
//                                                     prints it) the labels take those fonts in turn
//
// Each prints one JSON object: the mode, the window's widget count (every control built) and size, the
// milliseconds from main() to the first paint, the peak resident set size (getrusage ru_maxrss, in KiB)
// and, for the program, the fonts of the controls its first paint showed.
//
// These are figures of this benchmark's own process on the offscreen platform: the floor runs in a
// binary that maps every library the window needs, and time counts from main(). The program itself,
// started as a process on a real X server beside a bare window of its own (bare_window.cpp), is measured
// by startup_watch.py, which uses the sample file written here.
#include "BenchSupport.h"
#include "chooser/FileSelection.h"
#include "platform/ModuleCuePlayer.h"
#include "session/ActiveFileSession.h"
#include "shell/MainWindow.h"
#include "ui/ControlTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void print(const char* mode, int widgets, QSize size, double firstPaintMs, const QString& check,
           const QString& fonts = {}) {
    std::printf(
        "{\"mode\": \"%s\", \"widgets\": %d, \"width\": %d, \"height\": %d, "
        "\"first_paint_ms\": %.3f, \"peak_rss_kib\": %ld, \"check\": \"%s\", \"fonts\": \"%s\"}\n",
        mode, widgets, size.width(), size.height(), firstPaintMs, peakRssKiB(), qPrintable(check), qPrintable(fonts));
}

// A font as "family|points|bold|italic", and a list of them joined by ";".
QString fontText(const QFont& f) {
    return QStringLiteral("%1|%2|%3|%4").arg(f.family()).arg(f.pointSizeF()).arg(int(f.bold())).arg(int(f.italic()));
}

QList<QFont> parseFonts(const QString& text) {
    QList<QFont> fonts;
    for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        if (parts.size() != 4)
            continue;
        QFont f(parts[0]);
        f.setPointSizeF(parts[1].toDouble());
        f.setBold(parts[2] == QLatin1String("1"));
        f.setItalic(parts[3] == QLatin1String("1"));
        fonts << f;
    }
    return fonts;
}

int usage() {
    std::fprintf(stderr,
                 "usage: bench_peak_memory write FILE\n"
                 "       bench_peak_memory program FILE\n"
                 "       bench_peak_memory floor FILE --widgets N --size WxH [--fonts F]\n");
    return 2;
}

// The program as main() builds it, with its real cue player on the build's cues; the prompter is a
// quiet one, as nothing here may ask the user anything.
int runProgram(const QString& path, Clock::time_point begun) {
    BenchSupport::QuietServices quiet;
    // The build puts the cues and the sound module beside the program and tells this one where.
    ModuleCuePlayer cues({QStringLiteral(PALABRIX_CUE_DIR)}, {QStringLiteral(PALABRIX_CUE_DIR)});
    Services services = quiet.services();
    services.cues = &cues;

    MainWindow window(services);
    QObject::connect(&window, &MainWindow::firstPainted, [&cues] { cues.load(); });
    BenchSupport::PaintSpy spy(&window);
    window.start();
    spy.wait();
    const double firstPaint = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();

    // The fonts that first paint had to draw, one a control shown.
    QStringList shownFonts;
    for (const QWidget* c : window.findChildren<QWidget*>())
        if (c->isVisible() && !c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
            shownFonts << fontText(c->font());
    window.finishBuilding();

    // Confirm the set size, then Load File as Select File ends it.
    window.control<QAbstractButton>("cmdPuzSizeOK")->click();
    BenchSupport::selectFile(window, path);
    if (!window.session().loadFile() || window.state().RecordCount != BenchSupport::SampleRecords) {
        std::fprintf(stderr, "the sample file did not load\n");
        return 1;
    }
    QCoreApplication::processEvents();
    print("program", static_cast<int>(window.findChildren<QWidget*>().size()), window.size(), firstPaint,
          window.control<QLabel>("lblRecordsInFile")->text(), shownFonts.join(QLatin1Char(';')));
    return 0;
}

int runFloor(const QString& path, int widgets, QSize size, const QString& fonts, Clock::time_point begun) {
    QWidget window;
    BenchSupport::fillBareWindow(window, widgets, size);
    if (const QList<QFont> list = parseFonts(fonts); !list.isEmpty()) {
        const QList<QLabel*> labels = window.findChildren<QLabel*>();
        for (qsizetype i = 0; i < labels.size(); ++i) labels[i]->setFont(list[i % list.size()]);
    }
    BenchSupport::PaintSpy spy(&window);
    window.show();
    spy.wait();
    const double firstPaint = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != BenchSupport::SampleRecords * static_cast<qsizetype>(VocabRecord::Size)) {
        std::fprintf(stderr, "%s is not the sample file\n", qPrintable(path));
        return 1;
    }
    QCoreApplication::processEvents();
    print("floor", widgets, window.size(), firstPaint, QString::number(bytes.size()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point begun = Clock::now();
    if (argc < 3)
        return usage();
    const std::string mode = argv[1];
    if (mode == "write") {
        BenchSupport::writeSampleFile(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    int widgets = -1;
    int width = 0;
    int height = 0;
    const char* fonts = "";
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--widgets") == 0)
            widgets = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--fonts") == 0)
            fonts = argv[i + 1];
        else if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2)
            return usage();
    }
    if (mode != "program" && (mode != "floor" || widgets < 0 || width <= 0 || height <= 0))
        return usage();

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Fonts::installSubstitutions();
    const QString path = QString::fromLocal8Bit(argv[2]);
    return mode == "program" ? runProgram(path, begun)
                             : runFloor(path, widgets, QSize(width, height), QString::fromUtf8(fonts), begun);
}
