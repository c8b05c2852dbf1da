// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppState.h"
#include "core/VocabRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// What the tests of the lower layer share: records and files made to order, and the checks of the
// tables they load into. Nothing here needs a window.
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

// Whether this run is CI's, where a check that cannot run must fail rather than skip.
bool inCi();

// Root may write any file, so a check that a permission is refused means nothing when run as root. Called
// as root, this runs the current test function again in a child process as the unprivileged user named
// by PALABRIX_TEST_USER (palabrix-test by default; .ci/run creates it) and passes or fails with it;
// without that user it skips, or fails in CI. The caller returns at once after it.
void rerunUnprivileged();

// A home folder and a data folder (where the desktop's Trash lives) of the test's own, HOME and
// XDG_DATA_HOME set to them for as long as this lives.
class ScopedHome {
public:
    ScopedHome(const QString& home, const QString& data);
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    QByteArray home_;
    QByteArray data_;
};

}  // namespace Fixtures
