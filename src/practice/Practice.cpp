// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/Practice.h"

#include "core/ActiveFile.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/PartOfSpeech.h"
#include "core/RandomSource.h"
#include "core/Score.h"
#include "form/FormContext.h"
#include "form/MenuStates.h"
#include "form/SharedCommands.h"
#include "form/SpokenEntry.h"
#include "platform/CuePlayer.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"
#include "practice/Pictures.h"
#include "ui/CodePageValidator.h"
#include "ui/ControlTable.h"
#include "ui/SayIt.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

#include <array>

namespace {

using ControlTable::Font;
using ControlTable::Kind;
using ControlTable::Row;
using namespace ControlTable;

constexpr Font Times12Bold{"Times New Roman", 12, true};
constexpr Font Times975Bold{"Times New Roman", 9.75, true};
constexpr Font Times2025{"Times New Roman", 20.25, false};

// clang-format off
const Row kSetSizeControls[] = {
    {.kind = Kind::MultiLineText, .name = "txtInstructions", .parent = "fraGetPuzSize",
     .caption = "Instructions:\r\n1.  Select Size of Set (Below)\r\n2.  Select File (Main Menu)\r\n3.  Select Manage, Play or \r\n     Hangman (Main Menu)\r\n",
     .x = 120, .y = 360, .width = 2655, .height = 1455, .font = {"MS Sans Serif", 8.25, true}, .flags = Locked | NoBorder, .accessibleName = "Instructions"},
    {.kind = Kind::Line, .name = "Line1", .parent = "fraGetPuzSize", .x = 120, .y = 1920, .width = 2775, .height = 1920},
    {.kind = Kind::Label, .name = "Label9", .parent = "fraGetPuzSize", .caption = "Select Size of Set", .x = 240, .y = 2040, .width = 2415, .height = 255, .font = MsSansSerif825},
    {.kind = Kind::Option, .name = "optFive", .parent = "fraGetPuzSize", .caption = "  5  (Best for learning)", .x = 240, .y = 2340, .width = 2535, .height = 255, .font = MsSansSerif825, .flags = Checked},
    {.kind = Kind::Option, .name = "OptTwenty", .parent = "fraGetPuzSize", .caption = "20  (Best for review)", .x = 240, .y = 2640, .width = 2535, .height = 255, .font = MsSansSerif825},
    {.kind = Kind::Button, .name = "cmdPuzSizeOK", .parent = "fraGetPuzSize", .caption = "OK", .x = 960, .y = 2940, .width = 975, .height = 375, .font = MsSansSerif825},
};

const Row kPanelControls[] = {
    // The input panel.
    {.kind = Kind::Label, .name = "lblMyInputL1", .parent = "fraMyInput", .x = 120, .y = 360, .width = 2415, .height = 420, .font = Times12Bold, .flags = Bordered | Centred, .accessibleName = "Word to translate"},
    {.kind = Kind::Label, .name = "lblPartOfSpeech", .parent = "fraMyInput", .x = 120, .y = 900, .width = 2415, .height = 300, .font = Times975Bold, .flags = Bordered | Centred | AutoSize, .accessibleName = "Part of Speech"},
    {.kind = Kind::TextBox, .name = "txtMyInputBoxGuess", .parent = "fraMyInput", .x = 120, .y = 1380, .width = 2415, .height = 420, .font = Times12Bold, .maxLength = 20, .accessibleName = "Your translation"},
    {.kind = Kind::Picture, .name = "imaMyInput1", .parent = "fraMyInput", .x = 1080, .y = 1920, .width = 480, .height = 480, .accessibleName = "Pencil"},
    {.kind = Kind::Button, .name = "cmdInputOkay", .parent = "fraMyInput", .caption = "Ok", .x = 1920, .y = 1980, .width = 615, .height = 375, .font = MsSansSerif825, .visible = false},
    // The message panel.
    {.kind = Kind::Label, .name = "lblmymsgbox", .parent = "fraMyMsgBox", .caption = "Msg", .x = 120, .y = 300, .font = Times2025, .flags = AutoSize},
    {.kind = Kind::Picture, .name = "imaSun", .parent = "fraMyMsgBox", .x = 120, .y = 960, .width = 480, .height = 480, .visible = false, .accessibleName = "Sun"},
    {.kind = Kind::Picture, .name = "imaCloud", .parent = "fraMyMsgBox", .x = 120, .y = 960, .width = 480, .height = 480, .visible = false, .accessibleName = "Rain cloud"},
    {.kind = Kind::Button, .name = "cmdMyMsgBoxOkay", .parent = "fraMyMsgBox", .caption = "Ok", .x = 720, .y = 1020, .width = 495, .height = 375, .font = MsSansSerif825},
};
// clang-format on

// The boxes and labels of the entry a verdict shows; the boxes in the order of an entry's fields.
std::array<QLineEdit*, 5> shownBoxes(const EntryControls& e) {
    return {e.txtL1, e.txtL21, e.txtL22, e.txtL1Example, e.txtL2Example};
}
std::array<QLabel*, 3> shownLabels(const EntryControls& e) {
    return {e.lblKeyWord, e.lblTranslation1, e.lblTranslation2};
}

}  // namespace

