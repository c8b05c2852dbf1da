// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreFixtures.h"

#include "core/FieldText.h"
#include "core/VdbFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <pwd.h>

namespace Fixtures {

VocabRecord record(const QString& l1, const QString& l21, const QString& l22, const QString& ex1, const QString& ex2,
                   std::int16_t partOfSpeech, Fill fill) {
    // The fill pads each text to its fixed width, 20 bytes for the words and 30 for the examples,
    // after encoding to the code page.
    const char f = fill == Fill::Nul ? '\0' : ' ';
    VocabRecord r;
    r.L1 = FieldText::filled<20>(CodePage::encode(l1), f);
    r.L21 = FieldText::filled<20>(CodePage::encode(l21), f);
    r.L22 = FieldText::filled<20>(CodePage::encode(l22), f);
    r.L1Example = FieldText::filled<30>(CodePage::encode(ex1), f);
    r.L2Example = FieldText::filled<30>(CodePage::encode(ex2), f);
    r.PartOfSpeech = partOfSpeech;
    r.R2 = 1;
    return r;
}

VocabRecord header(const QString& title, const QString& second) {
    // A header has the layout of any other record: the title goes in L1, the second line in L21,
    // and the other texts stay empty.
    return record(title, second);
}

bool inCi() {
    // Only the exact value "true" counts; "1" or "TRUE" does not.
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

void rerunUnprivileged() {
    const QByteArray user =
        qEnvironmentVariableIsSet("PALABRIX_TEST_USER") ? qgetenv("PALABRIX_TEST_USER") : QByteArray("palabrix-test");
    const passwd* account = ::getpwnam(user.constData());
    if (!account) {
        const QByteArray why = "Run as root, and there is no user " + user +
                               " to run this check as (.ci/run creates one; PALABRIX_TEST_USER names another)";
        if (inCi())
            QFAIL(why.constData());
        QSKIP(why.constData());
    }
    // With such an account the child would be root again, and the check would start one child
    // after another.
    if (account->pw_uid == 0)
        QFAIL(QByteArray("The user " + user + " is root too").constData());
    const char* function = QTest::currentTestFunction();
    // setpriv takes on the account's ids and drops root's supplementary groups, which could still
    // grant access. After "--" comes this same test program, with the function to run.
    QStringList args{QStringLiteral("--reuid=%1").arg(account->pw_uid),
                     QStringLiteral("--regid=%1").arg(account->pw_gid),
                     QStringLiteral("--clear-groups"),
                     QStringLiteral("--"),
                     QCoreApplication::applicationFilePath(),
                     QString::fromLatin1(function)};
    // In a data-driven test only the current row is repeated: function "refused" with row "folder"
    // becomes "refused:folder".
    if (const char* row = QTest::currentDataTag())
        args.last() += QLatin1Char(':') + QString::fromUtf8(row);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Root's home and current folder may be closed to the user, so both are replaced by the
    // temporary folder.
    env.insert(QStringLiteral("HOME"), QDir::tempPath());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));  // root's, which the user may not use
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(QDir::tempPath());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"), args);
    // Waits two minutes at most. It also returns false when setpriv could not be started, and
    // errorString() tells which it was.
    if (!child.waitForFinished(120000))
        QFAIL(qPrintable(QStringLiteral("setpriv did not finish: %1").arg(child.errorString())));
    const QString out = QString::fromLocal8Bit(child.readAll());
    // The text stops at the bracket because QTest puts the row name inside it, so it matches with
    // or without a row.
    const QString passed =
        QStringLiteral("PASS   : %1::%2(")
            .arg(QString::fromLatin1(QTest::testObject()->metaObject()->className()), QString::fromLatin1(function));
    // The exit code alone is not enough, since a QTest run whose check was skipped also ends with
    // 0; the PASS line must be there and no SKIP line.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && out.contains(passed) &&
                 !out.contains(QLatin1String("SKIP   :")),
             qPrintable(QStringLiteral("as %1:\n%2").arg(QString::fromLocal8Bit(user), out)));
}

VocabRecord relearnHeader() {
    VocabRecord h;
    // Filled with blanks, unlike the NUL-filled texts of header(); the other fields stay as
    // VocabRecord starts them.
    h.L1 = FieldText::blankFilled<20>(QStringLiteral("Missed Words"));
    return h;
}

QByteArray missedBytes(const AppState& s, int count) {
    // MissedWords is used from index 1, so a count of 3 takes elements 1 to 3; `count` must stay
    // below the table's size.
    return bytesOf({s.MissedWords.begin() + 1, s.MissedWords.begin() + 1 + count});
}

QStringList folderEntries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The QTest macros return only from this function, so a caller goes on after a failure unless it
// checks for one.
void verifyTablesMatch(const AppState& s, const QByteArray& file) {
    QCOMPARE(s.RecordCount, static_cast<std::int32_t>(VdbFile::recordCount(file.size())));
    for (std::int32_t n = 1; n <= s.RecordCount; ++n) {
        VocabRecord r = VdbFile::recordAt(file, n);
        // R1 and R2 are set to the record's number and 1 before comparing, so whatever the file
        // holds in them does not matter.
        r.R1 = static_cast<std::int16_t>(n);
        r.R2 = 1;
        QVERIFY2(s.RecordTable[static_cast<std::size_t>(n)] == r, qPrintable(QString::number(n)));
    }
}

QByteArray bytesOf(const std::vector<VocabRecord>& records) {
    return VdbFile::imageOf(records);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // qFatal ends the whole test program, as tests built on a missing fixture would mislead.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture %s", qPrintable(path));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

std::vector<VocabRecord> numberedFile(int entries) {
    std::vector<VocabRecord> out{header(QStringLiteral("Numbered"), QStringLiteral("Type the Spanish"))};
    // The header is record 1, so the number in each word is also its record number: three entries
    // give word2 to word4 in records 2 to 4.
    for (int i = 2; i <= entries + 1; ++i)
        out.push_back(record(QStringLiteral("word%1").arg(i), QStringLiteral("palabra%1").arg(i),
                             QStringLiteral("voz%1").arg(i), QStringLiteral("example %1").arg(i),
                             QStringLiteral("ejemplo %1").arg(i), 3));
    return out;
}

ScopedHome::ScopedHome(const QString& home, const QString& data)
    : home_(qgetenv("HOME")), data_(qgetenv("XDG_DATA_HOME")) {
    // The old values are already saved, since the member initializers run before this body.
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
}

ScopedHome::~ScopedHome() {
    qputenv("HOME", home_);
    // An empty saved value also stands for a variable that was not set, so it is removed rather
    // than left behind empty.
    if (data_.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", data_);
}

}  // namespace Fixtures
