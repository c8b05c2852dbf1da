// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScriptedServices.h"
#include "core/VocabRecord.h"
#include "shell/MainWindow.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class FileChooser;
class HangmanWindow;
class Speaker;

namespace Fixtures {

enum class Fill { Nul, Blank };

// A record as the editor stores it (texts trimmed and NUL-filled by default).
VocabRecord record(const QString& l1, const QString& l21 = {}, const QString& l22 = {}, const QString& ex1 = {},
                   const QString& ex2 = {}, std::int16_t partOfSpeech = 0, Fill fill = Fill::Nul);
// A header record with its two title lines.
VocabRecord header(const QString& title, const QString& second = {});
QByteArray bytesOf(const std::vector<VocabRecord>& records);
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// A file of a header and `entries` entries "word<i>" / "palabra<i>" (i from 2).
std::vector<VocabRecord> numberedFile(int entries);

// The header record a new relearn file gets.
VocabRecord relearnHeader();
// The bytes of the first `count` missed words, as saving them appends them.
QByteArray missedBytes(const AppState& s, int count);

// Everything in a folder, hidden and system entries too.
QStringList folderEntries(const QString& path);
// RecordTable holds what the file holds, record for record (R1 and R2 as a load sets them).
void verifyTablesMatch(const AppState& s, const QByteArray& file);

// Twips to pixels as the offscreen platform shows them (96 DPI: 15 twips a pixel), worked out apart
// from the program's own conversion so that a wrong conversion there cannot pass.
int pixels(int twips);
QPoint pixels(QPoint twips);
QRect pixels(int x, int y, int width, int height);

// Whether this run is CI's, where a check that cannot run must fail rather than skip.
bool inCi();

// Root may write any file, so a check that a permission is refused means nothing when run as root. Called
// as root, this runs the current test function again in a child process as the unprivileged user named
// by PALABRIX_TEST_USER (palabrix-test by default; .ci/run creates it) and passes or fails with it;
// without that user it skips, or fails in CI. The caller returns at once after it.
void rerunUnprivileged();

// A main window with scripted services, started, in a temporary folder that is also the working
// directory, with the set size confirmed. `speaker`, when given, is its speaker; otherwise it has none.
class Form {
public:
    explicit Form(Speaker* speaker = nullptr);
    ~Form();

    MainWindow& window() { return *window_; }
    AppState& state() { return window_->state(); }
    ScriptedServices& sv() { return services_; }
    QString path(const QString& name) const { return dir_.filePath(name); }

    template <class T = QWidget>
    T* control(const char* name) const {
        return window_->control<T>(name);
    }

    // Writes `records` to `name` in the folder and loads it as the active file, as a chooser OK would.
    void load(const QString& name, const std::vector<VocabRecord>& records);
    // Makes `path` the active file, as the chooser's OK does (without its labels).
    void select(const QString& path, const QString& shownName = {});
    // select(), then Load File.
    bool loadPath(const QString& path, const QString& shownName = {});
    // Clicks a button of the main window by name.
    void click(const char* name);
    // Clicks `button` and, once the modal file chooser it opens is up, runs `act` on it; a chooser
    // still up afterwards is cancelled, so that a failing test cannot hang. Whether the chooser came up.
    bool clickWithChooser(const char* button, const std::function<void(FileChooser&)>& act);

    // Opens the Hangman window from the main menu and waits until it is the active window.
    HangmanWindow& openHangman();

private:
    QTemporaryDir dir_;
    QString previousDir_;
    ScriptedServices services_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace Fixtures
