// SPDX-License-Identifier: GPL-3.0-or-later
// Load File of a 10,000-record file beside its floor, one read of the same file into memory.

#include "BenchSupport.h"
#include "chooser/FileSelection.h"
#include "core/ActiveFile.h"
#include "core/AppState.h"
#include "session/ActiveFileSession.h"
#include "shell/MainWindow.h"
#include "ui/ControlTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = BenchSupport::SampleRecords;
constexpr int64_t kBytes = kRecords * static_cast<int64_t>(VocabRecord::Size);

using BenchSupport::samplePath;

void BM_LoadFile_Floor(benchmark::State& state) {
    BenchSupport::readWholeFileEachIteration(state, samplePath());
}
BENCHMARK(BM_LoadFile_Floor)->Unit(benchmark::kMicrosecond);

// The reading of the file into the record tables.
void BM_LoadFile(benchmark::State& state) {
    AppState app;  // the tables exist once, as in the program
    app.ActiveFilePath = samplePath();
    app.SetSize = 5;
    for (auto _ : state) {
        if (!ActiveFile::read(app))
            state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(app.RecordPool[kRecords].L1.data());
    }
    if (app.RecordCount != kRecords)
        state.SkipWithError("not every record was loaded");
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMicrosecond);

// The whole Load File on the real window: the tables and what the window shows of the file.
void BM_LoadFileInWindow(benchmark::State& state) {
    BenchSupport::QuietServices sv;
    MainWindow form(sv.services());
    form.start();
    form.control<QAbstractButton>("cmdPuzSizeOK")->click();
    BenchSupport::selectFile(form, samplePath());
    for (auto _ : state)
        if (!form.session().loadFile())
            state.SkipWithError("the load failed");
    if (form.state().RecordCount != kRecords)
        state.SkipWithError("not every record was loaded");
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_LoadFileInWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runWithWidgets(argc, argv);
}