SetSizePanel SetSizePanel::resolve(const ControlTable::Handles& from) {
    return {PALABRIX_TAKE(from, txtInstructions), PALABRIX_TAKE(from, optFive), PALABRIX_TAKE(from, OptTwenty),
            PALABRIX_TAKE(from, cmdPuzSizeOK)};
}

PracticePanels PracticePanels::resolve(const ControlTable::Handles& from) {
    return {
        PALABRIX_TAKE(from, lblMyInputL1),
        PALABRIX_TAKE(from, lblPartOfSpeech),
        PALABRIX_TAKE(from, txtMyInputBoxGuess),
        PALABRIX_TAKE(from, imaMyInput1),
        PALABRIX_TAKE(from, cmdInputOkay),
        PALABRIX_TAKE(from, lblmymsgbox),
        PALABRIX_TAKE(from, imaSun),
        PALABRIX_TAKE(from, imaCloud),
        PALABRIX_TAKE(from, cmdMyMsgBoxOkay),
    };
}

Practice::Practice(FormContext& form) : QObject(&form.window()), form_(form), panels_(form, &PracticePanels::resolve) {
    form.buildControls(kSetSizeControls);
    form.buildControls(kPanelControls);
    setSize_ = SetSizePanel::resolve(form.handles());

    QPlainTextEdit* instructions = setSize_.txtInstructions;
    // A fixed background takes a fixed text colour with it, whatever the desktop's colour scheme.
    QPalette grey = instructions->palette();
    grey.setColor(QPalette::Base, QColor(Qt::lightGray));
    grey.setColor(QPalette::Text, QColor(Qt::black));
    instructions->setPalette(grey);
    // Five short lines that always fit: no scroll bars.
    instructions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    instructions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    connect(form.main().cmdSizeOfSet, &QAbstractButton::clicked, this, &Practice::sizeOfSetClicked);
    connect(setSize_.cmdPuzSizeOK, &QAbstractButton::clicked, this, &Practice::setSizeOk);
    for (QRadioButton* button : {setSize_.optFive, setSize_.OptTwenty}) {
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            focusSetSizeOk();
            // An arrow key picks an option by a click and then gives it the focus; once that is done,
            // the focus goes on to OK all the same.
            QTimer::singleShot(0, button, [this, button] {
                if (button->hasFocus())
                    focusSetSizeOk();
            });
        });
    }
    connect(form.main().cmdResetRS, &QAbstractButton::clicked, this, &Practice::resetScoreClicked);
    connect(form.main().cmdRunASet, &QAbstractButton::clicked, this, &Practice::runASet);

    form.whenBuilt([this] {
        const qreal ratio = form_.window().devicePixelRatioF();
        const PracticePanels& p = *panels_;
        p.imaSun->setPixmap(Pictures::sun(ratio));
        p.imaCloud->setPixmap(Pictures::cloud(ratio));
        p.imaMyInput1->setPixmap(Pictures::pencil(ratio));
        p.txtMyInputBoxGuess->setValidator(new CodePageValidator(p.txtMyInputBoxGuess));
        // The verdict's Ok takes Enter as well as the space bar, since it has the focus.
        p.cmdMyMsgBoxOkay->setAutoDefault(true);
        connect(p.cmdInputOkay, &QAbstractButton::clicked, this, &Practice::inputOkay);
        connect(p.cmdMyMsgBoxOkay, &QAbstractButton::clicked, this, &Practice::msgBoxOkay);
        connect(p.txtMyInputBoxGuess, &QLineEdit::returnPressed, p.cmdInputOkay, &QAbstractButton::click);
        Speaker* speaker = form_.services().speaker;
        SayIt::attach(p.lblMyInputL1, speaker, Speaker::Language::English);
        for (QLineEdit* typed : {p.txtMyInputBoxGuess, form_.entry().txtWrongAnswer})
            SayIt::attach(typed, speaker, Speaker::Language::Spanish);
    });
    // While a set runs, practice alone has the say: the English key word at any time, the right answer
    // and its example only once the verdict is up, never before the answer.
    form.addSpoken(&form.window(), [this]() -> std::optional<QList<Speaker::Text>> {
        if (!running_)
            return std::nullopt;
        if (!form_.main().fraMyMsgBox->isHidden())
            return SpokenEntry::keyWord(form_) + SpokenEntry::spanish(form_);
        if (!form_.main().fraMyInput->isHidden())
            return SayIt::in(Speaker::Language::English, {panels_->lblMyInputL1->text()});
        return QList<Speaker::Text>{};
    });
}

