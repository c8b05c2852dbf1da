// SPDX-License-Identifier: GPL-3.0-or-later
// CPU time the program spends while a practice set waits for an answer. The figure that matters is
// cpu_percent: process CPU time over wall time during a 5-second wait, as a share of one core.

#include "BenchSupport.h"
#include "chooser/FileSelection.h"
#include "platform/ClockRandomSource.h"
#include "practice/Practice.h"
#include "session/ActiveFileSession.h"
#include "shell/MainWindow.h"
#include "ui/ControlTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_SetWaitingForAnswer(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.vdb"));
    BenchSupport::writeSampleFile(path, 51);  // a header and 50 entries

    BenchSupport::QuietServices quiet;
    ClockRandomSource random;
    Services services = quiet.services();
    services.random = &random;
    MainWindow window(services);
    window.start();
    window.control<QAbstractButton>("cmdPuzSizeOK")->click();

    double cpuShare = 0;
    for (auto _ : state) {
        BenchSupport::selectFile(window, path);
        window.session().loadFile();

        double cpuStart = 0;
        double cpuEnd = 0;
        std::chrono::steady_clock::time_point wallStart;
        std::chrono::steady_clock::time_point wallEnd;
        // Runs inside the set's wait for the first answer.
        QTimer::singleShot(0, &window, [&] {
            cpuStart = processCpuSeconds();
            wallStart = std::chrono::steady_clock::now();
            QTimer::singleShot(5000, Qt::PreciseTimer, &window, [&] {
                cpuEnd = processCpuSeconds();
                wallEnd = std::chrono::steady_clock::now();
                window.control<QAbstractButton>("cmdGoToMainMenu")->click();
            });
        });
        window.practice().runASet();

        const double wall = std::chrono::duration<double>(wallEnd - wallStart).count();
        state.SetIterationTime(wall);
        cpuShare = wall > 0 ? 100.0 * (cpuEnd - cpuStart) / wall : 0;
    }
    state.counters["cpu_percent"] = cpuShare;
}

BENCHMARK(BM_SetWaitingForAnswer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runWithWidgets(argc, argv);
}
