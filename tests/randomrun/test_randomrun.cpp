// A long random run over the real main window: thousands of user actions drawn from a seeded generator
// among those a user could take at that moment (only visible, enabled controls; only the chooser while it
// is up), over real VDB files in a temporary folder. After every action the record table must match the
// active file on disk, every file must hold whole records, no temporary file may be left, and every
// message box must be one the action was expected to show.
//
// The seed is printed at the start and with every failure. To replay a failure:
//   PALABRIX_SEED=<seed> ctest --test-dir <build folder> -R test_randomrun --output-on-failure
// or run the program itself: PALABRIX_SEED=<seed> QT_QPA_PLATFORM=offscreen ./test_randomrun
// PALABRIX_ACTIONS=<n> sets the number of actions (3000 by default) for a longer run; PALABRIX_TRACE=1
// prints each action as it is taken.

#include "Fixtures.h"

#include "browser/Browser.h"
#include "hangman/Hangman.h"
#include "hangman/HangmanWindow.h"
#include "practice/Practice.h"
#include "shell/ExitHandler.h"
#include "shell/Shell.h"
#include "ui/FileLists.h"
#include "vocabfile/CodePage.h"
#include "vocabfile/FileChooser.h"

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
#include <deque>
#include <functional>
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
    for (int i = 0; i < count; ++i)
        out += QString::fromUtf8(parts[dice.between(0, partCount - 1)]);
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

// Types each character as one key press carrying its text (QTest's keyClicks takes ASCII only).
void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        const char16_t u = ch.toUpper().unicode();
        const Qt::Key key = u < 0x100 ? Qt::Key(u) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, w, key, QString(ch), Qt::NoModifier);
    }
}

// Empties a box the way a user does: End, then Backspace over every character.
void clearBox(QLineEdit* box) {
    QTest::keyClick(box, Qt::Key_End);
    for (qsizetype i = box->text().size(); i > 0; --i)
        QTest::keyClick(box, Qt::Key_Backspace);
}

