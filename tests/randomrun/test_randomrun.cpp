// SPDX-License-Identifier: GPL-3.0-or-later
// A long random run over the real main window: thousands of user actions drawn from a seeded generator
// among those a user could take at that moment (only visible, enabled controls; only the chooser while it
// is up), over real VDB files in a temporary folder. After every action: the record table matches the
// active file on disk, every file holds whole records, no temporary file is left, a file changed only
// as the action was to write it, every message box was one the action was expected to show, and no
// two screens are up at once. Practice answers are judged against the entry asked. Now and then
// another program touches, truncates, removes, appends to or changes a byte of the active file: until
// the program reads it again its tables hold what it read before, and every writer of the active
// file says so and writes nothing (a file gone may get the held entries back, when the user says Yes).
// Now and then it appends a record in the very instant between a Finish Add's or a deletion's last
// check and its write: the write is undone, the user told, and the other program's record kept. An
// entry being edited is found again by what it holds after such a reload, or none is written.
//
// One run seeds from the clock. In CI (CI=true) a fixed list of seeds runs before it, so that what CI
// catches does not depend on the day; the clock's seed still adds a new path each time.
// The seed is printed at the start and with every failure. To replay a failure:
//   PALABRIX_SEED=<seed> ctest --test-dir <build folder> -R test_randomrun --output-on-failure
// or run the program itself: PALABRIX_SEED=<seed> QT_QPA_PLATFORM=offscreen ./test_randomrun
// PALABRIX_ACTIONS=<n> sets the number of actions (5000 by default) for a longer run; PALABRIX_TRACE=1
// prints each action as it is taken.

#include "Fixtures.h"
#include "Typing.h"
#include "browser/Browser.h"
#include "chooser/FileChooser.h"
#include "core/CodePage.h"
#include "core/FaultInjection.h"
#include "core/FileCombine.h"
#include "core/FileDigest.h"
#include "core/FileResult.h"
#include "fileutil/CombineWindow.h"
#include "fileutil/FilePicker.h"
#include "fileutil/FileUtilities.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"
#include "practice/Practice.h"
#include "shell/ExitHandler.h"
#include "shell/Shell.h"
#include "ui/FileLists.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <vector>

using Fixtures::Form;
using Answer = Prompter::Answer;

namespace {

constexpr qsizetype kRecord = static_cast<qsizetype>(VocabRecord::Size);

// Qt's warnings during the run: each one fails it (a warning from Qt means a misuse of a widget).
QStringList& qtWarnings() {
    static QStringList list;
    return list;
}
QtMessageHandler previousHandler = nullptr;
void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The offscreen platform cannot raise a window; that says nothing about the program.
    if (text == QLatin1String("This plugin does not support raise()"))
        return;
    if (type == QtWarningMsg || type == QtCriticalMsg)
        qtWarnings().append(text);
    if (previousHandler)
        previousHandler(type, context, text);
}

