// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the active file before every write, at 10,000 records, beside its floor: one read of
// the same file into memory.

#include "BenchSupport.h"
#include "core/ActiveFile.h"
#include "core/AppState.h"
#include "core/FileDigest.h"

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = BenchSupport::SampleRecords;
constexpr int64_t kBytes = kRecords * static_cast<int64_t>(VocabRecord::Size);

using BenchSupport::samplePath;

void BM_CheckActiveFile_Floor(benchmark::State& state) {
    BenchSupport::readWholeFileEachIteration(state, samplePath());
}
BENCHMARK(BM_CheckActiveFile_Floor)->Unit(benchmark::kMicrosecond);

// The file unchanged, so every record is compared: the most a check costs.
void BM_CheckActiveFile(benchmark::State& state) {
    AppState app;
    app.ActiveFilePath = samplePath();
    if (!ActiveFile::read(app))
        state.SkipWithError("the load failed");
    for (auto _ : state) {
        const FileCheck::Result r = FileCheck::compare(app.ActiveFilePath, app.ActiveFileDigest);
        if (r.verdict != FileCheck::Verdict::Same)
            state.SkipWithError("the unchanged file was taken as changed");
        benchmark::DoNotOptimize(r.verdict);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_CheckActiveFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runWithWidgets(argc, argv);
}