PanelWait& Practice::panelWait() {
    return form_.panelWait();
}

void Practice::focusSetSizeOk() {
    setSize_.cmdPuzSizeOK->setFocus();
}

void Practice::sizeOfSetClicked() {
    form_.main().fraGetPuzSize->show();
    MenuStates::apply(form_, MenuStates::Event::SizeOfSetPressed);
}

void Practice::setSizeOk() {
    AppState& s = form_.state();
    s.SetSize = setSize_.optFive->isChecked() ? 5 : 20;
    ActiveFile::updateEffectiveSetSize(s);
    form_.main().fraGetPuzSize->hide();
    // The panel stays usable while the user browses or plays Hangman, which hold Select File and Size of
    // Set back until they return to the menu; giving them back here would open a file over that screen.
    const bool browsing = !form_.main().fraEditFrame->isHidden();
    if (!browsing && !form_.commands().hangmanOpen())
        MenuStates::apply(form_, MenuStates::Event::SetSizeOk);
    form_.main().cmdSelectFile->setFocus();
}

void Practice::resetSessionScore() {
    AppState& s = form_.state();
    s.SessionRight = 0;
    s.SessionWrong = 0;
    s.SessionScore = 0.0;
}

void Practice::resetScoreClicked() {
    auto* label = form_.main().LblSessScore;
    if (label->text().toDouble() == 0.0)
        return;
    const auto answer =
        form_.services().prompter->message(QStringLiteral("Really want to reset score"), Prompter::applicationTitle(),
                                           Prompter::Buttons::YesNo, Prompter::Icon::Question);
    if (answer != Prompter::Answer::Yes)
        return;
    resetSessionScore();
    label->setText(QStringLiteral("000"));
}

void Practice::showScore() {
    form_.main().LblSessScore->setText(Score::scoreText(form_.state().SessionScore));
}

void Practice::leavePracticeScreen() {
    hideEntry();
    if (form_.panelWait().waiting())
        form_.panelWait().end(PanelWait::Outcome::Abandoned);
}

void Practice::inputOkay() {
    form_.main().fraMyInput->hide();
    form_.panelWait().end(PanelWait::Outcome::Confirmed);
}

void Practice::msgBoxOkay() {
    form_.main().fraMyMsgBox->hide();
    form_.panelWait().end(PanelWait::Outcome::Confirmed);
}

void Practice::enterPracticeMode() {
    const EntryControls& e = form_.entry();
    const MainControls& c = form_.main();
    for (QLabel* label : {e.lblKeyWord, e.lblTranslation1, e.lblTranslation2, e.lblYouEnteredSign}) label->hide();
    e.cmdGoToMainMenu->show();
    c.fraMenu->hide();
    form_.setEntryBoxesLocked(true);
    c.Frame1->hide();
    c.lblNumberWrong->setText(QStringLiteral("0"));
    c.lblNumberWrong->show();
    c.lblWrongSign->show();
    for (QWidget* w : ControlTable::Widgets{e.txtL1, e.txtL21, e.txtL22, e.txtL1Example, e.txtL2Example,
                                            e.txtPartOfSpeech, e.Label12})
        w->hide();
    for (QLabel* label : {c.Label4, c.Label10, c.lblEntriesLeftInDatabase, c.lblRecordsInPuz}) label->show();
}