class Dice {
public:
    explicit Dice(quint64 seed) : engine_(seed) {}
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    double unit() {
        return std::min(std::uniform_real_distribution<double>(0.0, 1.0)(engine_), std::nextafter(1.0, 0.0));
    }
    bool chance(double p) { return unit() < p; }
    template <class List>
    const auto& pick(const List& list) {
        return list[static_cast<std::size_t>(between(0, static_cast<int>(std::size(list)) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

const char* const kSyllables[] = {"ca", "sa", "pe", "ro", "mi", "lu", "na", "te", "so",
                                  "la", "ño", "lé", "bi", "tu", "ga", "rí", "do", "ve"};
const char* const kEnglish[] = {"ho", "use", "do", "g", "ca", "t", "sun", "wa", "ter", "re", "d", "an"};
constexpr std::int16_t kPartsOfSpeech[] = {0, 1, 11, 12, 2, 3, 31, 32, 4, 41, 42, 5, 51, 52, 6};

QString word(Dice& dice, const char* const* parts, int partCount, int count) {
    QString out;
    for (int i = 0; i < count; ++i) out += QString::fromUtf8(parts[dice.between(0, partCount - 1)]);
    return out.left(20);
}

std::vector<VocabRecord> vocabulary(Dice& dice, const QString& title, int entries) {
    std::vector<VocabRecord> out{Fixtures::header(title, QStringLiteral("Type the Spanish"))};
    for (int i = 0; i < entries; ++i) {
        const QString l1 = word(dice, kEnglish, int(std::size(kEnglish)), dice.between(1, 3));
        const QString l21 = word(dice, kSyllables, int(std::size(kSyllables)), dice.between(1, 4));
        const QString l22 = dice.chance(0.5) ? word(dice, kSyllables, int(std::size(kSyllables)), 2) : QString();
        const auto fill = dice.chance(0.2) ? Fixtures::Fill::Blank : Fixtures::Fill::Nul;
        out.push_back(Fixtures::record(l1, l21, l22, QStringLiteral("the ") + l1, QStringLiteral("el ") + l21,
                                       dice.pick(kPartsOfSpeech), fill));
    }
    return out;
}

QString field(const VocabRecord::Word& w) {
    return CodePage::decodeField(w);
}

// How many records the load takes from a file of this length: the nearest whole number, an exact half
// to the even neighbour, and at least one.
qsizetype recordsIn(qsizetype length) {
    const qsizetype q = length / kRecord;
    const qsizetype r = length % kRecord;
    const qsizetype rounded = (2 * r > kRecord || (2 * r == kRecord && q % 2 == 1)) ? q + 1 : q;
    return std::max<qsizetype>(1, rounded);
}

QString trimmed(QString text) {
    while (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

// A field as the browser shows it: up to its first NUL, without the blanks around it.
QString shownField(const QByteArray& record, qsizetype offset, qsizetype width) {
    QByteArray bytes = record.mid(offset, width);
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        bytes.truncate(nul);
    return trimmed(CodePage::decode(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray filledField(const QString& text, qsizetype width, char fill) {
    QByteArray out = CodePage::encode(text).left(width);
    out.resize(width, fill);
    return out;
}

// The file's bytes as whole records, the last one filled up with zeros.
std::vector<QByteArray> recordsOf(const QByteArray& bytes) {
    std::vector<QByteArray> out;
    for (qsizetype offset = 0; offset < bytes.size(); offset += kRecord) {
        QByteArray r = bytes.mid(offset, kRecord);
        r.resize(kRecord, '\0');
        out.push_back(r);
    }
    return out;
}

// The records as the load takes them: recordsIn() of them, missing ones as zeros.
std::vector<QByteArray> loadedRecords(const QByteArray& bytes) {
    std::vector<QByteArray> out = recordsOf(bytes);
    out.resize(static_cast<std::size_t>(recordsIn(bytes.size())), QByteArray(kRecord, '\0'));
    return out;
}

QByteArray withoutCounters(QByteArray record) {
    return record.replace(60, 4, QByteArray(4, '\0'));
}

// Whether the first bytes of the key word or a meaning, fill included, are `text`.
bool findMatches(const QByteArray& record, const QByteArray& text) {
    if (text.size() > 20)
        return false;
    for (qsizetype offset : {0, 20, 40})
        if (record.mid(offset, text.size()) == text)
            return true;
    return false;
}

class RandomRun : public QObject {
public:
    RandomRun(Form& form, quint64 seed, int actions) : f_(form), seed_(seed), actions_(actions), dice_(seed) {
        folder_ = QFileInfo(form.path(QStringLiteral("x"))).absolutePath();
        for (const char* name : {"main.vdb", "small.vdb", "one.vdb", "empty.vdb", "ragged.vdb", "fresh.vdb",
                                 "Relearn.vdb", "CombFile.vdb", "joined.vdb"})
            known_.insert(QString::fromLatin1(name));
        Fixtures::writeFile(f_.path(QStringLiteral("main.vdb")),
                            Fixtures::bytesOf(vocabulary(dice_, QStringLiteral("Palabras"), 30)));
        Fixtures::writeFile(f_.path(QStringLiteral("small.vdb")),
                            Fixtures::bytesOf(vocabulary(dice_, QStringLiteral("Pocas"), 3)));
        Fixtures::writeFile(f_.path(QStringLiteral("one.vdb")),
                            Fixtures::bytesOf(vocabulary(dice_, QStringLiteral("Nada"), 0)));
        Fixtures::writeFile(f_.path(QStringLiteral("empty.vdb")), {});
        // Three records and most of a fourth, which the load takes as a fourth record ending in zeros.
        // Until the program writes past its end this file is the one allowed a part record.
        ragged_ = Fixtures::bytesOf(vocabulary(dice_, QStringLiteral("Roto"), 3)).left(3 * kRecord + 74);
        Fixtures::writeFile(f_.path(QStringLiteral("ragged.vdb")), ragged_);
        partRecord_.insert(QStringLiteral("ragged.vdb"), ragged_.size());
        f_.sv().prompter.onMessage = [this](const ScriptedPrompter::Message& m) { messageShown(m); };
        buildActions();
    }

    // Runs every action; false after the first failure (see failure()).
    bool exec() {
        if (!f_.loadPath(f_.path(QStringLiteral("main.vdb"))))
            fail(QStringLiteral("the first file did not load"));
        folderBefore_ = folderNow();
        afterAction(true);
        QTimer::singleShot(0, this, &RandomRun::step);
        loop_.exec();
        if (!failed_)
            afterAction(true);
        return !failed_;
    }

    QString failure() const { return failure_; }
    // How often each action was taken, to see what a run covered.
    QString tally() const {
        QStringList out;
        for (auto it = tally_.begin(); it != tally_.end(); ++it)
            out << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        return out.join(QStringLiteral(", "));
    }

private:
    struct Action {
        QString name;
        int weight;
        std::function<bool()> available;
        std::function<void()> run;
        bool inChooser = false;  // the main window's tables are compared only once the chooser has closed
    };
    struct Expected {
        QString text;
        Answer answer;
        bool optional;
    };

    MainWindow& w() { return f_.window(); }
    AppState& s() { return f_.state(); }
    HangmanWindow& hw() { return w().hangman().window(); }
    ScriptedPrompter& prompter() { return f_.sv().prompter; }
    static FileChooser* chooser() { return qobject_cast<FileChooser*>(QApplication::activeModalWidget()); }
    static FilePicker* picker() { return qobject_cast<FilePicker*>(QApplication::activeModalWidget()); }
    CombineWindow* combine() { return w().fileUtilities().combineWindow(); }
    // A control the user can reach now: shown, enabled and in no window a modal one blocks.
    static bool usable(const QWidget* c) {
        return c && c->isVisible() && c->isEnabled() && !QApplication::activeModalWidget();
    }
    Answer yesOrNo() { return dice_.chance(0.5) ? Answer::Yes : Answer::No; }

    void expect(const QString& text, Answer answer = Answer::Ok, bool optional = false) {
        expected_.push_back({text, answer, optional});
    }

    void messageShown(const ScriptedPrompter::Message& m) {
        while (!expected_.empty() && expected_.front().text != m.text && expected_.front().optional)
            expected_.pop_front();
        if (!expected_.empty() && expected_.front().text == m.text) {
            prompter().answer(expected_.front().answer);
            expected_.pop_front();
        } else {
            fail(QStringLiteral("a message came that was not expected: \"%1\" (%2)").arg(m.text, m.title));
        }
        prompter().onMessage = [this](const ScriptedPrompter::Message& next) { messageShown(next); };
    }

    void fail(const QString& why) {
        if (failed_)
            return;
        failed_ = true;
        finishing_ = true;
        failure_ = QStringLiteral("seed %1, action %2 (%3): %4").arg(seed_).arg(actionNo_).arg(actionName_, why);
        qWarning("%s", qPrintable(failure_));
    }

    // One action, then the checks. The next step is scheduled first, so that an action that waits in a
    // nested event loop (a practice set, the chooser) is answered by the steps that follow it.
    void step() {
        if (finishing_) {
            finish();
            return;
        }
        QTimer::singleShot(0, this, &RandomRun::step);
        if (!verdictDue_.isEmpty()) {
            const QString shown = w().control<QLabel>("lblmymsgbox")->text();
            if (!w().control("fraMyMsgBox")->isVisible() || shown != verdictDue_)
                return fail(QStringLiteral("%1 was judged \"%2\", not \"%3\"").arg(verdictFor_, shown, verdictDue_));
            verdictDue_.clear();
        }
        if (++actionNo_ > actions_) {
            finishing_ = true;
            return;
        }
        while (f_.sv().random.draws.size() < 64) f_.sv().random.draws.push_back(dice_.unit());

        std::vector<const Action*> open;
        int total = 0;
        for (const Action& a : actions)
            if (a.weight > 0 && a.available()) {
                open.push_back(&a);
                total += a.weight;
            }
        if (open.empty()) {
            fail(QStringLiteral("no action is open to the user"));
            return;
        }
        int roll = dice_.between(0, total - 1);
        const Action* chosen = open.front();
        for (const Action* a : open) {
            if (roll < a->weight) {
                chosen = a;
                break;
            }
            roll -= a->weight;
        }
        actionName_ = chosen->name;
        ++tally_[chosen->name];
        if (chosen->name != QLatin1String("find key") && chosen->name != QLatin1String("&Find"))
            findStartKnown_ = false;
        if (trace_)
            qInfo("%d %s (record %d of %d)", actionNo_, qPrintable(chosen->name), s().CurrentRecord, s().RecordCount);
        if (!chosen->inChooser)
            expected_.clear();
        chosen->run();
        afterAction(!chosen->inChooser);
    }

    // Ends what is still waiting, one step at a time, then the run.
    void finish() {
        if (++finishSteps_ > 50) {
            fail(QStringLiteral("the program could not be brought back to its main menu"));
            loop_.quit();
            return;
        }
        expected_.clear();
        if (FileChooser* c = chooser()) {
            QTimer::singleShot(0, this, &RandomRun::step);
            c->cancel();
            return;
        }
        if (FilePicker* p = picker()) {
            QTimer::singleShot(0, this, &RandomRun::step);
            expect(QStringLiteral("No file was selected"), Answer::Ok, true);
            QTest::mouseClick(p->findChild<QAbstractButton*>(QStringLiteral("cmdCancelFile")), Qt::LeftButton);
            return;
        }
        if (w().practice().panelWait().waiting()) {
            QTimer::singleShot(0, this, &RandomRun::step);
            QTest::mouseClick(w().control<QAbstractButton>("cmdGoToMainMenu"), Qt::LeftButton);
            return;
        }
        loop_.quit();
    }

    // A modal window's step (no tables) checks only that nothing unexpected came: what comes once it
    // has closed is checked by the action that opened it.
    void afterAction(bool withTables) {
        if (failed_)
            return;
        if (withTables) {
            for (const Expected& e : expected_)
                if (!e.optional)
                    return fail(QStringLiteral("the message \"%1\" did not come").arg(e.text));
            expected_.clear();
        }
        if (prompter().unexpected != 0)
            return fail(QStringLiteral("%1 message boxes came unexpected").arg(prompter().unexpected));
        if (race_) {
            const bool struck = race_->failed() == 1;
            race_.reset();
            if (!struck)
                return fail(QStringLiteral("the write never came to the instant another program was to act in"));
        }
        if (withTables && refindAfter_) {
            // The entry found again where it now is, or none left to write to when no record holds it.
            const QByteArray entry = *std::exchange(refindAfter_, std::nullopt);
            const int k = s().CurrentRecord;
            if (k >= 1 && k <= s().RecordCount) {
                if (!sameEntry(tableRecord(k), entry))
                    return fail(
                        QStringLiteral("after the reload the edit is at record %1, which holds another entry").arg(k));
            } else {
                for (int n = 1; n <= s().RecordCount; ++n)
                    if (sameEntry(tableRecord(n), entry))
                        return fail(
                            QStringLiteral("after the reload the edited entry, at record %1, was not found").arg(n));
                editGone_ = true;
            }
        }
        if (withTables && !prompter().inputs.empty())
            return fail(QStringLiteral("the input box did not come"));
        if (!qtWarnings().isEmpty())
            return fail(QStringLiteral("Qt warned: ") + qtWarnings().join(QStringLiteral(" | ")));
        if (!withTables)
            return;
        checkScreens();
        checkWrites();  // first: a combined file may keep a part record of its sources
        checkFolder();
        checkTables();
    }

    // One screen at a time: a set that runs or the Hangman window leave no browser or editor up.
    void checkScreens() {
        // A wait just ended ("Main Menu", an Ok) leaves the set to finish once this step returns.
        const bool set = w().practice().setRunning() && !s().WaitEnded;
        const bool hangman = hw().isVisible();
        if (!set && !hangman)
            return;
        for (const char* name : {"Frame1", "fraEditFrame", "cmdUpdate", "cmdCorrectRecord", "frFind"})
            if (w().control(name)->isVisible())
                return fail(QStringLiteral("%1 is up beside %2")
                                .arg(QString::fromLatin1(name),
                                     set ? QStringLiteral("a practice set") : QStringLiteral("Hangman")));
        if (set && w().control("fraMenu")->isVisible())
            fail(QStringLiteral("the main menu is up during a practice set"));
    }

    QMap<QString, QByteArray> folderNow() const {
        QMap<QString, QByteArray> out;
        for (const QFileInfo& fi : QDir(folder_).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            out.insert(fi.fileName(), Fixtures::readFile(fi.filePath()));
        return out;
    }

    // Every file is as it was, but for what the action was expected to write; a file that appears is
    // empty (a load creates a missing file).
    void checkWrites() {
        if (failed_)
            return;
        const QMap<QString, QByteArray> now = folderNow();
        for (auto it = folderBefore_.begin(); it != folderBefore_.end(); ++it)
            if (!now.contains(it.key()) && !erasable_.contains(it.key()))
                return fail(QStringLiteral("%1 is gone").arg(it.key()));
        for (const QString& name : erasable_)
            if (now.contains(name) && !exactWrites_.contains(name))
                return fail(QStringLiteral("%1 was to be erased and is still there").arg(name));
        for (auto it = now.begin(); it != now.end(); ++it) {
            const QString& name = it.key();
            const QByteArray& after = it.value();
            const bool existed = folderBefore_.contains(name);
            const QByteArray before = folderBefore_.value(name);
            if (activeChange_ && name == changedFile_) {
                std::vector<QByteArray> expected = activeChange_(loadedRecords(before));
                std::vector<QByteArray> actual = recordsOf(after);
                if (countersMasked_) {
                    std::transform(expected.begin(), expected.end(), expected.begin(), withoutCounters);
                    std::transform(actual.begin(), actual.end(), actual.begin(), withoutCounters);
                }
                if (actual.size() != expected.size())
                    return fail(QStringLiteral("%1 holds %2 records, not %3")
                                    .arg(name)
                                    .arg(actual.size())
                                    .arg(expected.size()));
                const auto differs = std::mismatch(actual.begin(), actual.end(), expected.begin());
                if (differs.first != actual.end())
                    return fail(QStringLiteral("record %1 of %2 is not as written")
                                    .arg(differs.first - actual.begin() + 1)
                                    .arg(name));
            } else if (exactWrites_.contains(name)) {
                if (after != exactWrites_.value(name))
                    return fail(QStringLiteral("%1 does not hold the bytes written to it").arg(name));
                exactWrites_.remove(name);
                if (after.size() % kRecord != 0)
                    partRecord_.insert(name, after.size());
                else
                    partRecord_.remove(name);
            } else if (pendingAppend_ && (!existed || after != before)) {
                // The copy appends the entry as one more record after those the load takes.
                std::vector<QByteArray> expected = loadedRecords(before);
                expected.push_back(*pendingAppend_);
                if (recordsOf(after) != expected || after.size() % kRecord != 0)
                    return fail(QStringLiteral("%1 is not as before with the copied entry after it").arg(name));
                pendingAppend_.reset();
            } else if (name == QLatin1String("Relearn.vdb") && relearnMayGrow_) {
                if (!after.startsWith(before) || after.size() == before.size())
                    return fail(QStringLiteral("the missed words were not added to %1").arg(name));
            } else if (existed ? after != before : !after.isEmpty()) {
                return fail(QStringLiteral("%1 changed, and this action writes nothing to it").arg(name));
            }
        }
        if (!exactWrites_.isEmpty())
            return fail(QStringLiteral("%1 was not written").arg(exactWrites_.firstKey()));
        for (const QString& name : erasable_)
            if (!now.contains(name))
                partRecord_.remove(name);
        folderBefore_ = now;
        if (appendSettled_)
            pendingAppend_.reset();
        appendSettled_ = false;
        exactWrites_.clear();
        erasable_.clear();
        activeChange_ = nullptr;
        relearnMayGrow_ = false;
    }

    // The entry in the boxes as Finish Add (examples blank-filled) or Confirm Edit (NUL-filled) writes it.
    QByteArray recordFromBoxes(int number, char exampleFill) {
        auto text = [this](const char* name) { return w().control<QLineEdit>(name)->text(); };
        QByteArray r;
        for (const char* name : {"txtL1", "txtL21", "txtL22"}) r += filledField(trimmed(text(name)), 20, '\0');
        const auto put16 = [&r](int v) {
            r += static_cast<char>(v & 0xFF);
            r += static_cast<char>((v >> 8) & 0xFF);
        };
        put16(number);
        put16(1);
        r += filledField(text("txtL1Example"), 30, exampleFill);
        r += filledField(text("txtL2Example"), 30, exampleFill);
        put16(text("txtPartOfSpeech").toInt());
        return r;
    }

    // The action writes `file` (by default the active file): its records before become change(records).
    void expectWrite(std::function<std::vector<QByteArray>(std::vector<QByteArray>)> change, bool masked = false,
                     const QString& file = {}) {
        changedFile_ = file.isEmpty() ? QFileInfo(s().ActiveFilePath).fileName() : file;
        activeChange_ = std::move(change);
        countersMasked_ = masked;
    }

    void checkFolder() {
        const QDir dir(folder_);
        const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& fi : entries) {
            if (!known_.contains(fi.fileName()))
                return fail(QStringLiteral("%1 was left in the folder").arg(fi.fileName()));
            // A write of whole records inside a part record's file leaves its length as it was.
            const bool asMade = partRecord_.value(fi.fileName(), -1) == fi.size();
            if (!fi.isFile() || (fi.size() % kRecord != 0 && !asMade))
                return fail(QStringLiteral("%1 is %2 bytes long, not a whole number of records")
                                .arg(fi.fileName())
                                .arg(fi.size()));
        }
    }

    // What differs between the tables and `disk`, the records of the active file; empty when nothing.
    QString tablesDiffer(const std::vector<QByteArray>& disk) {
        const QString name = QFileInfo(s().ActiveFilePath).fileName();
        const qsizetype count = qsizetype(disk.size());
        if (s().RecordCount != count)
            return QStringLiteral("RecordCount is %1, the file %2 holds %3 records")
                .arg(s().RecordCount)
                .arg(name)
                .arg(count);
        for (qsizetype n = 1; n <= count; ++n) {
            const VocabRecord& slot = s().RecordTable[static_cast<std::size_t>(n)];
            if (slot.R1 != n || slot.R2 != 1)
                return QStringLiteral("RecordTable(%1) holds R1 %2 and R2 %3").arg(n).arg(slot.R1).arg(slot.R2);
            const auto raw = slot.bytes();
            QByteArray table(raw.data(), kRecord);
            const QByteArray& record = disk[static_cast<std::size_t>(n - 1)];
            table.replace(60, 4, record.mid(60, 4));  // R1 and R2, as the load sets them
            if (table != record)
                return QStringLiteral("RecordTable(%1) differs from record %1 of %2").arg(n).arg(name);
        }
        const QString shown = w().control<QLabel>("lblRecordsInFile")->text();
        if (shown != QString::number(count - 1))
            return QStringLiteral("the window shows %1 entries, the file holds %2").arg(shown).arg(count - 1);
        return {};
    }

    void checkTables() {
        if (failed_ || s().ActiveFilePath.isEmpty())
            return;
        const QString path = s().ActiveFilePath;
        if (outsideChange_) {
            // Another program changed the file: until a reload the tables hold what was read before.
            // (Whether the program has read it again, its digest tells: the tables alone would not show
            // a change to a record's numbers, which a load sets anyway.)
            const QByteArray now = Fixtures::readFile(path);
            if (QFileInfo(path).isFile() && s().ActiveFileDigest == FileDigest::of(now.constData(), now.size())) {
                outsideChange_ = false;
            } else {
                if (const QString why = tablesDiffer(loadedRecords(knownImage_)); !why.isEmpty())
                    fail(why + QStringLiteral(" (since another program changed the file)"));
                return;
            }
        }
        if (!QFileInfo(path).isFile())
            return fail(QStringLiteral("the active file %1 is not there").arg(path));
        const std::vector<QByteArray> disk = loadedRecords(Fixtures::readFile(path));
        if (const QString why = tablesDiffer(disk); !why.isEmpty())
            return fail(why);
        checkBrowser(disk);
    }

    QStringList entryTexts() {
        QStringList out;
        for (const char* box : {"txtL1", "txtL21", "txtL22", "txtL1Example", "txtL2Example", "txtPartOfSpeech"})
            out << w().control<QLineEdit>(box)->text();
        return out;
    }

    // Browsing (the boxes locked, the browser's buttons up), the boxes show the current record as it is
    // on disk, but for what a refused Confirm Edit leaves there to be tried again.
    void checkBrowser(const std::vector<QByteArray>& disk) {
        auto* l1 = w().control<QLineEdit>("txtL1");
        if (!w().control("Frame1")->isVisible() || !l1->isVisible() || !l1->isReadOnly())
            return;
        const int n = s().CurrentRecord;
        const QString r1 = w().control<QLabel>("lblR1")->text();
        // What a refused Confirm Edit left on display stays until the browser shows a record again, also
        // where the reloaded file no longer holds the entry it was for.
        if (!unsaved_.texts.isEmpty() && entryTexts() == unsaved_.texts)
            return;
        unsaved_ = {};
        if (n < 1 || n > int(disk.size())) {
            if (!l1->text().isEmpty() || r1 != QLatin1String("***"))
                fail(QStringLiteral("record %1 is not in the file, yet the browser shows \"%2\" as record %3")
                         .arg(n)
                         .arg(l1->text(), r1));
            return;
        }
        const QByteArray& record = disk[static_cast<std::size_t>(n - 1)];
        const struct {
            const char* box;
            qsizetype offset;
            qsizetype width;
        } fields[] = {{"txtL1", 0, 20},
                      {"txtL21", 20, 20},
                      {"txtL22", 40, 20},
                      {"txtL1Example", 64, 30},
                      {"txtL2Example", 94, 30}};
        for (const auto& fd : fields) {
            const QString text = w().control<QLineEdit>(fd.box)->text();
            const QString held = shownField(record, fd.offset, fd.width);
            if (text != held)
                return fail(QStringLiteral("%1 shows \"%2\" for record %3, the file holds \"%4\"")
                                .arg(QString::fromLatin1(fd.box), text)
                                .arg(n)
                                .arg(held));
        }
        if (r1 != QString::number(n))
            fail(QStringLiteral("the browser names record %1 as %2").arg(n).arg(r1));
    }

    // The active file as the program knows it: as on disk, or as it last read it when another program
    // changed it since.
    QByteArray programImage() { return outsideChange_ ? knownImage_ : Fixtures::readFile(s().ActiveFilePath); }

    // The records of the active file as the load takes them, numbered from 1 (an empty one before them).
    std::vector<QByteArray> diskRecords() {
        std::vector<QByteArray> out = loadedRecords(programImage());
        out.insert(out.begin(), QByteArray());
        return out;
    }

    // Record n of the tables, as its bytes.
    QByteArray tableRecord(int n) {
        const auto raw = s().RecordTable[static_cast<std::size_t>(n)].bytes();
        return QByteArray(raw.data(), kRecord);
    }
    // Whether two records hold one entry, whatever their record numbers say.
    static bool sameEntry(QByteArray a, QByteArray b) {
        for (QByteArray* r : {&a, &b}) r->replace(60, 2, QByteArray(2, '\0'));
        return a == b;
    }

    // Whether Edit, Delete and Confirm Edit have a record of the file on display.
    bool recordOnDisplay() {
        return !s().ActiveFilePath.isEmpty() && !w().control("txtL1")->isHidden() && s().CurrentRecord >= 1 &&
               s().CurrentRecord <= s().RecordCount;
    }

    // The part-of-speech box must hold a number that fits 16 bits (it takes only digits).
    // Returns whether the entry is written.
    bool expectPartOfSpeech(const QString& followedBy, Answer answer) {
        const QString text = w().control<QLineEdit>("txtPartOfSpeech")->text();
        bool ok = false;
        const double n = text.isEmpty() ? 0 : text.toDouble(&ok);
        if (!text.isEmpty() && (!ok || n > 32767)) {
            expect(QStringLiteral("The part of speech must be a number no larger than 32767. Nothing was written."));
            return false;
        }
        expect(followedBy, answer);
        return true;
    }

    bool partOfSpeechFits() {
        const QString text = w().control<QLineEdit>("txtPartOfSpeech")->text();
        bool ok = false;
        const double n = text.isEmpty() ? 0 : text.toDouble(&ok);
        return text.isEmpty() || (ok && n <= 32767);
    }

    // The active file as another program left it: the check before a write says so, and nothing is
    // written (but for the entries held, when the file is gone and the answer is Yes). Returns whether
    // that is what comes. From the chooser, `optional`, and a gone file is left gone.
    bool expectOutsideChange(bool optional = false, QString path = {}) {
        if (!outsideChange_)
            return false;
        if (path.isEmpty())
            path = s().ActiveFilePath;
        if (!QFileInfo::exists(path)) {
            const Answer back = optional ? Answer::No : yesOrNo();
            expect(QStringLiteral("%1 no longer exists: another program removed it since it was loaded. Your change "
                                  "was not saved.\n\nWrite the %2 entries this program holds back to it?")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(std::max(0, s().RecordCount - 1)),
                   back, optional);
            if (back == Answer::Yes) {
                QByteArray image;
                for (int n = 1; n <= s().RecordCount; ++n)
                    image += QByteArray(s().RecordTable[static_cast<std::size_t>(n)].bytes().data(), kRecord);
                exactWrites_.insert(QFileInfo(path).fileName(), image);
            }
        } else {
            expect(QStringLiteral("%1 was changed by another program since it was loaded; it has been loaded again. "
                                  "Your change was not saved.")
                       .arg(QDir::toNativeSeparators(path)),
                   Answer::Ok, optional);
        }
        return true;
    }

    bool isActiveFile(const QString& path) const {
        return QFileInfo(path).absoluteFilePath() == QFileInfo(f_.state().ActiveFilePath).absoluteFilePath();
    }

    // What a copy into `name` may bring, picked in the chooser: the active file's check, or the refusal
    // of a part record.
    void expectCopyInto(const QString& name) {
        if (!pendingAppend_ || !name.endsWith(QStringLiteral(".vdb")))
            return;
        // The chooser has the active file aside while it runs.
        const QString path = QDir(folder_).filePath(name);
        const QString home = s().HomeFilePath;
        if (!(QFileInfo(path).absoluteFilePath() == QFileInfo(home).absoluteFilePath() &&
              expectOutsideChange(true, home)))
            expectPartRecordRefusal(path, true);
    }

    // Another program at the active file between two actions: touching, truncating, removing it,
    // appending a record, changing a byte, or putting a new file in its place (a rename over it, the
    // same bytes or one changed: the file the program read is then not the one at the path).
    void otherProgram() {
        const QString path = s().ActiveFilePath;
        const QString name = QFileInfo(path).fileName();
        if (!outsideChange_)
            knownImage_ = Fixtures::readFile(path);
        const bool there = QFileInfo::exists(path);
        QByteArray bytes = Fixtures::readFile(path);
        const int kind = dice_.between(0, 5);
        if (kind == 2 || !there) {
            QFile::remove(path);
        } else if (kind == 5) {
            if (!bytes.isEmpty() && dice_.chance(0.5))
                bytes[dice_.between(0, int(bytes.size()) - 1)] ^= 0x01;
            Fixtures::writeFile(path + QStringLiteral(".new"), bytes);
            if (::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                         QFile::encodeName(path).constData()) != 0)
                return fail(QStringLiteral("the other program could not replace %1").arg(name));
        } else {
            if (kind == 1)
                bytes.clear();
            else if (kind == 3)
                bytes += Fixtures::bytesOf({vocabulary(dice_, QStringLiteral("x"), 1).back()});
            else if (kind == 4 && !bytes.isEmpty())
                bytes[dice_.between(0, int(bytes.size()) - 1)] ^= 0x01;
            // In place, so that only the bytes tell (kind 0 writes the same ones again).
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
                return fail(QStringLiteral("the other program could not write %1").arg(name));
        }
        const bool nowThere = QFileInfo::exists(path);
        outsideChange_ = !nowThere || Fixtures::readFile(path) != knownImage_;
        if (nowThere && bytes.size() % kRecord != 0)
            partRecord_.insert(name, bytes.size());
        else
            partRecord_.remove(name);
        folderBefore_ = folderNow();
        ++outsideChanges_;
    }

    // Now and then another program appends a record to the active file in the instant between the
    // writer's last check and its write: the write is undone (or never made visible), the user told,
    // and the file holds what the other program left. Returns whether that is what comes.
    bool raceTheWrite() {
        if (!dice_.chance(0.15))
            return false;
        const QString path = s().ActiveFilePath;
        const QByteArray record = Fixtures::bytesOf({vocabulary(dice_, QStringLiteral("x"), 1).back()});
        race_ = std::make_unique<VdbFile::FaultInjection>(VdbFile::Step::Commit, QString());
        race_
            ->meanwhile([path, record] {
                QFile out(path);
                if (out.open(QIODevice::WriteOnly | QIODevice::Append))
                    out.write(record);
            })
            .failures(1);
        expect(QStringLiteral("%1 was changed by another program while your change was being written; it has been "
                              "loaded again. Your change was not saved.")
                   .arg(QDir::toNativeSeparators(path)));
        exactWrites_.insert(QFileInfo(path).fileName(), Fixtures::readFile(path) + record);
        return true;
    }

    // A file ending in a part record takes no record: the writer says so and writes nothing. (From the
    // chooser, `optional`: a click may not have closed it.)
    bool expectPartRecordRefusal(const QString& path, bool optional = false) {
        const QFileInfo info(path);
        if (!info.isFile() || info.size() % kRecord == 0)
            return false;
        expect(QStringLiteral("%1 is %2 bytes long, not a whole number of 126-byte records: its last bytes are not "
                              "part of any entry, and a write could cover them. Nothing was written.")
                   .arg(QDir::toNativeSeparators(path))
                   .arg(info.size()),
               Answer::Ok, optional);
        return true;
    }

    QString randomText(int maxLength) {
        static const QString alphabet =
            QStringLiteral("abcdefghijklmnopqrstuvwxyz    ABCáéíóúñü¿¡'-.,0123456789\u20ac\u0100\u03a9");
        QString out;
        const int length = dice_.between(0, maxLength);
        for (int i = 0; i < length; ++i) out += alphabet.at(dice_.between(0, int(alphabet.size()) - 1));
        return out;
    }

    // The files this run may name, in an order that does not change from run to run (the hash's does).
    QStringList sortedKnownNames() const {
        QStringList names = known_.values();
        names.sort();
        return names;
    }

    // Clicks, or double-clicks, a file the dice pick in the window's list; false when none could be.
    // `before` learns the name first, for what the click is to bring.
    bool clickAFile(QWidget& window, bool twice, const std::function<void(const QString&)>& before = {}) {
        auto* list = window.findChild<FileList*>(QStringLiteral("filFiles"));
        if (list->count() == 0)
            return false;
        QListWidgetItem* item = list->item(dice_.between(0, list->count() - 1));
        const QRect rect = list->visualItemRect(item);
        if (rect.isEmpty())
            return false;
        if (before)
            before(item->text());
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        return true;
    }

    // The entry boxes the user can type into now.
    std::vector<QLineEdit*> openEntryBoxes() {
        std::vector<QLineEdit*> open;
        for (const char* name : Browser::kEntryBoxes) {
            auto* box = w().control<QLineEdit>(name);
            if (usable(box) && !box->isReadOnly())
                open.push_back(box);
        }
        return open;
    }

    std::vector<QLineEdit*> openLetterBoxes() {
        std::vector<QLineEdit*> open;
        for (int k = 0; k < HangmanGame::KeyCount; ++k)
            if (usable(hw().letterBox(k)))
                open.push_back(hw().letterBox(k));
        return open;
    }

    QAbstractButton* mainButton(const char* name) { return w().control<QAbstractButton>(name); }

    void addButton(const char* name, int weight, std::function<void()> expectations = {}) {
        actions.push_back({QString::fromLatin1(name), weight, [this, name] { return usable(mainButton(name)); },
                           [this, name, expectations] {
                               if (expectations)
                                   expectations();
                               QTest::mouseClick(mainButton(name), Qt::LeftButton);
                           }});
    }

    void addHangmanButton(const char* name, int weight, std::function<std::function<void()>()> expectations = {}) {
        actions.push_back({QStringLiteral("Hangman ") + QString::fromLatin1(name), weight,
                           [this, name] { return usable(hw().control(name)); },
                           [this, name, expectations] {
                               // The expectations may leave a check for after the click.
                               const std::function<void()> after = expectations ? expectations() : nullptr;
                               QTest::mouseClick(hw().control<QAbstractButton>(name), Qt::LeftButton);
                               if (after)
                                   after();
                           }});
    }

    void addChooserAction(const char* name, int weight, std::function<void(FileChooser&)> act) {
        actions.push_back({QStringLiteral("chooser ") + QString::fromLatin1(name), weight,
                           [] { return chooser() != nullptr; }, [act] { act(*chooser()); }, true});
    }

    void buildActions();
    void buildFileUtilityActions();
    void pickerOk(FilePicker& p, const QString& typed);
    void addPickerAction(const char* name, int weight, std::function<void(FilePicker&)> act) {
        actions.push_back({QStringLiteral("picker ") + QString::fromLatin1(name), weight,
                           [] { return picker() != nullptr; }, [act] { act(*picker()); }, true});
    }
    void addCombineButton(const char* name, int weight, std::function<void()> expectations = {}) {
        actions.push_back({QStringLiteral("combine ") + QString::fromLatin1(name), weight,
                           [this, name] {
                               CombineWindow* c = combine();
                               return c && c->isVisible() && usable(c->findChild<QWidget*>(QString::fromLatin1(name)));
                           },
                           [this, name, expectations] {
                               if (expectations)
                                   expectations();
                               QTest::mouseClick(combine()->findChild<QAbstractButton*>(QString::fromLatin1(name)),
                                                 Qt::LeftButton);
                           }});
    }
    void findKey();
    void typeIntoEntry();
    void answerQuestion();

    Form& f_;
    quint64 seed_;
    int actions_;
    Dice dice_;
    QString folder_;
    QSet<QString> known_;
    std::vector<Action> actions;
    std::deque<Expected> expected_;
    QEventLoop loop_;
    int actionNo_ = 0;
    int finishSteps_ = 0;
    QString actionName_ = QStringLiteral("start");
    bool failed_ = false;
    const bool trace_ = qEnvironmentVariableIsSet("PALABRIX_TRACE");
    bool finishing_ = false;
    QString failure_;
    QMap<QString, int> tally_;
    QByteArray ragged_;
    QMap<QString, qint64> partRecord_;  // the files allowed a part record, with the length they may have
    bool outsideChange_ = false;        // another program changed the active file since the program read it
    std::unique_ptr<VdbFile::FaultInjection> race_;  // another program, armed for the next write's instant
    std::optional<QByteArray> refindAfter_;  // an edit the check refused: the record it was to write, as held then
    bool editGone_ = false;                  // and no record holds that entry any more
    // What a refused Confirm Edit left on display in browse mode, of record `record`, until the
    // browser shows a record again.
    struct {
        int record = 0;
        QStringList texts;
    } unsaved_;
    QByteArray knownImage_;  // the active file as the program last read or wrote it
    int outsideChanges_ = 0;
    std::vector<QByteArray> setSource_;  // the active file's records when the set was drawn
    QString verdictDue_;
    QString verdictFor_;

    // The folder as the last check found it, and what the action under way may change in it: the active
    // file (by name) through `activeChange_`, which maps its records before to those expected after.
    QMap<QString, QByteArray> folderBefore_;
    QString changedFile_;
    std::function<std::vector<QByteArray>(std::vector<QByteArray>)> activeChange_;
    bool countersMasked_ = false;  // a rewrite from the table carries the load's R1 and R2
    bool relearnMayGrow_ = false;
    std::optional<QByteArray> pendingAppend_;  // the entry the copy under way may append to one file
    bool appendSettled_ = false;               // the copy has returned: no append may come after this check
    QMap<QString, QByteArray> exactWrites_;    // files written whole by the combine, with their bytes
    QSet<QString> erasable_;                   // the combine's sources, erased when answered Yes

    // The combine as far as the picks went: the first file picked, whether the second is due.
    QString firstPick_;
    bool secondPickDue_ = false;

    // What the find panel searches for, as far as this run can tell.
    QByteArray findText_;
    bool findFresh_ = false;
    bool findPending_ = false;  // the next key searches from record 2
    bool findStartKnown_ = false;
};

void RandomRun::buildActions() {
    // The main menu.
    addButton("cmdSizeOfSet", 2);
    addButton("optFive", 2);
    addButton("OptTwenty", 1);
    addButton("cmdPuzSizeOK", 3);
    addButton("cmdSelectFile", 3);  // the chooser is answered by the chooser actions below
    addButton("cmdScroll", 6);
    addButton("cmdRunASet", 5, [this] {
        // The set is drawn from the tables, which match the file now.
        setSource_ = loadedRecords(programImage());
        if (s().SetSize >= s().RecordCount)
            expect(QStringLiteral("Database too small to play"));
        else if (s().PoolCount <= s().SetSize)
            expect(QStringLiteral("Current database exhausted"));
    });
    addButton("cmdHangman", 3);
    addButton("cmdCloseScroll", 4);
    addButton("cmdExit", 1, [this] {
        if (s().MissedCount > 0) {
            const Answer save = yesOrNo();
            expect(QStringLiteral("Save missed words to Relearn File?"), save);
            if (save == Answer::Yes) {
                const QString relearn = QDir::fromNativeSeparators(w().shell().exitHandler().relearnPath());
                if ((isActiveFile(relearn) && expectOutsideChange()) || expectPartRecordRefusal(relearn))
                    return;
                expect(QStringLiteral("Saving to ") + w().shell().exitHandler().relearnPath());
                relearnMayGrow_ = true;
            }
        }
        expect(QStringLiteral("Really want to quit"), Answer::No);
    });
    addButton("cmdGoToMainMenu", 2);
    addButton("cmdLaunchDictionary", 1, [this] {
        expect(
            QStringLiteral("Dictionary not found\rYou must provide your own dictionary.\rInstructions are in "
                           "Read.Me files"));
    });
    addButton("cmdResetRS", 1, [this] {
        if (w().control<QLabel>("LblSessScore")->text().toDouble() != 0.0)
            expect(QStringLiteral("Really want to reset score"), yesOrNo());
    });
    // Print File joins here once its window lands: a row with the messages it shows, actions for its
    // window as for the chooser below, expectWrite() for what it writes, the names it may create in known_.
    buildFileUtilityActions();

    // The browser.
    addButton("cmdShowFirst", 3);
    addButton("cmdShowNext", 5);
    addButton("cmdShowPrevious", 4);
    addButton("cmdShowLast", 2);
    // Go To: the answer's leading number, rounded (a half to even), capped at the last record; no number
    // of 1 or more leaves the browser where it is.
    actions.push_back({QStringLiteral("cmdGoTo"), 3, [this] { return usable(mainButton("cmdGoTo")); },
                       [this] {
                           const int count = s().RecordCount;
                           const int stay = s().CurrentRecord;
                           const struct {
                               const char* text;
                               int target;  // 0: stays
                           } tricky[] = {{"", 0},    {"abc", 0},  {" 7", 7}, {"2.5", 2},
                                         {"3.5", 4}, {"1e1", 10}, {"+3", 3}, {"-1", 0},
                                         {"0.4", 0}, {"0.6", 1},  {"4x", 4}, {"99999999999", count}};
                           std::optional<QString> answer;
                           int target = 0;
                           bool known = true;
                           switch (dice_.between(0, 3)) {
                               case 0:
                                   break;  // Cancel
                               case 1: {
                                   const auto& t = dice_.pick(tricky);
                                   answer = QString::fromLatin1(t.text);
                                   target = t.target;
                                   break;
                               }
                               case 2:
                                   answer = randomText(6);
                                   known = false;
                                   break;
                               default:
                                   target = dice_.between(-2, count + 3);
                                   answer = QString::number(target);
                           }
                           prompter().type(answer);
                           QTest::mouseClick(mainButton("cmdGoTo"), Qt::LeftButton);
                           const int expected = target < 1 ? stay : std::min(target, count);
                           if (known && s().CurrentRecord != expected)
                               fail(QStringLiteral("Go To \"%1\" went to record %2, not %3")
                                        .arg(answer.value_or(QStringLiteral("(Cancel)")))
                                        .arg(s().CurrentRecord)
                                        .arg(expected));
                       }});
    actions.push_back({QStringLiteral("&Find"), 4, [this] { return usable(mainButton("cmdBroswerFind")); },
                       [this] {
                           findFresh_ = true;
                           findPending_ = true;
                           findStartKnown_ = true;
                           QTest::mouseClick(mainButton("cmdBroswerFind"), Qt::LeftButton);
                       }});
    actions.push_back(
        {QStringLiteral("find key"), 12, [this] { return usable(w().control("txtFind")); }, [this] { findKey(); }});
    addButton("cmdCloseFind", 2);

    // Adding, editing, deleting.
    addButton("cmdAddNewEntry", 3);
    addButton("cmdEditEntry", 3, [this] {
        if (!recordOnDisplay())
            expect(QStringLiteral("No record selected."));
        editGone_ = false;
    });
    addButton("cmdDeleteEntry", 2, [this] {
        if (!recordOnDisplay()) {
            expect(QStringLiteral("No record selected."));
            return;
        }
        const Answer answer = yesOrNo();
        expect(QStringLiteral("Delete this record?"), answer);
        if (answer == Answer::Yes && !expectOutsideChange() && !raceTheWrite())
            expectWrite(
                [k = s().CurrentRecord](std::vector<QByteArray> records) {
                    records.erase(records.begin() + (k - 1));
                    return records;
                },
                true);
    });
    addButton("cmdUpdate", 3, [this] {
        const QByteArray entry = recordFromBoxes(s().RecordCount + 1, ' ');
        if (!partOfSpeechFits())
            return expectPartOfSpeech({}, Answer::Ok), void();
        if (expectOutsideChange() || expectPartRecordRefusal(s().ActiveFilePath) || raceTheWrite())
            return;
        if (expectPartOfSpeech(QStringLiteral("Want to add another one?"), yesOrNo()))
            expectWrite([entry](std::vector<QByteArray> records) {
                records.push_back(entry);
                return records;
            });
    });
    addButton("cmdCorrectRecord", 3, [this] {
        if (!recordOnDisplay()) {
            if (editGone_)
                expect(QStringLiteral("The entry you were editing is no longer in %1: another program changed or "
                                      "deleted it. Nothing was written.")
                           .arg(QDir::toNativeSeparators(s().ActiveFilePath)));
            else
                expect(QStringLiteral("No record selected."));
            return;
        }
        // A record on display ends the "no longer in" case, even when a box then refuses.
        editGone_ = false;
        const int k = s().CurrentRecord;
        const QByteArray entry = recordFromBoxes(k, '\0');
        if (!partOfSpeechFits())
            return expectPartOfSpeech({}, Answer::Ok), void();
        if (expectOutsideChange()) {
            // Loaded again: the entry is to be found again by what it holds.
            refindAfter_ = tableRecord(k);
            unsaved_ = {k, entryTexts()};
            return;
        }
        if (expectPartRecordRefusal(s().ActiveFilePath)) {
            unsaved_ = {k, entryTexts()};
            return;
        }
        if (expectPartOfSpeech(QStringLiteral("Want to edit another?"), yesOrNo())) {
            expectWrite([entry, k](std::vector<QByteArray> records) {
                records[static_cast<std::size_t>(k - 1)] = entry;
                return records;
            });
        }
    });
    addButton("cmdCancelNew", 1);
    actions.push_back({QStringLiteral("another program at the active file"), 1,
                       [this] { return !s().ActiveFilePath.isEmpty() && !QApplication::activeModalWidget(); },
                       [this] { otherProgram(); }});
    actions.push_back({QStringLiteral("type into an entry box"), 8, [this] { return !openEntryBoxes().empty(); },
                       [this] { typeIntoEntry(); }});

    // Practice: the answer panel and the verdict wait in a nested event loop.
    actions.push_back(
        {QStringLiteral("answer"), 12,
         [this] { return usable(w().control("txtMyInputBoxGuess")) && w().practice().panelWait().waiting(); },
         [this] { answerQuestion(); }});
    addButton("cmdMyMsgBoxOkay", 10);
    actions.push_back(
        {QStringLiteral("Enter on the verdict"), 4,
         [this] { return usable(mainButton("cmdMyMsgBoxOkay")) && w().focusWidget() == mainButton("cmdMyMsgBoxOkay"); },
         [this] { QTest::keyClick(w().focusWidget(), Qt::Key_Return); }});

    // Hangman.
    // New Word lays out the entry of the slot drawn (2 + u x (RecordCount - 2), to the nearest, a half
    // to even) or of the next slot in order.
    auto newWord = [this]() -> std::function<void()> {
        const bool random = hw().control<QRadioButton>("optRandom")->isChecked();
        const int count = s().RecordCount;
        if (count < 2 || (!random && s().HangmanPosition >= count)) {
            expect(QStringLiteral("Database exhausted"));
            return nullptr;
        }
        const int slot = random ? static_cast<int>(std::nearbyint(2.0 + f_.sv().random.draws.front() * (count - 2)))
                                : s().HangmanPosition + 1;
        const std::vector<QByteArray> records = diskRecords();
        return [this, slot, records] {
            const QString shown = hw().control<QLineEdit>("txtRecordNo")->text();
            const QString definition = hw().control<QLineEdit>("txtDefinition")->text();
            const QByteArray& entry = records[static_cast<std::size_t>(slot)];
            if (shown != QString::number(slot) || definition != CodePage::decodeField(entry.constData(), 20))
                fail(QStringLiteral("New Word laid out \"%1\" as record %2, not record %3")
                         .arg(definition, shown)
                         .arg(slot));
        };
    };
    addHangmanButton("cmdNewWord", 3, newWord);
    addHangmanButton("cmdNewWordDup", 1, newWord);
    addHangmanButton("optRandom", 1);
    addHangmanButton("optSequential", 1);
    addHangmanButton("cmdMainMenu", 2);
    actions.push_back({QStringLiteral("Hangman letter"), 10, [this] { return !openLetterBoxes().empty(); },
                       [this] { QTest::mouseClick(dice_.pick(openLetterBoxes()), Qt::LeftButton); }});

    // The chooser, modal: only its own controls.
    addChooserAction("click a file", 4, [this](FileChooser& c) { clickAFile(c, false); });
    addChooserAction("double-click a file", 2, [this](FileChooser& c) {
        clickAFile(c, true, [this](const QString& name) { expectCopyInto(name); });
    });
    addChooserAction("type a name", 3, [this](FileChooser& c) {
        auto* box = c.findChild<QLineEdit*>(QStringLiteral("txtFileName"));
        clearBox(box);
        if (dice_.chance(0.9))
            typeText(box, dice_.pick(sortedKnownNames()));
    });
    auto emptyName = [this](FileChooser& c) {
        const QString name = c.findChild<QLineEdit*>(QStringLiteral("txtFileName"))->text();
        if (name.isEmpty())
            expect(QStringLiteral("You must first select a file!"));
        // A copy under way is refused by a receiving file that ends in a part record.
        else
            expectCopyInto(name);
    };
    addChooserAction("O&K", 3, [emptyName](FileChooser& c) {
        emptyName(c);
        QTest::mouseClick(c.findChild<QAbstractButton*>(QStringLiteral("cmdOkay")), Qt::LeftButton);
    });
    addChooserAction("Enter in the name", 2, [emptyName](FileChooser& c) {
        emptyName(c);
        QTest::keyClick(c.findChild<QLineEdit*>(QStringLiteral("txtFileName")), Qt::Key_Return);
    });
    addChooserAction("&Cancel", 1, [](FileChooser& c) {
        QTest::mouseClick(c.findChild<QAbstractButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    });
    addChooserAction("Escape", 1, [](FileChooser& c) { QTest::keyClick(&c, Qt::Key_Escape); });
    addChooserAction("close box", 1, [](FileChooser& c) { c.close(); });
    addChooserAction("file type", 1, [this](FileChooser& c) {
        QTest::keyClick(c.findChild<QComboBox*>(QStringLiteral("cboFileType")),
                        dice_.chance(0.5) ? Qt::Key_Down : Qt::Key_Up);
    });
}

// Copy to another file and Two files into one file, with the chooser (above) and the two-file picker.
void RandomRun::buildFileUtilityActions() {
    actions.push_back({QStringLiteral("cmdTransfer"), 3, [this] { return usable(mainButton("cmdTransfer")); },
                       [this] {
                           const int k = s().CurrentRecord;
                           if (k < 1 || k > s().RecordCount) {
                               expect(QStringLiteral("There is no entry on display to copy."));
                           } else {
                               // The entry as the tables hold it, the load's R1 and R2 included.
                               const auto raw = s().RecordTable[static_cast<std::size_t>(k)].bytes();
                               pendingAppend_ = QByteArray(raw.data(), kRecord);
                           }
                           QTest::mouseClick(mainButton("cmdTransfer"), Qt::LeftButton);
                           appendSettled_ = true;
                       }});
    addButton("cmdConcantenate", 2);
    addCombineButton("cmdGetAFile", 3, [this] { secondPickDue_ = false; });
    addCombineButton("cmdCancelPath", 1);
    addCombineButton("cmdCancelCombine", 1);
    addCombineButton("cmdCopy", 3, [this] {
        CombineWindow& c = *combine();
        QByteArray bytes;
        for (const QString& path : {c.FirstFilePath, c.SecondFilePath}) {
            const QFileInfo info(path);
            if (!info.isFile()) {
                expect(FileResult::failure(QStringLiteral("read"), path, QStringLiteral("The file does not exist."))
                           .message);
                return;
            }
            bytes += Fixtures::readFile(path);
        }
        const QString target = c.findChild<QLineEdit*>(QStringLiteral("txtListTarget"))->text();
        if (FileCombine::samePath(target, c.FirstFilePath) || FileCombine::samePath(target, c.SecondFilePath)) {
            expect(QStringLiteral("You can not copy a file onto itself.  Aborting..."));
            return;
        }
        // Over the active file as another program left it: caught, nothing written. (Gone, it is made.)
        if (isActiveFile(target) && QFileInfo::exists(target) && expectOutsideChange())
            return;
        exactWrites_.insert(QFileInfo(target).fileName(), bytes);
        // Erasing the active file under the tables is a case of its own; here it is kept.
        const bool activeSource = FileCombine::samePath(c.FirstFilePath, s().ActiveFilePath) ||
                                  FileCombine::samePath(c.SecondFilePath, s().ActiveFilePath);
        const Answer erase = activeSource ? Answer::No : yesOrNo();
        expect(QStringLiteral("Want to erase the two original files?"), erase);
        if (erase == Answer::Yes)
            erasable_ << QFileInfo(c.FirstFilePath).fileName() << QFileInfo(c.SecondFilePath).fileName();
    });

    addPickerAction("click a file", 4, [this](FilePicker& p) {
        if (clickAFile(p, false))
            pickerOk(p, p.findChild<QLineEdit*>(QStringLiteral("txtFileName"))->text());
    });
    addPickerAction("type a name", 2, [this](FilePicker& p) {
        auto* box = p.findChild<QLineEdit*>(QStringLiteral("txtFileName"));
        clearBox(box);
        if (dice_.chance(0.9))
            typeText(box, dice_.pick(sortedKnownNames()));
        pickerOk(p, box->text());
    });
    addPickerAction("Cancel", 1, [this](FilePicker& p) {
        expect(QStringLiteral("No file was selected"));
        QTest::mouseClick(p.findChild<QAbstractButton*>(QStringLiteral("cmdCancelFile")), Qt::LeftButton);
    });
    addPickerAction("close box", 1, [this](FilePicker& p) {
        expect(QStringLiteral("No file was selected"));
        p.close();
    });
}

// OK in the picker with `typed` in its name box; the second file picked leads to the naming box and
// its questions, answered here.
void RandomRun::pickerOk(FilePicker& p, const QString& typed) {
    auto ok = [&p] { QTest::mouseClick(p.findChild<QAbstractButton*>(QStringLiteral("cmdOK")), Qt::LeftButton); };
    if (typed.isEmpty()) {
        expect(QStringLiteral("No file selected!"));
        return ok();
    }
    const QString path = QDir(folder_).filePath(typed);
    if (!secondPickDue_) {
        firstPick_ = path;
        secondPickDue_ = true;
        return ok();
    }
    secondPickDue_ = false;
    if (FileCombine::samePath(path, firstPick_)) {
        expect(QStringLiteral("You can not concantenate a file onto itself"));
        return ok();
    }
    const double roll = dice_.unit();
    std::optional<QString> name;
    if (roll < 0.1) {
        name = std::nullopt;
    } else if (roll < 0.15) {
        name = QString();
    } else if (roll < 0.5) {
        name = QStringLiteral("CombFile.vdb");
    } else if (roll < 0.7) {
        name = QStringLiteral("joined.vdb");
    } else {
        name = dice_.pick(sortedKnownNames());
    }
    prompter().type(name);
    if (name && !name->isEmpty() && FileCombine::fileExists(QDir(folder_).filePath(*name))) {
        const Answer overwrite = yesOrNo();
        expect(QStringLiteral("The File Already Exists. Do you want to overwrite it?"), overwrite);
        if (overwrite == Answer::No)
            prompter().type(std::nullopt);
    }
    ok();
}

// A key typed into txtFind: the first record from where the search starts whose key word or a meaning
// begins with the text so far comes up, or "Nothing more found." closes the panel.
void RandomRun::findKey() {
    auto* box = w().control<QLineEdit>("txtFind");
    const std::vector<QByteArray> records = diskRecords();
    QChar ch;
    if (dice_.chance(0.08)) {
        ch = QChar(u'\r');
    } else if (dice_.chance(0.6) && records.size() > 2) {
        // The next character of some word, so that searches find something.
        const QByteArray& r = records[static_cast<std::size_t>(dice_.between(2, int(records.size()) - 1))];
        const qsizetype offset = 20 * dice_.between(0, 2) + (findFresh_ ? 0 : findText_.size());
        ch = offset < kRecord ? CodePage::toUnicode(static_cast<unsigned char>(r.at(offset))) : QChar(u'a');
        if (ch.isNull())
            ch = QChar(u' ');
    } else {
        ch = randomText(1).append(QChar(u'x')).at(0);
    }
    if (findFresh_) {
        findText_.clear();
        findFresh_ = false;
    }
    const int code = ch == QChar(u'\r') ? 13 : CodePage::fromUnicode(ch);
    const bool accepted =
        code == 13 || code == 32 || code == 39 || (code >= 44 && code <= 46) || (code >= 65 && code <= 255);
    std::vector<int> hits;  // the hit from each start the search may have
    if (accepted) {
        findText_.append(static_cast<char>(code));
        std::vector<int> starts;
        if (findStartKnown_)
            starts.push_back(findPending_ ? 2 : s().CurrentRecord);
        else
            starts = {2, s().CurrentRecord};
        for (int start : starts) {
            int hit = 0;
            for (int n = std::max(1, start); n < int(records.size()) && !hit; ++n)
                if (findMatches(records[static_cast<std::size_t>(n)], findText_))
                    hit = n;
            hits.push_back(hit);
        }
        const bool none = std::all_of(hits.begin(), hits.end(), [](int h) { return h == 0; });
        const bool some = std::any_of(hits.begin(), hits.end(), [](int h) { return h != 0; });
        if (none || some)
            expect(QStringLiteral("Nothing more found."), Answer::Ok, !none);
    }
    if (code == 13)
        QTest::keyClick(box, Qt::Key_Return);
    else
        typeText(box, QString(ch));
    // A key the box refuses leaves the start of the search as unknown (or known) as it was.
    if (!accepted)
        return;
    findStartKnown_ = true;
    if (w().control("frFind")->isHidden()) {
        if (std::all_of(hits.begin(), hits.end(), [](int h) { return h != 0; }))
            fail(QStringLiteral("the search for \"%1\" found nothing").arg(QString::fromLatin1(findText_)));
        return;
    }
    const int shown = s().CurrentRecord;
    if (std::find(hits.begin(), hits.end(), shown) == hits.end() || shown == 0)
        return fail(QStringLiteral("the search for \"%1\" came to record %2, not %3")
                        .arg(QString::fromLatin1(findText_))
                        .arg(shown)
                        .arg(hits.front()));
    if (w().control<QLabel>("lblFindRN")->text() != QString::number(shown))
        return fail(QStringLiteral("the find panel names record %1, the browser shows %2")
                        .arg(w().control<QLabel>("lblFindRN")->text())
                        .arg(shown));
    findPending_ = false;
}

void RandomRun::typeIntoEntry() {
    QLineEdit* box = dice_.pick(openEntryBoxes());
    if (dice_.chance(0.6))
        clearBox(box);
    if (box->objectName() == QLatin1String("txtPartOfSpeech")) {
        QString digits;
        for (int i = dice_.between(0, dice_.chance(0.1) ? 7 : 2); i > 0; --i)
            digits += QChar(u'0' + dice_.between(0, 9));
        typeText(box, digits);
        if (dice_.chance(0.2))
            QTest::keyClick(box, Qt::Key_Backspace);
    } else {
        typeText(box, randomText(std::min(box->maxLength(), 30) + 4));
    }
}

// Types an answer to the question on display and presses Enter: one of the entry's meanings, or not.
void RandomRun::answerQuestion() {
    auto* guess = w().control<QLineEdit>("txtMyInputBoxGuess");
    const QString keyWord = w().control<QLabel>("lblMyInputL1")->text();
    QStringList meanings;
    for (const QByteArray& r : diskRecords()) {
        if (r.isEmpty())
            continue;
        VocabRecord rec = VocabRecord::unpack(r.constData(), VocabRecord::Size);
        if (field(rec.L1) == keyWord)
            for (const VocabRecord::Word* m : {&rec.L21, &rec.L22})
                if (!field(*m).isEmpty())
                    meanings << field(*m);
    }
    QString typed;
    if (!meanings.isEmpty() && dice_.chance(0.6))
        typed = dice_.pick(meanings);
    else if (dice_.chance(0.8))
        typed = randomText(22);
    if (dice_.chance(0.3))
        clearBox(guess);
    typeText(guess, typed);

    // The verdict: right when the answer, without the blanks around it and NUL-filled, is one of the
    // two meanings of the entry asked, all 20 characters.
    const QString answer = trimmed(guess->text());
    const int number = w().control<QLabel>("lblR1")->text().toInt();
    if (number < 1 || number > int(setSource_.size()))
        return fail(QStringLiteral("the question names record %1").arg(number));
    const QByteArray& entry = setSource_[static_cast<std::size_t>(number - 1)];
    if (CodePage::decodeField(entry.constData(), 20) != keyWord)
        return fail(QStringLiteral("the question shows \"%1\" for record %2").arg(keyWord).arg(number));
    const QByteArray stored = filledField(answer, 20, '\0');
    const bool right = CodePage::canEncode(answer) && (stored == entry.mid(20, 20) || stored == entry.mid(40, 20));
    QTest::keyClick(guess, Qt::Key_Return);
    // The verdict comes once this step has returned to the event loop and the set goes on.
    verdictDue_ = right ? QStringLiteral("Right") : QStringLiteral("Wrong");
    verdictFor_ = QStringLiteral("\"%1\" for record %2").arg(answer).arg(number);
}

// The seeds CI always runs: each of them caught a find that began at the header, or an edit that did not
// reload the file, when those faults were planted on purpose.
constexpr quint64 kFixedSeeds[] = {7, 10, 13, 16};

int actionsFromEnvironment() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PALABRIX_ACTIONS", &ok);
    return ok && n > 0 ? n : 5000;
}

}  // namespace

class RandomRunTest : public QObject {
    Q_OBJECT

private slots:
    void randomActions_data();
    void randomActions();
};

void RandomRunTest::randomActions_data() {
    QTest::addColumn<quint64>("seed");
    bool replay = false;
    const quint64 given = qEnvironmentVariable("PALABRIX_SEED").toULongLong(&replay);
    if (replay) {
        QTest::addRow("seed %llu", static_cast<unsigned long long>(given)) << given;
        return;
    }
    if (Fixtures::inCi())
        for (const quint64 seed : kFixedSeeds)
            QTest::addRow("fixed seed %llu", static_cast<unsigned long long>(seed)) << seed;
    const auto clock = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    QTest::addRow("clock seed %llu", static_cast<unsigned long long>(clock)) << clock;
}

void RandomRunTest::randomActions() {
    QFETCH(quint64, seed);
    const int actions = actionsFromEnvironment();
    qInfo("random run: seed %llu, %d actions (replay with PALABRIX_SEED=%llu)", static_cast<unsigned long long>(seed),
          actions, static_cast<unsigned long long>(seed));
    previousHandler = qInstallMessageHandler(recordWarnings);
    bool passed = false;
    QString failure;
    {
        Form f;
        RandomRun run(f, seed, actions);
        passed = run.exec();
        failure = run.failure();
        qInfo("actions taken: %s", qPrintable(run.tally()));
    }
    qInstallMessageHandler(previousHandler);
    QVERIFY2(passed, qPrintable(failure));
}

QTEST_MAIN(RandomRunTest)
#include "test_randomrun.moc"
