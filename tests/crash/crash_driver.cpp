// SPDX-License-Identifier: GPL-3.0-or-later
// One writer of the program, run once on the files of a folder, for the crash test to kill at each
// of its steps: crash_driver WRITER FOLDER. The window is built and the file loaded before the kill
// shim is armed, so only the writer's own steps are counted. Exit status 0 when the writer succeeded.
// The moment the writer reports its work done (its next question, or its end) is marked in the
// shim's record, for the power-loss test.

#include "Fixtures.h"
#include "PickerDriver.h"
#include "Typing.h"
#include "fileutil/CombineWindow.h"
#include "fileutil/CopyEntry.h"
#include "fileutil/FileUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextStream>

#include <cstdio>

#include <dlfcn.h>
#include <unistd.h>

using Answer = Prompter::Answer;
using Fixtures::Form;

namespace {

// Two copies run at once (CRASH_GO set) start their writes together: each says it is ready, then
// waits for the test's go.
void waitForGo() {
    const QByteArray go = qgetenv("CRASH_GO");
    if (go.isEmpty())
        return;
    QFile ready(QString::fromLocal8Bit(go) + QStringLiteral(".ready.") +
                QString::number(QCoreApplication::applicationPid()));
    if (!ready.open(QIODevice::WriteOnly))
        return;
    ready.close();
    for (int i = 0; i < 20000 && !QFileInfo::exists(QString::fromLocal8Bit(go)); ++i) ::usleep(200);
}

void arm() {
    waitForGo();
    using Arm = void (*)();
    if (auto f = reinterpret_cast<Arm>(dlsym(RTLD_DEFAULT, "crashshim_arm")))
        f();
}

void markDone() {
    using Mark = void (*)(const char*);
    static bool marked = false;
    if (marked)
        return;
    marked = true;
    if (auto f = reinterpret_cast<Mark>(dlsym(RTLD_DEFAULT, "crashshim_mark")))
        f("done");
}

// Marks the work done when the message that follows it comes.
void doneAt(ScriptedPrompter& p, const QString& text) {
    p.onMessage = [&p, text](const ScriptedPrompter::Message& m) {
        if (m.text == text)
            markDone();
        else
            doneAt(p, text);
    };
}

// Loaded from the main menu; when browsing, record 3 is on display, as a user browsing to it would have it.
bool loadWords(Form& f, const QString& folder, bool browse) {
    if (!f.loadPath(folder + QStringLiteral("/words.vdb")))
        return false;
    if (!browse)
        return true;
    f.click("cmdScroll");
    f.click("cmdShowNext");
    return f.state().CurrentRecord == 3;
}

bool run(Form& f, const QString& writer, const QString& folder) {
    if (!loadWords(f, folder, writer != QLatin1String("exit")))
        return false;
    AppState& s = f.state();
    auto& p = f.sv().prompter;
    // The second of two copies run at once saves other words.
    const bool second = qgetenv("CRASH_COPY") == "2";
    if (writer == QLatin1String("add")) {
        f.click("cmdAddNewEntry");
        typeText(f.control<QLineEdit>("txtL1"), second ? QStringLiteral("otro") : QStringLiteral("nuevo"));
        typeText(f.control<QLineEdit>("txtL21"), QStringLiteral("new"));
        p.answer(Answer::No);  // "Want to add another one?"
        doneAt(p, QStringLiteral("Want to add another one?"));
        arm();
        f.click("cmdUpdate");
    } else if (writer == QLatin1String("edit")) {
        f.click("cmdEditEntry");
        f.control<QLineEdit>("txtL21")->setText(QStringLiteral("cambiado"));
        p.answer(Answer::No);  // "Want to edit another?"
        doneAt(p, QStringLiteral("Want to edit another?"));
        arm();
        f.click("cmdCorrectRecord");
    } else if (writer == QLatin1String("delete")) {
        p.answer(Answer::Yes);
        arm();
        f.click("cmdDeleteEntry");
    } else if (writer == QLatin1String("exit")) {
        for (int i = 1; i <= 3; ++i)
            s.MissedWords[static_cast<std::size_t>(i)] = s.RecordTable[static_cast<std::size_t>(i + (second ? 4 : 1))];
        s.MissedCount = 3;
        for (Answer a : {Answer::Yes, Answer::Ok, Answer::No}) p.answer(a);
        doneAt(p, QStringLiteral("Really want to quit"));
        arm();
        f.click("cmdExit");
        if (s.MissedCount != 0) {
            std::fprintf(stderr, "the missed words were not saved: %s\n", qPrintable(p.texts().join(QLatin1Char('|'))));
            return false;
        }
    } else if (writer == QLatin1String("copy")) {
        const QString receiving = folder + QStringLiteral("/To.vdb");
        f.window().fileUtilities().copyEntry().runChooser = [&f, receiving] { f.select(receiving); };
        arm();
        f.click("cmdTransfer");
    } else if (writer == QLatin1String("combine")) {
        f.click("cmdConcantenate");
        CombineWindow* w = f.window().fileUtilities().combineWindow();
        if (!w)
            return false;
        PickerDriver picks(f.window().fileUtilities().picker());
        picks.actions = {PickerDriver::typed(folder + QStringLiteral("/A.vdb")),
                         PickerDriver::typed(folder + QStringLiteral("/B.vdb"))};
        p.type(QStringLiteral("Both.vdb"));
        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdGetAFile")), Qt::LeftButton);
        auto* target = w->findChild<QLineEdit*>(QStringLiteral("txtListTarget"));
        if (!target)
            return false;
        target->clear();
        QTest::keyClicks(target, folder + QStringLiteral("/Both.vdb"));
        p.answer(Answer::Ok);
        doneAt(p, QStringLiteral("Want to erase the two original files?"));
        arm();
        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
    } else {
        return false;
    }
    // Delete and a copy say nothing when done: done once the click has run.
    markDone();
    // A writer that failed says so with a warning.
    bool ok = true;
    for (const auto& m : p.messages)
        if (m.icon == Prompter::Icon::Exclamation) {
            std::fprintf(stderr, "%s\n", qPrintable(m.text));
            ok = false;
        }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_driver add|edit|delete|exit|copy|combine FOLDER\n");
        return 2;
    }
    Form f;
    return run(f, QString::fromLocal8Bit(argv[1]), QDir(QString::fromLocal8Bit(argv[2])).absolutePath()) ? 0 : 1;
}
