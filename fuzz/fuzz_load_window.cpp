// SPDX-License-Identifier: GPL-3.0-or-later
// Select File and Load File through the main window's own code, the chooser included, with the bytes
// of FuzzInput.h as the file: a file that loads must show its name and count, blank the practice
// counters and give the menu of a loaded file; one that is refused
// (only a file past 10,000 records may be) must say so, naming the file, and leave the file loaded
// before, its tables, labels and menu as they were. A loaded file is then printed through Print File:
// refused past the listing's 500 records, listed whole up to them.
#include "Fixtures.h"
#include "FuzzInput.h"
#include "chooser/FileChooser.h"
#include "chooser/FileSelection.h"
#include "core/Listing.h"
#include "core/VdbFile.h"
#include "form/MenuStates.h"
#include "form/PanelWait.h"
#include "practice/Practice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

[[noreturn]] void broken(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "fuzz_load_window: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void expect(bool ok, const char* what, const QString& detail = {}) {
    if (!ok)
        broken(what, detail);
}

QStringList enabledMenu(Fixtures::Form& f) {
    QStringList out;
    for (const char* name : MenuStates::kButtons)
        if (f.control(name)->isEnabled())
            out << QString::fromLatin1(name);
    return out;
}

QString label(Fixtures::Form& f, const char* name) {
    return f.control<QLabel>(name)->text();
}

// What Load File may change, to compare before and after a refusal.
struct Shown {
    QString path;
    QString name;
    std::int32_t records = 0;
    std::vector<VocabRecord> table;
    QStringList menu;
    QStringList labels;

    static Shown of(Fixtures::Form& f) {
        const AppState& s = f.state();
        Shown v{s.ActiveFilePath, s.ActiveFileName, s.RecordCount, {}, enabledMenu(f), {}};
        v.table.assign(s.RecordTable.begin() + 1, s.RecordTable.begin() + 1 + s.RecordCount);
        for (const char* name : {"lblActiveFile", "lblRecordsInFile", "lblEntriesLeftInDatabase", "lblRecordsInPuz"})
            v.labels << label(f, name);
        return v;
    }
    bool operator==(const Shown&) const = default;
};

struct Session {
    Fixtures::Form form;
    QString good = form.path(QStringLiteral("good.vdb"));
    QString fuzzed = form.path(QStringLiteral("fuzz.vdb"));
    QStringList loadedMenu;
};

Session* session = nullptr;

void loadGood(Session& s) {
    if (s.form.state().ActiveFilePath == s.good)
        return;
    expect(s.form.loadPath(s.good), "the good file did not load");
}

// "Select File" with the file's full path typed into the chooser and OK pressed, which loads it.
void chooseFile(Fixtures::Form& f, const QString& path) {
    bool chosen = false;
    QTimer::singleShot(0, &f.window(), [&] {
        auto* chooser = qobject_cast<FileChooser*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        chosen = true;
        chooser->findChild<QLineEdit*>(QStringLiteral("txtFileName"))->setText(path);
        chooser->findChild<QAbstractButton*>(QStringLiteral("cmdOkay"))->click();
        if (chooser->isVisible())
            chooser->cancel();
    });
    f.click("cmdSelectFile");
    expect(chosen, "the chooser was not shown");
}

// Print File with the options panel's OK; returns whether the panel was shown.
bool printFile(Fixtures::Form& f) {
    bool panelShown = false;
    QTimer::singleShot(0, &f.window(), [&] {
        if (f.state().WaitEnded)
            return;
        panelShown = f.control("fraPrintOptions")->isVisible();
        f.click("cmdPrintOptionsOK");
        if (!f.state().WaitEnded)
            f.window().practice().panelWait().end(PanelWait::Outcome::Cancelled);
    });
    f.click("cmdPrint");
    QCoreApplication::processEvents();
    return panelShown;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.multimedia*=false");
    // Qt's own chatter (the offscreen platform's notes) would drown libFuzzer's report.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::abort();
        }
    });
    new QApplication(*argc, *argv);
    const QString started = QDir::currentPath();
    session = new Session;
    // The fixture works in a folder of its own; libFuzzer's corpus paths are relative to where it started.
    QDir::setCurrent(started);
    Fixtures::writeFile(session->good, Fixtures::bytesOf(Fixtures::numberedFile(3)));
    loadGood(*session);
    session->loadedMenu = enabledMenu(session->form);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Session& s = *session;
    Fixtures::Form& f = s.form;
    loadGood(s);
    const QByteArray bytes = FuzzInput::fileBytes(data, size);
    Fixtures::writeFile(s.fuzzed, bytes);
    // As a set in progress leaves them; a file that loads shows "***" there, one refused gives them back.
    f.control<QLabel>("lblEntriesLeftInDatabase")->setText(QStringLiteral("4"));
    f.control<QLabel>("lblRecordsInPuz")->setText(QStringLiteral("3"));
    const Shown before = Shown::of(f);
    f.sv().prompter.clear();

    chooseFile(f, s.fuzzed);
    // A refused file leaves the one before active.
    const bool loaded = f.state().ActiveFilePath != before.path;
    const bool tooBig = VdbFile::roundedRecords(bytes.size()) > AppState::MaxRecords;
    const QStringList messages = f.sv().prompter.texts();
    if (!loaded) {
        expect(tooBig, "a file within the limit was refused", messages.join(QLatin1Char('|')));
        expect(messages.size() == 1 && messages[0].contains(QDir::toNativeSeparators(s.fuzzed)),
               "the refusal does not name the file once", messages.join(QLatin1Char('|')));
        expect(Shown::of(f) == before, "a refused load changed the file, tables, labels or menu before it");
        return 0;
    }
    const AppState& st = f.state();
    expect(!tooBig, "a file past the limit was loaded");
    expect(messages.isEmpty(), "a load that worked showed a message", messages.join(QLatin1Char('|')));
    expect(st.RecordCount == VdbFile::recordCount(bytes.size()), "the record count is not the file's");
    expect(label(f, "lblActiveFile") == s.fuzzed, "the label does not name the file", label(f, "lblActiveFile"));
    expect(label(f, "lblEntriesLeftInDatabase") == QLatin1String("***") &&
               label(f, "lblRecordsInPuz") == QLatin1String("***"),
           "the practice counters were not reset");
    expect(label(f, "lblRecordsInFile") == QString::number(st.RecordCount - 1), "the entry count shown is wrong",
           label(f, "lblRecordsInFile"));
    expect(enabledMenu(f) == s.loadedMenu, "the menu is not that of a loaded file",
           enabledMenu(f).join(QLatin1Char(' ')));

    const qsizetype documents = f.sv().print.documents.size();
    const bool panel = printFile(f);
    if (st.RecordCount > Listing::MaxRecords) {
        expect(!panel && f.sv().print.documents.size() == documents, "a file past 500 records was printed");
        expect(f.sv().prompter.texts() == QStringList{QStringLiteral("File too large. Max: 500")},
               "the listing's refusal was not shown", f.sv().prompter.texts().join(QLatin1Char('|')));
    } else {
        expect(panel && f.sv().print.documents.size() == documents + 1 && f.sv().print.last()->ended,
               "a file of at most 500 records was not printed");
        expect(f.sv().prompter.texts().isEmpty(), "printing showed a message",
               f.sv().prompter.texts().join(QLatin1Char('|')));
    }
    expect(enabledMenu(f) == s.loadedMenu, "printing left another menu", enabledMenu(f).join(QLatin1Char(' ')));
    return 0;
}
