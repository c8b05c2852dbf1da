// Load File of a 10,000-record file beside its floor, one read of the same file into memory.

#include "shell/AppState.h"
#include "vocabfile/ActiveFile.h"
#include "vocabfile/FieldText.h"
#include "vocabfile/VocabRecord.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kRecords = 10000;

// A header and 9999 entries, written once per process.
const QString& sampleFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.vdb"));
        QByteArray bytes;
        bytes.reserve(kRecords * static_cast<int>(VocabRecord::Size));
        for (int n = 1; n <= kRecords; ++n) {
            VocabRecord r;
            r.L1 = FieldText::nulFilled<20>(QStringLiteral("palabra%1").arg(n));
            r.L21 = FieldText::nulFilled<20>(QStringLiteral("word%1").arg(n));
            r.L22 = FieldText::nulFilled<20>(QStringLiteral("meaning %1").arg(n));
            r.L1Example = FieldText::blankFilled<30>(QStringLiteral("La palabra número %1.").arg(n));
            r.L2Example = FieldText::blankFilled<30>(QStringLiteral("The word number %1.").arg(n));
            r.R1 = static_cast<std::int16_t>(n);
            r.R2 = 1;
            r.PartOfSpeech = 3;
            const VocabRecord::Bytes raw = r.bytes();
            bytes.append(raw.data(), static_cast<qsizetype>(raw.size()));
        }
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
        return p;
    }();
    return path;
}

void BM_ReadWholeFile(benchmark::State& state) {
    const QString& path = sampleFile();
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open the sample file");
        QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * kRecords * static_cast<int64_t>(VocabRecord::Size));
}
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMicrosecond);

void BM_LoadFile(benchmark::State& state) {
    AppState app;  // the tables exist once, as in the program
    app.ActiveFilePath = sampleFile();
    app.SetSize = 5;
    for (auto _ : state) {
        if (!ActiveFile::read(app))
            state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(app.RecordPool[kRecords].L1.data());
    }
    if (app.RecordCount != kRecords)
        state.SkipWithError("not every record was loaded");
    state.SetBytesProcessed(state.iterations() * kRecords * static_cast<int64_t>(VocabRecord::Size));
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMicrosecond);

}  // namespace
