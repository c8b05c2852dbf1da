// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a fresh start-up: a bare Qt window of N plain labels at W x H pixels, nothing else,
// built with the program's own flags. bench/startup_watch.py starts it as a process beside the program.
//
//   bare_window --widgets N --size WxH [--hold FILE]
//   bare_window --widgets N --size WxH --chooser FILE --dialog X,Y,W,H --ok X,Y,W,H --count X,Y,W,H
//
// With --hold, once the window has been painted it reads FILE's bytes once and keeps them, then writes
// "held BYTES" on stdout: the floor of the program's peak memory with that file loaded.
//
// With --chooser, the floor of Load File through the file chooser: the window has a focused button
// that opens a modal dialog of the chooser's place and size with one OK button where the chooser has
// its O&K; OK closes the dialog, reads FILE's bytes and shows its record count (entries, as the
// program shows them) in a label at the place of the program's count.
//
// It runs until it is ended.
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QByteArray readWhole(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", path);
        std::exit(1);
    }
    return file.readAll();
}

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
        held_ = readWhole(holdPath_);
        std::printf("held %lld\n", static_cast<long long>(held_.size()));
        std::fflush(stdout);
    }

    const char* holdPath_;
    QByteArray held_;
};

QRect parseRect(const char* text) {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    if (!text || std::sscanf(text, "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "a rectangle is X,Y,W,H\n");
        std::exit(2);
    }
    return QRect(x, y, w, h);
}

}  // namespace

int main(int argc, char** argv) {
    int widgets = -1;
    int width = 0;
    int height = 0;
    const char* hold = nullptr;
    const char* chooser = nullptr;
    const char* dialogAt = nullptr;
    const char* okAt = nullptr;
    const char* countAt = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--widgets") == 0)
            widgets = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--size") == 0)
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else if (std::strcmp(argv[i], "--hold") == 0)
            hold = argv[i + 1];
        else if (std::strcmp(argv[i], "--chooser") == 0)
            chooser = argv[i + 1];
        else if (std::strcmp(argv[i], "--dialog") == 0)
            dialogAt = argv[i + 1];
        else if (std::strcmp(argv[i], "--ok") == 0)
            okAt = argv[i + 1];
        else if (std::strcmp(argv[i], "--count") == 0)
            countAt = argv[i + 1];
    }
    if (widgets < 0 || width <= 0 || height <= 0) {
        std::fprintf(stderr,
                     "usage: bare_window --widgets N --size WxH [--hold FILE | --chooser FILE --dialog "
                     "X,Y,W,H --ok X,Y,W,H --count X,Y,W,H]\n");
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
    if (chooser) {
        const QRect dialogRect = parseRect(dialogAt);
        const QRect okRect = parseRect(okAt);
        auto* count = new QLabel(QStringLiteral("***"), &window);
        count->setGeometry(parseRect(countAt));
        count->setAlignment(Qt::AlignCenter);
        count->setAutoFillBackground(true);
        count->raise();
        auto* open = new QPushButton(QStringLiteral("Open"), &window);
        open->setGeometry(0, height - 30, 80, 30);
        open->setFocus();
        QObject::connect(open, &QPushButton::clicked, &window, [&window, count, chooser, dialogRect, okRect] {
            QDialog dialog(&window);
            dialog.move(dialogRect.topLeft());
            dialog.setFixedSize(dialogRect.size());
            auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
            ok->setGeometry(okRect);
            QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
            if (dialog.exec() != QDialog::Accepted)
                return;
            const QByteArray bytes = readWhole(chooser);
            const qint64 records = (bytes.size() + 125) / 126;
            count->setText(QString::number(records > 0 ? records - 1 : 0));
        });
    }
    window.show();
    return QApplication::exec();
}
