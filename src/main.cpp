// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ClockRandomSource.h"
#include "platform/ModuleCuePlayer.h"
#include "platform/ModulePrintService.h"
#include "platform/QtLauncher.h"
#include "platform/QtPrompter.h"
#include "shell/MainWindow.h"
#include "ui/ControlTable.h"

#include <QApplication>

#include <thread>

#include <fontconfig/fontconfig.h>

int main(int argc, char** argv) {
    // Fontconfig reads its configuration and its font caches on first use, a quarter of the work
    // before the first paint. It is thread-safe, so a thread of its own does that while Qt connects to
    // the display; the window's first font then finds it done.
    std::thread fontconfig([] { FcInit(); });
    QApplication app(argc, argv);
    fontconfig.join();
    QApplication::setApplicationName(QStringLiteral("Palabrix"));
    // The program ends only through "E&xit", never because its last visible window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    Fonts::installSubstitutions();

    QtPrompter prompter;
    // Sound and printing live in modules of their own, loaded after the first paint and at the first
    // listing, so that start-up does not map Qt Multimedia, Qt PrintSupport and what they pull in. The
    // sound module finds the cues where the program looks for them.
    ModuleCuePlayer cues;
    QtLauncher launcher;
    ClockRandomSource random;
    ModulePrintService printer;
    Services services{&prompter, &cues, &launcher, &random, &printer};

    MainWindow window(services);
    printer.setDialogParent(&window);
    prompter.setOwner(&window);
    QObject::connect(&window, &MainWindow::firstPainted, &app, [&cues] { cues.load(); });
    QObject::connect(&window, &MainWindow::programEnded, &app, [] { QCoreApplication::exit(0); });
    window.start();
    return QApplication::exec();
}
