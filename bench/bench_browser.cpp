// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's operations that grow with the file, at 10,000 records, each beside its floor.
#include "BenchSupport.h"
#include "browser/Browser.h"
#include "browser/Finder.h"
#include "chooser/FileSelection.h"
#include "core/FindEngine.h"
#include "core/RecordDeletion.h"
#include "session/ActiveFileSession.h"
#include "shell/MainWindow.h"
#include "ui/ControlTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kRecords = BenchSupport::SampleRecords;

// Records 1 to 10000, none of whose words begins with "z".
std::vector<VocabRecord> table() {
    std::vector<VocabRecord> t(AppState::TableSlots);
    for (int i = 1; i <= kRecords; ++i) {
        VocabRecord& r = t[static_cast<std::size_t>(i)];
        r.L1 = FieldText::nulFilled<20>(QStringLiteral("palabra%1").arg(i));
        r.L21 = FieldText::nulFilled<20>(QStringLiteral("word%1").arg(i));
        r.L22 = FieldText::nulFilled<20>(QStringLiteral("meaning%1").arg(i));
        r.L1Example = FieldText::blankFilled<30>(QStringLiteral("un ejemplo"));
        r.R1 = static_cast<std::int16_t>(i);
        r.R2 = 1;
    }
    return t;
}

// The scan of one key press that runs to the end without a hit.
void BM_FindKey(benchmark::State& state) {
    const std::vector<VocabRecord> t = table();
    const QByteArray text("pz");
    for (auto _ : state) benchmark::DoNotOptimize(FindEngine::findFrom(t, 2, kRecords, text));
}
BENCHMARK(BM_FindKey)->Unit(benchmark::kMicrosecond);

// The floor: the least work that answers the key, one pass over the same records comparing the typed
// prefix with the key word and both meanings, written as tight as it goes: the first byte decides for
// almost every field, the rest of the prefix is compared only where it matched. The text's length is
// known only at run time, as it is for a typed text.
void BM_FindKey_Floor(benchmark::State& state) {
    const std::vector<VocabRecord> t = table();
    const QByteArray typed("pz");
    for (auto _ : state) {
        const char* text = typed.constData();
        const auto n = static_cast<std::size_t>(typed.size());
        benchmark::DoNotOptimize(text);
        const char first = text[0];
        const auto rest = [&](const char* field) {
            for (std::size_t k = 1; k < n; ++k)
                if (field[k] != text[k])
                    return false;
            return true;
        };
        int hit = 0;
        const VocabRecord* r = t.data() + 2;
        for (int i = 2; i <= kRecords; ++i, ++r) {
            if ((r->L1[0] == first && rest(r->L1.data())) || (r->L21[0] == first && rest(r->L21.data())) ||
                (r->L22[0] == first && rest(r->L22.data()))) {
                hit = i;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_FindKey_Floor)->Unit(benchmark::kMicrosecond);

// Beside the floor, for scale: the bare read of every byte of the same 10,000 records, eight at a time,
// with no comparison at all. A scan cannot go below what the memory gives.
void BM_FindKeyTableRead(benchmark::State& state) {
    const std::vector<VocabRecord> t = table();
    const auto* bytes = reinterpret_cast<const unsigned char*>(t.data() + 1);
    const std::size_t size = kRecords * sizeof(VocabRecord);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bytes);
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FindKeyTableRead)->Unit(benchmark::kMicrosecond);

// The whole key press on the real window: the key filter, the scan, "Nothing more found.".
void BM_FindKeyInWindow(benchmark::State& state) {
    BenchSupport::QuietServices sv;
    MainWindow form(sv.services());
    form.start();
    const std::vector<VocabRecord> t = table();
    std::copy(t.begin(), t.end(), form.state().RecordTable.begin());
    form.state().RecordCount = kRecords;
    QWidget* find = form.control("txtFind");
    for (auto _ : state) {
        state.PauseTiming();
        form.browser().finder().find();
        QKeyEvent p(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
        QApplication::sendEvent(find, &p);
        state.ResumeTiming();
        QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        QApplication::sendEvent(find, &z);
    }
}
BENCHMARK(BM_FindKeyInWindow)->Unit(benchmark::kMicrosecond);

// Deleting record 5000 of 10,000: the file rewritten through a temporary file renamed over it.
void BM_DeleteEntry(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("words.vdb"));
    const std::vector<VocabRecord> t = table();
    for (auto _ : state)
        if (!RecordDeletion::write(path, t, kRecords, 5000))
            state.SkipWithError("write failed");
}
BENCHMARK(BM_DeleteEntry)->Unit(benchmark::kMillisecond);

// The floor: one write of the same bytes to a new file, flushed to disk as the rewrite is, and a rename.
void BM_DeleteEntry_Floor(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("words.vdb")));
    const QByteArray temp = path + ".new";
    const QByteArray bytes = RecordDeletion::remainingBytes(table(), kRecords, 5000);
    for (auto _ : state) {
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool ok = fd >= 0 && ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size() &&
                        ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!ok || ::rename(temp.constData(), path.constData()) != 0)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_DeleteEntry_Floor)->Unit(benchmark::kMillisecond);

// The whole "Delete  Entry" on the real window at record 5000: the rewrite, Load File again and the
// browser on the record before.
void BM_DeleteEntryInWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("words.vdb"));
    const QByteArray sample = BenchSupport::sampleBytes();
    BenchSupport::QuietServices sv;
    sv.prompter.yes = true;
    MainWindow form(sv.services());
    form.start();
    form.control<QAbstractButton>("cmdPuzSizeOK")->click();
    AppState& s = form.state();
    BenchSupport::selectFile(form, path);
    auto* deleteButton = form.control<QAbstractButton>("cmdDeleteEntry");
    for (auto _ : state) {
        state.PauseTiming();
        // The file back at 10,000 records and settled on disk, as a file is that the user opens.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(sample) != sample.size() || !f.flush() ||
            ::fsync(f.handle()) != 0) {
            state.SkipWithError("cannot write the sample file");
            break;
        }
        f.close();
        form.session().loadFile();
        form.browser().manageFile();
        s.CurrentRecord = 5000;
        form.browser().showRecord();
        state.ResumeTiming();
        deleteButton->click();
        if (s.RecordCount != kRecords - 1 || s.CurrentRecord != 4999) {
            state.SkipWithError("the record was not deleted");
            break;
        }
    }
}
BENCHMARK(BM_DeleteEntryInWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runWithWidgets(argc, argv);
}
