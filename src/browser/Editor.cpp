// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/Editor.h"

#include "browser/KeyCodeFilter.h"
#include "browser/RecordView.h"
#include "core/ActiveFile.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/FileDigest.h"
#include "core/FilePath.h"
#include "core/LeadingNumber.h"
#include "core/RecordDeletion.h"
#include "core/VdbFile.h"
#include "form/FormContext.h"
#include "form/MenuStates.h"
#include "form/SharedCommands.h"
#include "platform/CuePlayer.h"
#include "platform/Prompter.h"
#include "session/ActiveFileSession.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include <array>

namespace {

const QString kPartOfSpeechHint = QStringLiteral(
    "The part of speech takes the digits 1 to 6 only: a code of the Parts of Speech list, such as 3 or 31.");

// What add mode shows, and hides again when it ends.
std::array<QWidget*, 10> addModeControls(const EntryControls& e) {
    return {e.txtL1,           e.txtL21,  e.txtL22,     e.txtL1Example,    e.txtL2Example,
            e.txtPartOfSpeech, e.Label12, e.lblKeyWord, e.lblTranslation1, e.lblTranslation2};
}

}  // namespace

EditButtons EditButtons::resolve(const ControlTable::Handles& from) {
    return {PALABRIX_TAKE(from, cmdAddNewEntry), PALABRIX_TAKE(from, cmdEditEntry),
            PALABRIX_TAKE(from, cmdDeleteEntry)};
}

Editor::Editor(FormContext& form, RecordView& browser, ActiveFileSession& session, QObject* parent)
    : QObject(parent), form_(form), buttons_(form, &EditButtons::resolve), browser_(browser), session_(session) {
    form.whenBuilt([this] {
        const EntryControls& e = form_.entry();
        connect(buttons_->cmdAddNewEntry, &QAbstractButton::clicked, this, &Editor::newEntry);
        connect(e.cmdUpdate, &QAbstractButton::clicked, this, &Editor::finishAdd);
        connect(e.cmdCancelNew, &QAbstractButton::clicked, this, &Editor::cancelAdd);
        connect(buttons_->cmdEditEntry, &QAbstractButton::clicked, this, &Editor::editEntry);
        connect(e.cmdCorrectRecord, &QAbstractButton::clicked, this, &Editor::confirmEdit);
        connect(buttons_->cmdDeleteEntry, &QAbstractButton::clicked, this, &Editor::deleteEntry);
        QLineEdit* pos = e.txtPartOfSpeech;
        new KeyCodeFilter(pos, [this, pos](int code) {
            const bool taken = partOfSpeechKey(code);
            // Only a character typed is told once why: Enter, Esc and Ctrl chords (control codes) type nothing.
            const bool typed = code < 0 || code >= 32;
            if (!taken && typed)
                form_.explainRefusal(pos, kPartOfSpeechHint);
            return taken;
        });
        // A locked box takes no Ctrl+Z of its own, so the window's reaches it from the browse screen.
        auto* undo = new QShortcut(QKeySequence::Undo, &form_.window());
        connect(undo, &QShortcut::activated, this, &Editor::undoDelete);
    });
}

void Editor::setEditButtonsEnabled(bool enabled) {
    const EditButtons& b = *buttons_;
    for (QAbstractButton* button : {b.cmdAddNewEntry, b.cmdEditEntry, b.cmdDeleteEntry}) button->setEnabled(enabled);
}

