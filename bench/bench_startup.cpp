// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first shown and painted main window, beside a bare window as big and with as many
// widgets as the finished main window. Both are measured warm, in a process that has already shown one
// of each; bench_peak_memory times the first window of a fresh process.
#include "BenchSupport.h"
#include "shell/MainWindow.h"
#include "ui/ControlTable.h"

#include <QApplication>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

struct Shape {
    int widgets = 0;
    QSize size;
};

// The main window's widget count, every control built, and its size, from one started window (which
// also warms the process up).
const Shape& mainWindowShape() {
    static const Shape shape = [] {
        BenchSupport::QuietServices sv;
        MainWindow w(sv.services());
        BenchSupport::PaintSpy spy(&w);
        w.start();
        spy.wait();
        w.finishBuilding();
        return Shape{static_cast<int>(w.findChildren<QWidget*>().size()), w.size()};
    }();
    return shape;
}

// The main window made and started until its first paint; with `complete`, on until the controls that
// start hidden, built after that paint, are all there.
void startUp(benchmark::State& state, bool complete) {
    mainWindowShape();
    BenchSupport::QuietServices sv;
    for (auto _ : state) {
        auto w = std::make_unique<MainWindow>(sv.services());
        {
            BenchSupport::PaintSpy spy(w.get());
            w->start();
            spy.wait();
        }
        while (complete && !w->fullyBuilt())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["widgets"] = mainWindowShape().widgets;
}

void BM_StartUp(benchmark::State& state) {
    startUp(state, false);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

void BM_StartUpComplete(benchmark::State& state) {
    startUp(state, true);
}
BENCHMARK(BM_StartUpComplete)->Unit(benchmark::kMillisecond);

void BM_StartUp_Floor(benchmark::State& state) {
    const Shape& shape = mainWindowShape();
    for (auto _ : state) {
        auto w = std::make_unique<QWidget>();
        BenchSupport::fillBareWindow(*w, shape.widgets, shape.size);
        {
            BenchSupport::PaintSpy spy(w.get());
            w->show();
            spy.wait();
        }
        state.PauseTiming();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["widgets"] = shape.widgets;
}
BENCHMARK(BM_StartUp_Floor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runWithWidgets(argc, argv, [] {
        // A bare window first too, so neither side pays the process's first paint.
        QWidget w;
        BenchSupport::fillBareWindow(w, 10, QSize(200, 100));
        BenchSupport::PaintSpy spy(&w);
        w.show();
        spy.wait();
        mainWindowShape();
    });
}
