// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the active file at the last moment before a write, at 10,000 records, beside its
// floor: one read of the same file into memory; and the check with the read-back of a whole-file
// write, beside two reads.

#include "BenchSupport.h"
#include "core/ActiveFile.h"
#include "core/AppState.h"
#include "core/FileDigest.h"
#include "core/LockedFile.h"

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

// The file unchanged, so every record is compared: the most a check costs. As every writer makes it:
// the file opened and locked, checked through its descriptor.
void BM_CheckActiveFile(benchmark::State& state) {
    AppState app;
    app.ActiveFilePath = samplePath();
    if (!ActiveFile::read(app))
        state.SkipWithError("the load failed");
    for (auto _ : state) {
        LockedFile file(app.ActiveFilePath);
        if (!file.open())
            state.SkipWithError("cannot open the file");
        const FileCheck::Result r = file.compare(app.ActiveFileDigest);
        if (r.verdict != FileCheck::Verdict::Same)
            state.SkipWithError("the unchanged file was taken as changed");
        benchmark::DoNotOptimize(r.verdict);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_CheckActiveFile)->Unit(benchmark::kMicrosecond);

// A whole-file write's: the check at the last moment and the read-back of the file that went aside,
// both through the descriptor held under the lock.
void BM_CheckAndReadBack(benchmark::State& state) {
    AppState app;
    app.ActiveFilePath = samplePath();
    if (!ActiveFile::read(app))
        state.SkipWithError("the load failed");
    for (auto _ : state) {
        LockedFile file(app.ActiveFilePath);
        if (!file.open())
            state.SkipWithError("cannot open the file");
        for (int pass = 0; pass < 2; ++pass)
            if (file.compare(app.ActiveFileDigest).verdict != FileCheck::Verdict::Same)
                state.SkipWithError("the unchanged file was taken as changed");
    }
    state.SetBytesProcessed(2 * state.iterations() * kBytes);
}
BENCHMARK(BM_CheckAndReadBack)->Unit(benchmark::kMicrosecond);

void BM_CheckAndReadBack_Floor(benchmark::State& state) {
    for (auto _ : state)
        for (int pass = 0; pass < 2; ++pass) {
            QFile f(samplePath());
            if (!f.open(QIODevice::ReadOnly))
                state.SkipWithError("cannot open the sample file");
            QByteArray bytes = f.readAll();
            benchmark::DoNotOptimize(bytes.data());
        }
    state.SetBytesProcessed(2 * state.iterations() * kBytes);
}
BENCHMARK(BM_CheckAndReadBack_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runWithWidgets(argc, argv);
}
