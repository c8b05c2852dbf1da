#include "shell/ExitHandler.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Prompter.h"
#include "shell/MainWindow.h"
#include "vocabfile/FieldText.h"
#include "vocabfile/FileSelection.h"
#include "vocabfile/VdbFile.h"

namespace {

constexpr qint64 kRecord = static_cast<qint64>(VocabRecord::Size);

// The relearn file, open from the first step to the last. It is closed when this goes out of scope,
// also when the user gives up after a drive error.
class RelearnFile {
public:
    explicit RelearnFile(const QString& path) : file_(QDir::fromNativeSeparators(path)), shown_(path) {}

    FileResult open() {
        if (file_.isOpen())
            return FileResult::success();
        if (QFileInfo(file_.fileName()).isDir())
            return FileResult::failure(QStringLiteral("open"), shown_, QStringLiteral("It is a folder, not a file."));
        // Unbuffered, so a full disk shows at the write that meets it.
        if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            return FileResult::failure(QStringLiteral("open"), shown_, file_.errorString());
        position_ = 0;
        return FileResult::success();
    }

    qint64 size() const { return file_.size(); }

    FileResult write(qint64 recordNumber, const VocabRecord& record) {
        const qint64 offset = (recordNumber - 1) * kRecord;
        // A device such as /dev/full cannot seek: it is written where it stands.
        if (position_ != offset && !file_.isSequential() && !file_.seek(offset)) {
            position_ = -1;
            return FileResult::failure(QStringLiteral("write to"), shown_, file_.errorString());
        }
        position_ = offset;
        const VocabRecord::Bytes raw = record.bytes();
        if (file_.write(raw.data(), kRecord) != kRecord) {
            position_ = -1;
            return FileResult::failure(QStringLiteral("write to"), shown_, file_.errorString());
        }
        position_ += kRecord;
        return FileResult::success();
    }

    FileResult close() {
        file_.close();
        if (file_.error() != QFileDevice::NoError)
            return FileResult::failure(QStringLiteral("close"), shown_, file_.errorString());
        return FileResult::success();
    }

private:
    QFile file_;
    QString shown_;
    qint64 position_ = -1;
};

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(QDir::fromNativeSeparators(a));
    const QFileInfo fb(QDir::fromNativeSeparators(b));
    const QString ca = fa.canonicalFilePath();
    return ca.isEmpty() ? fa.absoluteFilePath() == fb.absoluteFilePath() : ca == fb.canonicalFilePath();
}

}  // namespace

ExitHandler::ExitHandler(MainWindow& form) : QObject(&form), form_(form) {
    connect(form.control<QAbstractButton>("cmdExit"), &QAbstractButton::clicked, this, &ExitHandler::exitClicked);
}

QString ExitHandler::relearnPath() const {
    return form_.state().ActiveDirectory + QStringLiteral("Relearn.vdb");
}

void ExitHandler::exitClicked() {
    AppState& s = form_.state();
    Prompter& prompter = *form_.services().prompter;
    if (s.MissedCount > 0) {
        const auto save =
            prompter.message(QStringLiteral("Save missed words to Relearn File?"), Prompter::applicationTitle(),
                             Prompter::Buttons::YesNo, Prompter::Icon::Question);
        if (save == Prompter::Answer::Yes) {
            if (!saveMissedWords())
                return;
            // The relearn file may be the active file: its tables must take in the records just added,
            // or a later add or delete would write over them.
            if (sameFile(relearnPath(), s.ActiveFilePath))
                form_.files().loadFile();
        }
        s.MissedCount = 0;
    }
    const auto quit = prompter.message(QStringLiteral("Really want to quit"), Prompter::applicationTitle(),
                                       Prompter::Buttons::YesNo, Prompter::Icon::Question);
    if (quit == Prompter::Answer::Yes)
        emit form_.programEnded();
}

bool ExitHandler::withRetry(const std::function<FileResult()>& step) {
    for (;;) {
        if (step())
            return true;
        const auto answer = form_.services().prompter->message(QStringLiteral("Put a disk in Drive A: and start over"),
                                                               QStringLiteral("Drive Error"),
                                                               Prompter::Buttons::OkCancel, Prompter::Icon::None);
        if (answer != Prompter::Answer::Ok)
            return false;
    }
}

bool ExitHandler::saveMissedWords() {
    AppState& s = form_.state();
    Prompter& prompter = *form_.services().prompter;
    const QString path = relearnPath();
    prompter.message(QStringLiteral("Saving to ") + path);

    RelearnFile file(path);
    if (!withRetry([&] { return file.open(); }))
        return false;
    qint64 n = VdbFile::roundedRecords(file.size());
    const qint64 count = s.MissedCount;

    // Nothing is written unless every entry fits under the 16-bit record numbers.
    if ((n == 0 ? 1 : n) + count > MaxRelearnRecords) {
        prompter.message(QStringLiteral("The relearn file %1 is full: it can hold %2 records. "
                                        "Nothing was saved; the missed words are kept.")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(MaxRelearnRecords),
                         Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return false;
    }

    if (n == 0) {
        VocabRecord& header = s.MissedWords[0];
        header.L1 = FieldText::blankFilled<VocabRecord::WordWidth>(QStringLiteral("Missed Words"));
        if (!withRetry([&] { return file.write(1, header); }))
            return false;
        n = 1;
    }
    for (qint64 i = 1; i <= count; ++i) {
        const VocabRecord& entry = s.MissedWords[static_cast<std::size_t>(i)];
        if (!withRetry([&] { return file.write(n + i, entry); }))
            return false;
    }
    if (!withRetry([&] { return file.close(); }))
        return false;
    s.MissedCount = 0;
    return true;
}
