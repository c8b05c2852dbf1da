// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ClockRandomSource.h"
#include "platform/ModuleCuePlayer.h"
#include "platform/ModulePrintService.h"
#include "platform/ModuleSpeaker.h"
#include "platform/QtLauncher.h"
#include "platform/QtPrompter.h"
#include "shell/MainWindow.h"
#include "ui/ControlTable.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

#include <fontconfig/fontconfig.h>

namespace {

constexpr const char* kHelp =
    "Usage: palabrix\n"
    "A vocabulary trainer for learners of Spanish: it browses, edits and drills the VDB vocabulary\n"
    "files of the folder it is started in, plays Hangman on them and prints listings.\n"
    "palabrix-start starts it in ~/Palabrix, with a copy of the starter vocabulary, or in the folder\n"
    "of the file or folder it is given.\n"
    "\n"
    "  --help      shows this help\n"
    "  --version   shows the version\n"
    "\n"
    "The program takes no other arguments. 'man palabrix' says more.\n";

// Writes `text` to standard output: 0, or 1 with the reason on standard error.
int answer(const char* text) {
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "palabrix: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

// --help and --version are answered before anything connects to a display; -1 when neither is given.
int commandLineAnswer(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--help" || arg == "-h")
            return answer(kHelp);
        if (arg == "--version")
            return answer("palabrix (Palabrix) " PALABRIX_VERSION "\n");
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = commandLineAnswer(argc, argv); status >= 0)
        return status;
    // Fontconfig reads its configuration and its font caches on first use, a quarter of the work
    // before the first paint. It is thread-safe, so a thread of its own does that while Qt connects to
    // the display; the window's first font then finds it done.
    std::thread fontconfig([] { FcInit(); });
    QApplication app(argc, argv);
    fontconfig.join();
    QApplication::setApplicationName(QStringLiteral("Palabrix"));
    // The menu entry's name, by which a desktop matches the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.palabrix.palabrix"));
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
    // Speech too: its module, and the voices and rate kept in the settings, wait for the first screen
    // that can speak.
    SpeechSettings speechSettings;
    ModuleSpeaker speaker(&speechSettings);
    Services services{&prompter, &cues, &launcher, &random, &printer, &speaker};

    MainWindow window(services);
    printer.setDialogParent(&window);
    prompter.setOwner(&window);
    QObject::connect(&window, &MainWindow::firstPainted, &app, [&cues] { cues.load(); });
    QObject::connect(&window, &MainWindow::programEnded, &app, [] { QCoreApplication::exit(0); });
    window.start();
    return QApplication::exec();
}
