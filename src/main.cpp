#include "platform/ClockRandomSource.h"
#include "platform/QtCuePlayer.h"
#include "platform/QtLauncher.h"
#include "platform/QtPrompter.h"
#include "shell/MainWindow.h"
#include "ui/ControlTable.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Palabrix"));
    ControlTable::installFontSubstitutions();

    QtPrompter prompter;
    QtCuePlayer cues(QCoreApplication::applicationDirPath());
    QtLauncher launcher;
    ClockRandomSource random;
    Services services{&prompter, &cues, &launcher, &random, nullptr};

    MainWindow window(services);
    QObject::connect(&window, &MainWindow::programEnded, &app, [] { QCoreApplication::exit(0); });
    window.start();
    return QApplication::exec();
}
