// SPDX-License-Identifier: GPL-3.0-or-later
// A crowded folder: Finish Add and Delete on the real window, with the file of 9,999 and 10,000
// records in a folder of 100,000 other files, beside the same in a folder of 10 (the floor: what a
// write costs where nothing crowds it); and the file chooser opening on the crowded folder, beside a
// bare dialog that lists the same folder into a plain list, sorted as the chooser sorts it.

#include "BenchSupport.h"
#include "browser/Browser.h"
#include "session/ActiveFileSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <memory>

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kCrowd = 100000;

// A folder holding the active file and `others` empty VDB files beside it.
class Folder {
public:
    explicit Folder(int others) {
        const QByteArray root = QFile::encodeName(dir_.path());
        for (int i = 0; i < others; ++i) {
            const QByteArray name = root + "/word" + QByteArray::number(i).rightJustified(6, '0') + ".vdb";
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) {
                std::fprintf(stderr, "cannot make %s\n", name.constData());
                std::abort();
            }
            ::close(fd);
        }
    }
    QString path() const { return dir_.path(); }
    QString file() const { return dir_.filePath(QStringLiteral("active.vdb")); }

private:
    QTemporaryDir dir_;
};

Folder& crowded() {
    static Folder f(kCrowd);
    return f;
}
Folder& sparse() {
    static Folder f(10);
    return f;
}

// The file back at `records` records and settled on disk, as a file is that the user opens.
void settle(const QString& path, int records) {
    const QByteArray sample = BenchSupport::sampleBytes(records);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(sample) != sample.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

struct Window {
    BenchSupport::QuietServices sv;
    MainWindow form{sv.services()};
    explicit Window(const QString& path) {
        form.start();
        form.control<QAbstractButton>("cmdPuzSizeOK")->click();
        BenchSupport::selectFile(form, path);
    }
    void reload(int current) {
        form.session().loadFile();
        form.browser().manageFile();
        form.state().CurrentRecord = current;
        form.browser().showRecord();
    }
};

// "Finish Add" of one entry after the 9,999 of the file, with its flush and the reload after it.
void finishAdd(benchmark::State& state, Folder& folder) {
    Window w(folder.file());
    auto* add = w.form.control<QAbstractButton>("cmdAddNewEntry");
    auto* finish = w.form.control<QAbstractButton>("cmdUpdate");
    for (auto _ : state) {
        state.PauseTiming();
        settle(folder.file(), BenchSupport::SampleRecords - 1);
        w.reload(2);
        add->click();
        w.form.control<QLineEdit>("txtL1")->setText(QStringLiteral("nuevo"));
        state.ResumeTiming();
        finish->click();
        if (w.form.state().RecordCount != BenchSupport::SampleRecords) {
            state.SkipWithError("the entry was not added");
            break;
        }
    }
}
void BM_FinishAddCrowded(benchmark::State& state) {
    finishAdd(state, crowded());
}
void BM_FinishAddCrowded_Floor(benchmark::State& state) {
    finishAdd(state, sparse());
}
BENCHMARK(BM_FinishAddCrowded)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinishAddCrowded_Floor)->Iterations(40)->Unit(benchmark::kMillisecond);

// "Delete  Entry" at record 5000 of 10,000, answered Yes: the rewrite and the reload.
void deleteEntry(benchmark::State& state, Folder& folder) {
    Window w(folder.file());
    w.sv.prompter.yes = true;
    auto* deleteButton = w.form.control<QAbstractButton>("cmdDeleteEntry");
    for (auto _ : state) {
        state.PauseTiming();
        settle(folder.file(), BenchSupport::SampleRecords);
        w.reload(5000);
        state.ResumeTiming();
        deleteButton->click();
        if (w.form.state().RecordCount != BenchSupport::SampleRecords - 1) {
            state.SkipWithError("the record was not deleted");
            break;
        }
    }
}
void BM_DeleteCrowded(benchmark::State& state) {
    deleteEntry(state, crowded());
}
void BM_DeleteCrowded_Floor(benchmark::State& state) {
    deleteEntry(state, sparse());
}
BENCHMARK(BM_DeleteCrowded)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteCrowded_Floor)->Iterations(40)->Unit(benchmark::kMillisecond);

// From the click on "Select File" to the chooser up with the crowded folder listed, its event loop
// running; then Cancel. The first time (the chooser made, on the working directory), or again (only
// hidden since, it lists the folder again, as on every showing).
void chooser(benchmark::State& state, bool again) {
    QDir::setCurrent(crowded().path());
    std::unique_ptr<Window> w;
    QElapsedTimer clock;
    qint64 up = 0;
    auto open = [&] {
        QTimer::singleShot(0, [&] {
            up = clock.nsecsElapsed();
            // Cancel: the chooser stays, only hidden, as between a user's uses of it.
            if (QWidget* c = QApplication::activeModalWidget())
                c->findChild<QAbstractButton*>(QStringLiteral("cmdCancel"))->click();
        });
        clock.start();
        w->form.control<QAbstractButton>("cmdSelectFile")->click();
    };
    for (auto _ : state) {
        if (!w || !again) {
            w = std::make_unique<Window>(crowded().file());
            w->form.session().loadFile();
            if (again)
                open();
        }
        open();
        state.SetIterationTime(static_cast<double>(up) / 1e9);
    }
}
void BM_ChooserCrowded(benchmark::State& state) {
    chooser(state, false);
}
void BM_ChooserCrowdedAgain(benchmark::State& state) {
    chooser(state, true);
}
BENCHMARK(BM_ChooserCrowded)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserCrowdedAgain)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor: a bare modal dialog whose list is filled with the same folder's names, read once and
// sorted without regard to case, until its event loop runs.
void chooserFloor(benchmark::State& state) {
    QElapsedTimer clock;
    qint64 up = 0;
    const QByteArray folder = QFile::encodeName(crowded().path());
    for (auto _ : state) {
        QDialog dialog;
        auto* list = new QListWidget(&dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(list);
        list->setUniformItemSizes(true);
        QTimer::singleShot(0, [&] {
            up = clock.nsecsElapsed();
            dialog.reject();
        });
        clock.start();
        QStringList names;
        if (DIR* dir = ::opendir(folder.constData())) {
            while (const dirent* e = ::readdir(dir))
                if (e->d_name[0] != '.')
                    names.append(QString::fromUtf8(e->d_name));
            ::closedir(dir);
        }
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        list->addItems(names);
        dialog.exec();
        state.SetIterationTime(static_cast<double>(up) / 1e9);
    }
}
void BM_ChooserCrowded_Floor(benchmark::State& state) {
    chooserFloor(state);
}
void BM_ChooserCrowdedAgain_Floor(benchmark::State& state) {
    chooserFloor(state);
}
BENCHMARK(BM_ChooserCrowded_Floor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserCrowdedAgain_Floor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runWithWidgets(argc, argv, [] {
        crowded();
        sparse();
    });
}