std::optional<VocabRecord> Editor::recordFromBoxes(std::int16_t number, char exampleFill) const {
    const EntryControls& e = form_.entry();
    // The validator stops typing and pasting only: text set through the accessibility interface (an
    // on-screen keyboard, dictation) arrives unchecked.
    for (QLineEdit* box : e.boxes()) {
        const QString value = box->text();
        for (qsizetype at = 0; at < value.size(); ++at) {
            const QChar ch = value.at(at);
            if (CodePage::fromUnicode(ch) >= 0)
                continue;
            const QString character = ch.isHighSurrogate() && at + 1 < value.size() ? value.mid(at, 2) : QString(ch);
            form_.services().prompter->message(
                QStringLiteral("The %1 box holds \"%2\", a character a VDB file cannot store. Nothing was written; "
                               "change the text and try again.")
                    .arg(box->accessibleName(), character),
                Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
            box->setFocus();
            return std::nullopt;
        }
    }
    const std::optional<std::int16_t> partOfSpeech = LeadingNumber::partOfSpeech(e.txtPartOfSpeech->text());
    if (!partOfSpeech) {
        form_.services().prompter->message(
            QStringLiteral("The part of speech must be a number no larger than 32767. Nothing was written."),
            Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        e.txtPartOfSpeech->setFocus();
        return std::nullopt;
    }
    VocabRecord r;
    r.L1 = FieldText::nulFilled<VocabRecord::WordWidth>(FieldText::trimBlanks(e.txtL1->text()));
    r.L21 = FieldText::nulFilled<VocabRecord::WordWidth>(FieldText::trimBlanks(e.txtL21->text()));
    r.L22 = FieldText::nulFilled<VocabRecord::WordWidth>(FieldText::trimBlanks(e.txtL22->text()));
    r.R1 = number;
    r.R2 = 1;
    r.L1Example = FieldText::filled<VocabRecord::ExampleWidth>(CodePage::encode(e.txtL1Example->text()), exampleFill);
    r.L2Example = FieldText::filled<VocabRecord::ExampleWidth>(CodePage::encode(e.txtL2Example->text()), exampleFill);
    r.PartOfSpeech = *partOfSpeech;
    return r;
}

void Editor::reportWriteFailure(const QString& message) {
    form_.services().prompter->message(message, Prompter::applicationTitle(), Prompter::Buttons::Ok,
                                       Prompter::Icon::Exclamation);
}

bool Editor::settled(const FileResult& result, const QString& notDone) {
    switch (session_.settle(result)) {
        case ActiveFileSession::Settled::Done:
            return true;
        case ActiveFileSession::Settled::NotWritten:
            leaveEditIfRefusedAgain();
            return false;
        case ActiveFileSession::Settled::Reloaded:
            if (mode_ == Mode::Editing)
                findEditedAgain();
            keepMode();
            leaveEditIfRefusedAgain();
            return false;
        case ActiveFileSession::Settled::Failed:
            break;
    }
    reportWriteFailure(result.messageWith(notDone));
    if (result.kind == FileResult::Kind::Unflushed) {
        // The file may well hold the change: it is loaded again and shows what it holds.
        if (mode_ == Mode::Editing)
            endEdit();
        else
            endAdd();
    } else if (mode_ == Mode::Editing) {
        leaveEditKeepingText();
    } else {
        // Add mode goes on with the entry in the boxes: Finish Add tries again, Cancel leaves.
        form_.entry().txtL1->setFocus();
    }
    return false;
}

// Edit mode has no Cancel: a Confirm Edit that would be refused again (the file gone and not written
// back, a file ending in a part record) leaves it, as "No" to "Want to edit another?" would, with what
// was typed still on display for Edit Entry to take up again. A reload after another program's change
// keeps edit mode: Confirm Edit can work now.
void Editor::leaveEditIfRefusedAgain() {
    if (mode_ == Mode::Editing && !writableNow())
        leaveEditKeepingText();
}

// After a reload a record number means nothing until the record is found again by what it holds:
// the nearest one that holds all the edited entry held; none, and no record is on display to write.
void Editor::findEditedAgain() {
    AppState& s = form_.state();
    auto sameEntry = [&](VocabRecord r) {
        r.R1 = edited_.R1;
        return r == edited_;
    };
    const std::int32_t was = s.CurrentRecord;
    for (std::int32_t d = 0; d <= std::max(was, s.RecordCount); ++d)
        for (const std::int32_t n : {was - d, was + d})
            if (n >= 1 && n <= s.RecordCount && sameEntry(s.RecordTable[static_cast<std::size_t>(n)])) {
                s.CurrentRecord = n;
                form_.main().lblR1->setText(QString::number(n));
                return;
            }
    s.CurrentRecord = 0;
    editedGone_ = true;
}

// Adding

void Editor::newEntry() {
    mode_ = Mode::Adding;
    setEditButtonsEnabled(false);
    MenuStates::apply(form_, MenuStates::Event::NewOrEditPressed);
    form_.main().Frame1->hide();
    // Find works with the browser's buttons, which add mode takes away.
    form_.main().frFind->hide();
    const EntryControls& e = form_.entry();
    for (QLineEdit* box : e.boxes()) box->clear();
    for (QWidget* w : addModeControls(e)) w->show();
    form_.setEntryBoxesLocked(false);
    e.txtL1->setFocus();
    e.cmdCancelNew->show();
    e.cmdUpdate->show();
}

void Editor::keepMode() {
    // A reload or a refusal above; the boxes keep what was typed, to be saved again. The menu goes
    // back the way the user came: the browser, then add or edit mode.
    MenuStates::apply(form_, MenuStates::Event::ManageFile);
    if (mode_ == Mode::Editing) {
        resumeEditing();
    } else {
        setEditButtonsEnabled(false);
        MenuStates::apply(form_, MenuStates::Event::NewOrEditPressed);
    }
    form_.entry().txtL1->setFocus();
}

void Editor::finishAdd() {
    AppState& s = form_.state();
    // Checked first, so that neither a refusal nor a reload below comes before a box's own message.
    if (!recordFromBoxes(0, ' '))
        return;
    if (s.RecordCount >= AppState::MaxRecords) {
        form_.services().prompter->message(
            QStringLiteral("%1 is full: a file holds at most %2 records. The entry was not added.")
                .arg(QDir::toNativeSeparators(s.ActiveFilePath), QString::number(AppState::MaxRecords)),
            Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return;
    }
    const std::int32_t n = s.RecordCount + 1;
    const std::optional<VocabRecord> record = recordFromBoxes(static_cast<std::int16_t>(n), ' ');
    if (!record)
        return;
    const FileResult r =
        VdbFile::writeRecord(s.ActiveFilePath, n, *record, VdbFile::Missing::Fail, &s.ActiveFileDigest);
    if (!settled(r, QStringLiteral("The entry was not added; it is still in the boxes.")))
        return;
    // "Another one" goes on without a reload: the file is known to hold this record now.
    s.ActiveFileDigest.noteRecord(n, record->bytes().data());
    ActiveFile::storeRecord(s, n, *record);
    s.RecordCount = n;
    form_.main().lblRecordsInFile->setText(QString::number(s.RecordCount - 1));
    const Prompter::Answer again =
        form_.services().prompter->message(QStringLiteral("Want to add another one?"), Prompter::applicationTitle(),
                                           Prompter::Buttons::YesNo, Prompter::Icon::Question);
    if (again == Prompter::Answer::Yes) {
        newEntry();
        return;
    }
    endAdd();
    form_.main().Frame1->show();
    s.CurrentRecord = s.RecordCount;
    browser_.showRecord();
}

void Editor::hideAddControls() {
    const EntryControls& e = form_.entry();
    for (QWidget* w : addModeControls(e)) w->hide();
    e.cmdCancelNew->hide();
    e.cmdUpdate->hide();
}

// Leaves add mode through a reload of the active file (the home file, after a copy elsewhere).
void Editor::endAdd() {
    AppState& s = form_.state();
    mode_ = Mode::Browse;
    hideAddControls();
    setEditButtonsEnabled(true);
    MenuStates::apply(form_, MenuStates::Event::AddOrEditEnded);
    if (s.HomeFileHeld) {
        s.ActiveFilePath = s.HomeFilePath;
        s.ActiveFileName = s.HomeFileName;
    }
    session_.loadFile();
    browser_.manageFile();
}

void Editor::cancelAdd() {
    mode_ = Mode::Browse;
    form_.main().Frame1->show();
    hideAddControls();
    MenuStates::apply(form_, MenuStates::Event::AddOrEditEnded);
    form_.main().cmdCloseScroll->setFocus();
    setEditButtonsEnabled(true);
}

// Editing

void Editor::editEntry() {
    if (!browser_.hasRecordOnDisplay()) {
        form_.services().prompter->message(QStringLiteral("No record selected."));
        return;
    }
    mode_ = Mode::Editing;
    editedGone_ = false;
    setEditButtonsEnabled(false);
    MenuStates::apply(form_, MenuStates::Event::NewOrEditPressed);
    form_.setEntryBoxesLocked(false);
    form_.entry().txtL1->setFocus();
    form_.entry().cmdCorrectRecord->show();
}

void Editor::resumeEditing() {
    setEditButtonsEnabled(false);
    MenuStates::apply(form_, MenuStates::Event::NewOrEditPressed);
    form_.setEntryBoxesLocked(false);
}

void Editor::confirmEdit() {
    AppState& s = form_.state();
    // Show First in a file without entries leaves no record to write; nor does a reload after another
    // program's change that left no record holding what was being edited.
    if (!browser_.hasRecordOnDisplay()) {
        if (editedGone_)
            form_.services().prompter->message(
                QStringLiteral("The entry you were editing is no longer in %1: another program changed or deleted "
                               "it. Nothing was written.")
                    .arg(FilePath::shown(s.ActiveFilePath)),
                Prompter::applicationTitle(), Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        else
            form_.services().prompter->message(QStringLiteral("No record selected."));
        return;
    }
    editedGone_ = false;
    if (!recordFromBoxes(0, '\0'))
        return;
    const std::int32_t k = s.CurrentRecord;
    edited_ = s.RecordTable[static_cast<std::size_t>(k)];
    const std::optional<VocabRecord> record = recordFromBoxes(static_cast<std::int16_t>(k), '\0');
    if (!record)
        return;
    const FileResult r =
        VdbFile::writeRecord(s.ActiveFilePath, k, *record, VdbFile::Missing::Fail, &s.ActiveFileDigest);
    if (!settled(r, QStringLiteral("The record was not changed; what you typed is still on display, and Edit "
                                   "Entry lets you try again.")))
        return;
    s.ActiveFileDigest.noteRecord(k, record->bytes().data());
    ActiveFile::storeRecord(s, k, *record);
    const Prompter::Answer again = form_.services().prompter->message(
        QStringLiteral("Want to edit another?"), Prompter::applicationTitle(), Prompter::Buttons::YesNo);
    if (again == Prompter::Answer::Yes) {
        editEntry();
        return;
    }
    endEdit();
}

bool Editor::writableNow() const {
    const AppState& s = form_.state();
    return FileCheck::compare(s.ActiveFilePath, s.ActiveFileDigest).verdict == FileCheck::Verdict::Same &&
           FileCheck::wholeRecords(s.ActiveFileDigest.length());
}

void Editor::leaveEditKeepingText() {
    mode_ = Mode::Browse;
    form_.entry().cmdCorrectRecord->hide();
    setEditButtonsEnabled(true);
    MenuStates::apply(form_, MenuStates::Event::ManageFile);
    MenuStates::apply(form_, MenuStates::Event::AddOrEditEnded);
    form_.main().Frame1->show();
    form_.setEntryBoxesLocked(true);
    buttons_->cmdEditEntry->setFocus();
    form_.showStatus(QStringLiteral("The change was not saved. It is still on display: Edit Entry takes it up again."));
}

void Editor::endEdit() {
    mode_ = Mode::Browse;
    session_.loadFile();
    browser_.manageFile();
    form_.entry().cmdCorrectRecord->hide();
    setEditButtonsEnabled(true);
    MenuStates::apply(form_, MenuStates::Event::AddOrEditEnded);
    form_.main().Frame1->show();
    form_.setEntryBoxesLocked(true);
}

// Deleting

void Editor::deleteEntry() {
    AppState& s = form_.state();
    if (!browser_.hasRecordOnDisplay()) {
        form_.services().prompter->message(QStringLiteral("No record selected."));
        return;
    }
    if (form_.services().prompter->message(QStringLiteral("Delete this record?"), Prompter::applicationTitle(),
                                           Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return;
    form_.commands().returnToMainMenu();
    const std::int32_t k = s.CurrentRecord;
    // The file as it is now, for Ctrl+Z to put back; without it the deletion goes on, with no undo.
    const std::optional<QByteArray> before = FileCheck::bytesIfSame(s.ActiveFilePath, s.ActiveFileDigest);
    deleted_.reset();
    const FileResult r = RecordDeletion::write(s.ActiveFilePath, s.RecordTable, s.RecordCount, k, &s.ActiveFileDigest);
    if (const auto settled = session_.settle(r);
        settled == ActiveFileSession::Settled::NotWritten || settled == ActiveFileSession::Settled::Reloaded) {
        browser_.manageFile();
        return;
    }
    if (!r) {
        // Not on the disk for sure: said, though the file holds the change. Otherwise the new contents
        // never replaced the file, so it holds every record still.
        reportWriteFailure(r.messageWith(QStringLiteral("The record was not deleted; the file is as it was.")));
        if (r.kind != FileResult::Kind::Unflushed) {
            session_.loadFile();
            browser_.manageFile();
            return;
        }
    }
    session_.loadFile();
    if (before && r) {
        const qsizetype at = qsizetype(k - 1) * VocabRecord::Size;
        deleted_ = DeletedEntry{s.ActiveFilePath, k, *before, before->mid(at, VocabRecord::Size), s.ActiveFileDigest};
        form_.showStatus(QStringLiteral("Record %1 deleted. Ctrl+Z puts it back.").arg(k));
    }
    browser_.manageFile();
    --s.CurrentRecord;
    browser_.showRecord();
}

bool Editor::canUndoDelete() const {
    const AppState& s = form_.state();
    // Any other write, or another file loaded, since the deletion: there is nothing to undo.
    return deleted_ && deleted_->path == s.ActiveFilePath && deleted_->after == s.ActiveFileDigest;
}

void Editor::undoDelete() {
    AppState& s = form_.state();
    // Browse mode only: the browser up, neither adding nor editing.
    if (mode_ != Mode::Browse || !form_.main().Frame1->isVisible() || !form_.main().fraEditFrame->isVisible())
        return;
    if (!canUndoDelete()) {
        deleted_.reset();
        form_.services().cues->play(CuePlayer::Cue::Boops);
        form_.showStatus(
            QStringLiteral("Nothing to undo: Ctrl+Z puts back only the entry the last Delete Entry took, "
                           "before anything else is written."));
        return;
    }
    const DeletedEntry undo = *deleted_;
    QByteArray bytes = undo.before;
    std::int32_t record = undo.record;
    if (bytes.isEmpty()) {
        // The file as another program left it, with the entry at its old place or, where the file is
        // shorter now, after its last record.
        const std::optional<QByteArray> now = FileCheck::bytesIfSame(s.ActiveFilePath, s.ActiveFileDigest);
        if (!now) {
            if (session_.loadFile()) {
                deleted_->after = s.ActiveFileDigest;
                form_.showStatus(entryNotPutBack(record));
            } else {
                deleted_.reset();
            }
            browser_.manageFile();
            return;
        }
        record = std::min<std::int32_t>(record, static_cast<std::int32_t>(now->size() / VocabRecord::Size) + 1);
        const qsizetype at = qsizetype(record - 1) * VocabRecord::Size;
        bytes = now->left(at) + undo.entry + now->mid(at);
    }
    const FileResult r = VdbFile::replaceAll(undo.path, bytes, &s.ActiveFileDigest);
    switch (session_.settle(r)) {
        case ActiveFileSession::Settled::Done:
            break;
        case ActiveFileSession::Settled::NotWritten:
            deleted_.reset();
            browser_.manageFile();
            return;
        case ActiveFileSession::Settled::Reloaded:
            // Kept: the entry is not lost because somebody else wrote to the file meanwhile.
            deleted_->before.clear();
            deleted_->after = s.ActiveFileDigest;
            browser_.manageFile();
            form_.showStatus(entryNotPutBack(record));
            return;
        case ActiveFileSession::Settled::Failed:
            reportWriteFailure(r.messageWith(QStringLiteral("The entry was not put back.")));
            if (r.kind != FileResult::Kind::Unflushed)
                return;
            break;
    }
    deleted_.reset();
    session_.loadFile();
    browser_.manageFile();
    s.CurrentRecord = record;
    browser_.showRecord();
    form_.showStatus(QStringLiteral("The deleted entry is back as record %1.").arg(record));
}

QString Editor::entryNotPutBack(std::int32_t record) const {
    const QString key = FieldText::trimBlanks(CodePage::decodeField(deleted_->entry.constData(), 20));
    return QStringLiteral(
               "The deleted entry \"%1\" was not put back: another program changed %2. Ctrl+Z puts it "
               "back into the file as it is now, as record %3.")
        .arg(key, FilePath::shown(form_.state().ActiveFilePath), QString::number(record));
}
