// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a fresh start-up: a bare Qt window of N plain labels at W x H pixels, nothing else,
// built with the program's own flags. bench/startup_watch.py starts it as a process beside the program.
//
//   bare_window --widgets N --size WxH [--hold FILE]
//
// With FILE, once the window has been painted it reads FILE's bytes once and keeps them, then writes
// "held BYTES" on stdout: the floor of the program's peak memory with that file loaded. It runs until
// it is ended.
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class Window final : public QWidget {
public:
    explicit Window(const char* holdPath) : holdPath_(holdPath) {}

protected:
    bool event(QEvent* e) override {
        const bool done = QWidget::event(e);
        if (e->type() == QEvent::Paint && holdPath_ && held_.isEmpty())
            QTimer::singleShot(0, this, [this] { hold(); });
        return done;
    }

private:
    void hold() {
        if (!held_.isEmpty())
            return;
        QFile file(QString::fromLocal8Bit(holdPath_));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", holdPath_);
            std::exit(1);
        }
        held_ = file.readAll();
        std::printf("held %lld\n", static_cast<long long>(held_.size()));
        std::fflush(stdout);
    }

    const char* holdPath_;
    QByteArray held_;
};

}  // namespace

int main(int argc, char** argv) {
    int widgets = -1;
    int width = 0;
    int height = 0;
    const char* hold = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--widgets") == 0)
            widgets = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--size") == 0)
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else if (std::strcmp(argv[i], "--hold") == 0)
            hold = argv[i + 1];
    }
    if (widgets < 0 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: bare_window --widgets N --size WxH [--hold FILE]\n");
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Window window(hold);
    window.resize(width, height);
    for (int i = 0; i < widgets; ++i) {
        auto* label = new QLabel(QStringLiteral("Label"), &window);
        label->setGeometry((i % 8) * 70, (i / 8) * 20 % height, 64, 18);
    }
    window.show();
    return QApplication::exec();
}