QString field(const VocabRecord::Word& w) {
    return CodePage::decodeField(w);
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
        for (const char* name : {"main.vdb", "small.vdb", "one.vdb", "empty.vdb", "fresh.vdb", "Relearn.vdb"})
            known_.insert(QString::fromLatin1(name));
        Fixtures::writeFile(f_.path(QStringLiteral("main.vdb")),
                            Fixtures::bytesOf(vocabulary(dice_, QStringLiteral("Palabras"), 30)));
        Fixtures::writeFile(f_.path(QStringLiteral("small.vdb")),
                            Fixtures::bytesOf(vocabulary(dice_, QStringLiteral("Pocas"), 3)));
        Fixtures::writeFile(f_.path(QStringLiteral("one.vdb")),
                            Fixtures::bytesOf(vocabulary(dice_, QStringLiteral("Nada"), 0)));
        Fixtures::writeFile(f_.path(QStringLiteral("empty.vdb")), {});
        f_.sv().prompter.onMessage = [this](const ScriptedPrompter::Message& m) { messageShown(m); };
        buildActions();
    }

    // Runs every action; false after the first failure (see failure()).
    bool exec() {
        if (!f_.loadPath(f_.path(QStringLiteral("main.vdb"))))
            fail(QStringLiteral("the first file did not load"));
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
    int done() const { return std::min(actionNo_, actions_); }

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
        if (++actionNo_ > actions_) {
            finishing_ = true;
            return;
        }
        while (f_.sv().random.draws.size() < 64)
            f_.sv().random.draws.push_back(dice_.unit());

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
        if (w().practice().panelWait().waiting()) {
            QTimer::singleShot(0, this, &RandomRun::step);
            QTest::mouseClick(w().control<QAbstractButton>("cmdGoToMainMenu"), Qt::LeftButton);
            return;
        }
        loop_.quit();
    }

    void afterAction(bool withTables) {
        if (failed_)
            return;
        for (const Expected& e : expected_)
            if (!e.optional)
                return fail(QStringLiteral("the message \"%1\" did not come").arg(e.text));
        expected_.clear();
        if (prompter().unexpected != 0)
            return fail(QStringLiteral("%1 message boxes came unexpected").arg(prompter().unexpected));
        if (!prompter().inputs.empty())
            return fail(QStringLiteral("the input box did not come"));
        if (!qtWarnings().isEmpty())
            return fail(QStringLiteral("Qt warned: ") + qtWarnings().join(QStringLiteral(" | ")));
        checkFolder();
        if (withTables)
            checkTables();
    }

    void checkFolder() {
        const QDir dir(folder_);
        const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& fi : entries) {
            if (!known_.contains(fi.fileName()))
                return fail(QStringLiteral("%1 was left in the folder").arg(fi.fileName()));
            if (!fi.isFile() || fi.size() % kRecord != 0)
                return fail(QStringLiteral("%1 is %2 bytes long, not a whole number of records")
                                .arg(fi.fileName())
                                .arg(fi.size()));
        }
    }

    void checkTables() {
        if (failed_ || s().ActiveFilePath.isEmpty())
            return;
        const QString path = s().ActiveFilePath;
        if (!QFileInfo(path).isFile())
            return fail(QStringLiteral("the active file %1 is not there").arg(path));
        const QByteArray bytes = Fixtures::readFile(path);
        const qsizetype count = std::max<qsizetype>(1, bytes.size() / kRecord);
        if (s().RecordCount != count)
            return fail(QStringLiteral("RecordCount is %1, the file %2 holds %3 records")
                            .arg(s().RecordCount)
                            .arg(QFileInfo(path).fileName())
                            .arg(count));
        for (qsizetype n = 1; n <= count; ++n) {
            const VocabRecord& slot = s().RecordTable[static_cast<std::size_t>(n)];
            if (slot.R1 != n || slot.R2 != 1)
                return fail(QStringLiteral("RecordTable(%1) holds R1 %2 and R2 %3").arg(n).arg(slot.R1).arg(slot.R2));
            const auto raw = slot.bytes();
            QByteArray table(raw.data(), kRecord);
            QByteArray disk = bytes.mid((n - 1) * kRecord, kRecord);
            disk.resize(kRecord, '\0');
            table.replace(60, 4, disk.mid(60, 4));  // R1 and R2, as the load sets them
            if (table != disk)
                return fail(QStringLiteral("RecordTable(%1) differs from record %1 of %2")
                                .arg(n)
                                .arg(QFileInfo(path).fileName()));
        }
        const QString shown = w().control<QLabel>("lblRecordsInFile")->text();
        if (shown != QString::number(count - 1))
            return fail(QStringLiteral("the window shows %1 entries, the file holds %2").arg(shown).arg(count - 1));
    }

    // The records of the active file as they are on disk (a short or missing record reads as zeros).
    std::vector<QByteArray> diskRecords() {
        const QByteArray bytes = Fixtures::readFile(s().ActiveFilePath);
        const qsizetype count = std::max<qsizetype>(1, bytes.size() / kRecord);
        std::vector<QByteArray> out{QByteArray()};
        for (qsizetype n = 1; n <= count; ++n) {
            QByteArray r = bytes.mid((n - 1) * kRecord, kRecord);
            r.resize(kRecord, '\0');
            out.push_back(r);
        }
        return out;
    }

    // Whether Edit, Delete and Confirm Edit have a record of the file on display.
    bool recordOnDisplay() {
        return !s().ActiveFilePath.isEmpty() && !w().control("txtL1")->isHidden() && s().CurrentRecord >= 1 &&
               s().CurrentRecord <= s().RecordCount;
    }

    // The part-of-speech box must hold a number that fits 16 bits (it takes only digits).
    void expectPartOfSpeech(const QString& followedBy, Answer answer) {
        const QString text = w().control<QLineEdit>("txtPartOfSpeech")->text();
        bool ok = false;
        const double n = text.isEmpty() ? 0 : text.toDouble(&ok);
        if (!text.isEmpty() && (!ok || n > 32767))
            expect(QStringLiteral("The part of speech must be a number no larger than 32767. Nothing was written."));
        else
            expect(followedBy, answer);
    }

    QString randomText(int maxLength) {
        static const QString alphabet =
            QStringLiteral("abcdefghijklmnopqrstuvwxyz    ABCáéíóúñü¿¡'-.,0123456789\u20ac\u0100\u03a9");
        QString out;
        const int length = dice_.between(0, maxLength);
        for (int i = 0; i < length; ++i)
            out += alphabet.at(dice_.between(0, int(alphabet.size()) - 1));
        return out;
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

    void addHangmanButton(const char* name, int weight, std::function<void()> expectations = {}) {
        actions.push_back({QStringLiteral("Hangman ") + QString::fromLatin1(name), weight,
                           [this, name] { return usable(hw().control(name)); },
                           [this, name, expectations] {
                               if (expectations)
                                   expectations();
                               QTest::mouseClick(hw().control<QAbstractButton>(name), Qt::LeftButton);
                           }});
    }

    void addChooserAction(const char* name, int weight, std::function<void(FileChooser&)> act) {
        actions.push_back({QStringLiteral("chooser ") + QString::fromLatin1(name), weight,
                           [] { return chooser() != nullptr; }, [act] { act(*chooser()); }, true});
    }

    void buildActions();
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
            if (save == Answer::Yes)
                expect(QStringLiteral("Saving to ") + w().shell().exitHandler().relearnPath());
        }
        expect(QStringLiteral("Really want to quit"), Answer::No);
    });
    addButton("cmdGoToMainMenu", 2);
    addButton("cmdLaunchDictionary", 1, [this] {
        expect(QStringLiteral("Dictionary not found\rYou must provide your own dictionary.\rInstructions are in "
                              "Read.Me files"));
    });
    addButton("cmdResetRS", 1, [this] {
        if (w().control<QLabel>("LblSessScore")->text().toDouble() != 0.0)
            expect(QStringLiteral("Really want to reset score"), yesOrNo());
    });
    // Print File, Copy to another file (cmdTransfer) and Two files into one file (cmdConcantenate) join
    // here as their windows land, each with the messages it shows and the files it may write added to
    // known_.

    // The browser.
    addButton("cmdShowFirst", 3);
    addButton("cmdShowNext", 5);
    addButton("cmdShowPrevious", 4);
    addButton("cmdShowLast", 2);
    addButton("cmdGoTo", 3, [this] {
        const int kind = dice_.between(0, 5);
        if (kind == 0)
            prompter().type(std::nullopt);
        else if (kind == 1)
            prompter().type(randomText(6));
        else
            prompter().type(QString::number(dice_.between(-2, s().RecordCount + 3)));
    });
    actions.push_back({QStringLiteral("&Find"), 4, [this] { return usable(mainButton("cmdBroswerFind")); }, [this] {
                           findFresh_ = true;
                           findPending_ = true;
                           findStartKnown_ = true;
                           QTest::mouseClick(mainButton("cmdBroswerFind"), Qt::LeftButton);
                       }});
    actions.push_back({QStringLiteral("find key"), 12, [this] { return usable(w().control("txtFind")); },
                       [this] { findKey(); }});
    addButton("cmdCloseFind", 2);

    // Adding, editing, deleting.
    addButton("cmdAddNewEntry", 3);
    addButton("cmdEditEntry", 3, [this] {
        if (!recordOnDisplay())
            expect(QStringLiteral("No record selected."));
    });
    addButton("cmdDeleteEntry", 2, [this] {
        if (!recordOnDisplay())
            expect(QStringLiteral("No record selected."));
        else
            expect(QStringLiteral("Delete this record?"), yesOrNo());
    });
    addButton("cmdUpdate", 3, [this] { expectPartOfSpeech(QStringLiteral("Want to add another one?"), yesOrNo()); });
    addButton("cmdCorrectRecord", 3, [this] {
        if (!recordOnDisplay())
            expect(QStringLiteral("No record selected."));
        else
            expectPartOfSpeech(QStringLiteral("Want to edit another?"), yesOrNo());
    });
    addButton("cmdCancelNew", 1);
    actions.push_back({QStringLiteral("type into an entry box"), 8,
                       [this] {
                           for (const char* name : Browser::kEntryBoxes) {
                               auto* box = w().control<QLineEdit>(name);
                               if (usable(box) && !box->isReadOnly())
                                   return true;
                           }
                           return false;
                       },
                       [this] { typeIntoEntry(); }});

    // Practice: the answer panel and the verdict wait in a nested event loop.
    actions.push_back({QStringLiteral("answer"), 12,
                       [this] {
                           return usable(w().control("txtMyInputBoxGuess")) &&
                                  w().practice().panelWait().waiting();
                       },
                       [this] { answerQuestion(); }});
    addButton("cmdMyMsgBoxOkay", 10);
    actions.push_back({QStringLiteral("Enter on the verdict"), 4,
                       [this] {
                           return usable(mainButton("cmdMyMsgBoxOkay")) &&
                                  w().focusWidget() == mainButton("cmdMyMsgBoxOkay");
                       },
                       [this] { QTest::keyClick(w().focusWidget(), Qt::Key_Return); }});

    // Hangman.
    auto newWord = [this] {
        const bool random = hw().control<QRadioButton>("optRandom")->isChecked();
        if (s().RecordCount < 2 || (!random && s().HangmanPosition >= s().RecordCount))
            expect(QStringLiteral("Database exhausted"));
    };
    addHangmanButton("cmdNewWord", 3, newWord);
    addHangmanButton("cmdNewWordDup", 1, newWord);
    addHangmanButton("optRandom", 1);
    addHangmanButton("optSequential", 1);
    addHangmanButton("cmdMainMenu", 2);
    actions.push_back({QStringLiteral("Hangman letter"), 10,
                       [this] {
                           for (int k = 0; k < HangmanGame::KeyCount; ++k)
                               if (usable(hw().letterBox(k)))
                                   return true;
                           return false;
                       },
                       [this] {
                           std::vector<QLineEdit*> open;
                           for (int k = 0; k < HangmanGame::KeyCount; ++k)
                               if (usable(hw().letterBox(k)))
                                   open.push_back(hw().letterBox(k));
                           QTest::mouseClick(dice_.pick(open), Qt::LeftButton);
                       }});

    // The chooser, modal: only its own controls.
    addChooserAction("click a file", 4, [this](FileChooser& c) {
        auto* list = c.findChild<FileList*>(QStringLiteral("filFiles"));
        if (list->count() == 0)
            return;
        const QRect rect = list->visualItemRect(list->item(dice_.between(0, list->count() - 1)));
        if (!rect.isEmpty())
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    });
    addChooserAction("double-click a file", 2, [this](FileChooser& c) {
        auto* list = c.findChild<FileList*>(QStringLiteral("filFiles"));
        if (list->count() == 0)
            return;
        const QRect rect = list->visualItemRect(list->item(dice_.between(0, list->count() - 1)));
        if (!rect.isEmpty())
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    });
    addChooserAction("type a name", 3, [this](FileChooser& c) {
        auto* box = c.findChild<QLineEdit*>(QStringLiteral("txtFileName"));
        clearBox(box);
        QStringList names = known_.values();
        names.sort();  // the hash order changes from run to run
        if (dice_.chance(0.9))
            typeText(box, dice_.pick(names));
    });
    auto emptyName = [this](FileChooser& c) {
        if (c.findChild<QLineEdit*>(QStringLiteral("txtFileName"))->text().isEmpty())
            expect(QStringLiteral("You must first select a file!"));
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
    std::vector<QLineEdit*> open;
    for (const char* name : Browser::kEntryBoxes) {
        auto* box = w().control<QLineEdit>(name);
        if (usable(box) && !box->isReadOnly())
            open.push_back(box);
    }
    QLineEdit* box = dice_.pick(open);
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
    QTest::keyClick(guess, Qt::Key_Return);
}

quint64 seedFromEnvironment() {
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("PALABRIX_SEED").toULongLong(&ok);
    return ok ? seed : static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
}

int actionsFromEnvironment() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PALABRIX_ACTIONS", &ok);
    return ok && n > 0 ? n : 3000;
}

}  // namespace

class RandomRunTest : public QObject {
    Q_OBJECT

private slots:
    void randomActions();
};

void RandomRunTest::randomActions() {
    const quint64 seed = seedFromEnvironment();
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