void Practice::runASet() {
    // One set at a time; the menu is hidden while one runs, this only guards against a stray call.
    if (running_)
        return;
    AppState& s = form_.state();
    Prompter& prompter = *form_.services().prompter;
    RandomSource& random = *form_.services().random;

    if (s.ActiveFilePath.isEmpty()) {
        prompter.message(QStringLiteral("First select a database file"));
        return;
    }
    form_.main().Label1->setText(CodePage::decodeField(s.RecordPool[1].L1));
    form_.main().Label11->setText(CodePage::decodeField(s.RecordPool[1].L21));
    if (s.SetSize >= s.RecordCount) {
        prompter.message(QStringLiteral("Database too small to play"));
        return;
    }
    enterPracticeMode();
    random.seedFromClock();
    if (s.PoolCount <= s.SetSize) {
        prompter.message(QStringLiteral("Current database exhausted"));
        const MainControls& c = form_.main();
        for (QLabel* label : {c.lblEntriesLeftInDatabase, c.lblRecordsInPuz, c.lblR1, c.lblNumberWrong})
            label->setText(QStringLiteral("***"));
        return;
    }

    running_ = true;
    const QScopeGuard notRunning([this] { running_ = false; });
    if (Speaker* speaker = form_.services().speaker)
        speaker->prepare();
    set_.draw(s, random, s.EffectiveSetSize);
    form_.main().lblEntriesLeftInDatabase->setText(QString::number(s.PoolCount - 1));

    auto* remaining = form_.main().lblRecordsInPuz;
    for (;;) {
        remaining->setText(QString::number(set_.SetRemaining));
        if (set_.SetRemaining < 1)
            break;
        const VocabRecord& entry = set_.nextQuestion(random);
        QString typed;
        // Left through "Main Menu": nothing more of this set is asked or scored.
        if (!askForAnswer(entry, typed))
            return;
        const QString answer = FieldText::trimBlanks(typed);
        if (isRightAnswer(answer, entry)) {
            form_.services().cues->play(CuePlayer::Cue::Beeps);
            showEntry(entry, false, answer);
            if (!showVerdict(Verdict::Right))
                return;
            hideEntry();
            set_.answeredRight();
            scoreAnswer(s, true);
            showScore();
        } else {
            form_.services().cues->play(CuePlayer::Cue::Boops);
            set_.countWrong();
            form_.main().lblNumberWrong->setText(QString::number(set_.SetWrongCount));
            scoreAnswer(s, false);
            showScore();
            collectMissed(s, entry);
            showEntry(entry, true, answer);
            if (!showVerdict(Verdict::Wrong))
                return;
            hideEntry();
            set_.oweOneMore();
        }
    }
    endSet();
    // The set's end shows nothing of its own but the menu coming back, and sounds no cue.
    form_.showStatus(QStringLiteral("Set over: %1 words, %2 wrong answers. Session score %3.")
                         .arg(s.EffectiveSetSize)
                         .arg(set_.SetWrongCount)
                         .arg(Score::scoreText(s.SessionScore)));
}

bool Practice::askForAnswer(const VocabRecord& entry, QString& answer) {
    auto* panel = form_.main().fraMyInput;
    panel->setTitle(QStringLiteral("Enter Your Translation"));
    panel->show();
    panel->raise();
    const PracticePanels& p = *panels_;
    p.lblMyInputL1->setText(CodePage::decodeField(entry.L1));
    p.lblPartOfSpeech->setText(PartOfSpeechName(entry.PartOfSpeech));
    p.lblPartOfSpeech->adjustSize();
    form_.main().lblR1->setText(QString::number(entry.R1));
    QLineEdit* guess = p.txtMyInputBoxGuess;
    guess->setFocus();
    guess->clear();
    if (form_.panelWait().wait() != PanelWait::Outcome::Confirmed)
        return false;
    answer = guess->text();
    return true;
}

bool Practice::showVerdict(Verdict verdict) {
    const bool right = verdict == Verdict::Right;
    auto* panel = form_.main().fraMyMsgBox;
    panel->setTitle(right ? QStringLiteral("Success") : QStringLiteral("Failure"));
    const PracticePanels& p = *panels_;
    p.lblmymsgbox->setText(right ? QStringLiteral("Right") : QStringLiteral("Wrong"));
    p.lblmymsgbox->adjustSize();
    panel->show();
    panel->raise();
    p.imaSun->setVisible(right);
    p.imaCloud->setVisible(!right);
    p.cmdMyMsgBoxOkay->setFocus();
    return form_.panelWait().wait() == PanelWait::Outcome::Confirmed;
}

void Practice::showEntry(const VocabRecord& entry, bool withWrongAnswer, const QString& answer) {
    const QString texts[] = {CodePage::decodeField(entry.L1), CodePage::decodeField(entry.L21),
                             CodePage::decodeField(entry.L22), CodePage::decodeField(entry.L1Example),
                             CodePage::decodeField(entry.L2Example)};
    const EntryControls& e = form_.entry();
    const std::array<QLineEdit*, 5> boxes = shownBoxes(e);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->setText(texts[i]);
        boxes[i]->setCursorPosition(0);
        boxes[i]->show();
    }
    for (QLabel* label : shownLabels(e)) label->show();
    if (withWrongAnswer) {
        e.lblYouEnteredSign->show();
        e.txtWrongAnswer->setText(answer);
        e.txtWrongAnswer->show();
    }
}

void Practice::hideEntry() {
    const EntryControls& e = form_.entry();
    for (QLineEdit* box : shownBoxes(e)) box->hide();
    for (QLabel* label : shownLabels(e)) label->hide();
    for (QWidget* w : ControlTable::Widgets{e.txtPartOfSpeech, e.Label12, e.txtWrongAnswer, e.lblYouEnteredSign})
        w->hide();
}

void Practice::endSet() {
    form_.main().lblR1->setText(QStringLiteral("***"));
    form_.main().fraEditFrame->hide();
    form_.commands().goToMainMenu();
    form_.main().cmdRunASet->setFocus();
}
