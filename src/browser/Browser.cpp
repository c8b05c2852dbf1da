// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/Browser.h"

#include "browser/Editor.h"
#include "browser/Finder.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/LeadingNumber.h"
#include "form/FormContext.h"
#include "form/MenuStates.h"
#include "form/SpokenEntry.h"
#include "platform/CuePlayer.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"
#include "ui/CodePageValidator.h"
#include "ui/ControlTable.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace {

using ControlTable::Kind;
using ControlTable::Row;
constexpr ControlTable::Font Sans = ControlTable::MsSansSerif825;

// clang-format off
const Row kBrowserControls[] = {
    {.kind = Kind::Button, .name = "cmdShowFirst", .parent = "Frame1", .caption = "Show First", .x = 120, .y = 360, .width = 975, .height = 435, .font = Sans, .tooltip = "Make the first entry in the VDB file the current entry"},
    {.kind = Kind::Button, .name = "cmdShowNext", .parent = "Frame1", .caption = "Show Next ", .x = 120, .y = 840, .width = 975, .height = 435, .font = Sans, .tooltip = "Move forward one entry in the VDB file"},
    {.kind = Kind::Button, .name = "cmdGoTo", .parent = "Frame1", .caption = "Go To # ...", .x = 120, .y = 1320, .width = 975, .height = 435, .font = Sans, .tooltip = "Make the named entry in the VDB file the current entry"},
    {.kind = Kind::Button, .name = "cmdShowPrevious", .parent = "Frame1", .caption = "Show Previous", .x = 120, .y = 1800, .width = 975, .height = 435, .font = Sans, .tooltip = "Move back one entry in the VDB file"},
    {.kind = Kind::Button, .name = "cmdShowLast", .parent = "Frame1", .caption = "Show Last", .x = 120, .y = 2280, .width = 975, .height = 435, .font = Sans, .tooltip = "Make the last entry in the VDB file the current entry"},
    {.kind = Kind::Button, .name = "cmdBroswerFind", .parent = "Frame1", .caption = "&Find", .x = 120, .y = 2760, .width = 975, .height = 435, .font = Sans, .tooltip = "Search the active VDB file for a particular entry"},
    {.kind = Kind::Button, .name = "cmdTransfer", .parent = "Frame1", .caption = "Copy to another file", .x = 120, .y = 3240, .width = 975, .height = 495, .font = Sans, .tooltip = "Copy the current entry to a different VDB file"},
    {.kind = Kind::Button, .name = "cmdConcantenate", .parent = "Frame1", .caption = "Two files into one file", .x = 120, .y = 3780, .width = 975, .height = 495, .font = Sans, .tooltip = "Combine two VDB files into one VDB file"},

    {.kind = Kind::Button, .name = "cmdAddNewEntry", .parent = "fraEditFrame", .caption = "New Entry", .x = 120, .y = 300, .width = 915, .height = 435, .font = Sans},
    {.kind = Kind::Button, .name = "cmdEditEntry", .parent = "fraEditFrame", .caption = "Edit Entry", .x = 1110, .y = 300, .width = 915, .height = 435, .font = Sans, .tooltip = "Edit displayed entry"},
    {.kind = Kind::Button, .name = "cmdDeleteEntry", .parent = "fraEditFrame", .caption = "Delete  Entry", .x = 2100, .y = 300, .width = 915, .height = 435, .font = Sans, .tooltip = "Delete displayed entry"},

    // The find panel.
    {.kind = Kind::Label, .name = "Label31", .parent = "frFind", .caption = "Searching for:", .x = 120, .y = 300, .width = 2175, .height = 255, .font = Sans},
    {.kind = Kind::TextBox, .name = "txtFind", .parent = "frFind", .x = 120, .y = 600, .width = 2175, .height = 375, .accessibleName = "Searching for"},
    {.kind = Kind::Label, .name = "Label30", .parent = "frFind", .caption = "Possible hits:", .x = 120, .y = 1140, .width = 2175, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblFindEntry", .parent = "frFind", .x = 120, .y = 1440, .width = 2175, .height = 375, .flags = ControlTable::Bordered, .labelledBy = "Label30"},
    {.kind = Kind::Label, .name = "Label29", .parent = "frFind", .caption = "Record No.", .x = 120, .y = 2040, .width = 1035, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblFindRN", .parent = "frFind", .x = 1200, .y = 1980, .width = 1095, .height = 375, .flags = ControlTable::Bordered | ControlTable::Centred, .labelledBy = "Label29"},
    {.kind = Kind::Button, .name = "cmdCloseFind", .parent = "frFind", .caption = "Close", .x = 480, .y = 3360, .width = 1455, .height = 495, .font = Sans},

    // The legend of the part-of-speech codes.
    {.kind = Kind::Label, .name = "lblLegend1", .parent = "fraPartsOfSpeech", .caption = "  1   Adjective", .x = 240, .y = 300, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend2", .parent = "fraPartsOfSpeech", .caption = "11   Adjective Ser", .x = 240, .y = 555, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend3", .parent = "fraPartsOfSpeech", .caption = "12   Adjective  Estar", .x = 240, .y = 810, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend4", .parent = "fraPartsOfSpeech", .caption = "  2   Adverb", .x = 240, .y = 1065, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend5", .parent = "fraPartsOfSpeech", .caption = "  3   Noun", .x = 240, .y = 1320, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend6", .parent = "fraPartsOfSpeech", .caption = "31   Fem.Noun", .x = 240, .y = 1575, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend7", .parent = "fraPartsOfSpeech", .caption = "32   Masc. Noun", .x = 240, .y = 1830, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend8", .parent = "fraPartsOfSpeech", .caption = "  4   Verb", .x = 240, .y = 2085, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend9", .parent = "fraPartsOfSpeech", .caption = "41   Transitive Verb", .x = 240, .y = 2340, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend10", .parent = "fraPartsOfSpeech", .caption = "42   Intr. Verb", .x = 240, .y = 2595, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend11", .parent = "fraPartsOfSpeech", .caption = "  5   Miscellaneous", .x = 240, .y = 2850, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend12", .parent = "fraPartsOfSpeech", .caption = "51  Interjection", .x = 240, .y = 3105, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend13", .parent = "fraPartsOfSpeech", .caption = "52  Conjuction", .x = 240, .y = 3360, .width = 2055, .height = 255, .font = Sans},
    {.kind = Kind::Label, .name = "lblLegend14", .parent = "fraPartsOfSpeech", .caption = "6   Preposition", .x = 240, .y = 3615, .width = 2055, .height = 255, .font = Sans},
};
// clang-format on

// A field as the browser shows it: up to its first NUL, blanks trimmed.
template <class Field>
QString shown(const Field& field) {
    return FieldText::trimBlanks(CodePage::decodeField(field));
}

}  // namespace

BrowserButtons BrowserButtons::resolve(const ControlTable::Handles& from) {
    return {
        PALABRIX_TAKE(from, cmdShowFirst),    PALABRIX_TAKE(from, cmdShowNext), PALABRIX_TAKE(from, cmdGoTo),
        PALABRIX_TAKE(from, cmdShowPrevious), PALABRIX_TAKE(from, cmdShowLast), PALABRIX_TAKE(from, cmdTransfer),
    };
}

Browser::Browser(FormContext& form, ActiveFileSession& session)
    : QObject(&form.window()), form_(form), buttons_(form, &BrowserButtons::resolve) {
    form.buildControls(kBrowserControls);
    // The find panel lies over the legend; it must cover it when both are shown.
    QWidget* findPanel = form.main().frFind;
    findPanel->raise();
    findPanel->setAutoFillBackground(true);
    finder_ = new Finder(form, *this, this);
    editor_ = new Editor(form, *this, session, this);
    connect(form.main().cmdScroll, &QAbstractButton::clicked, this, &Browser::manageFile);

    form.whenBuilt([this] {
        for (QLineEdit* box : form_.entry().boxes()) {
            box->setValidator(new CodePageValidator(box));
            connect(box, &QLineEdit::inputRejected, this, [this, box] { explainRefusal(box); });
        }
        const BrowserButtons& b = *buttons_;
        connect(b.cmdShowFirst, &QAbstractButton::clicked, this, &Browser::showFirst);
        connect(b.cmdShowNext, &QAbstractButton::clicked, this, &Browser::showNext);
        connect(b.cmdGoTo, &QAbstractButton::clicked, this, &Browser::goTo);
        connect(b.cmdShowPrevious, &QAbstractButton::clicked, this, &Browser::showPrevious);
        connect(b.cmdShowLast, &QAbstractButton::clicked, this, &Browser::showLast);
        SpokenEntry::attachSayIt(form_);
    });
    // Browse mode, find, add and edit: the Spanish of the entry on display.
    form.addSpoken(&form.window(), [this]() -> std::optional<QList<Speaker::Text>> {
        if (form_.main().fraEditFrame->isHidden() || form_.entry().txtL21->isHidden())
            return std::nullopt;
        return SpokenEntry::spanish(form_);
    });
}

void Browser::manageFile() {
    AppState& s = form_.state();
    if (s.ActiveFilePath.isEmpty()) {
        form_.services().prompter->message(QStringLiteral("No database selected"));
        return;
    }
    // The speech service takes a second to list its voices: started now, the first key is heard at once.
    if (Speaker* speaker = form_.services().speaker)
        speaker->prepare();
    const MainControls& c = form_.main();
    c.fraEditFrame->show();
    c.fraPartsOfSpeech->show();
    form_.setEntryBoxesLocked(true);
    MenuStates::apply(form_, MenuStates::Event::ManageFile);
    const EntryControls& e = form_.entry();
    for (QWidget* w : ControlTable::Widgets{buttons_->cmdTransfer, e.lblKeyWord, e.txtL1, e.lblTranslation1, e.txtL21,
                                            e.lblTranslation2, e.txtL22, e.txtPartOfSpeech, e.Label12, c.Frame1})
        w->show();
    if (s.CurrentRecord < 2)
        s.CurrentRecord = 2;
    showRecord();
    buttons_->cmdGoTo->setFocus();
    // Close of the find panel and a reload by the file utilities come back here during an edit;
    // browse mode's locked boxes and Return to Main Menu would strand it. The edit goes on.
    if (editor_->editing())
        editor_->resumeEditing();
}

void Browser::showRecord() {
    const AppState& s = form_.state();
    const EntryControls& e = form_.entry();
    for (QLineEdit* box : e.boxes()) box->show();
    e.Label12->show();

    QLabel* r1 = form_.main().lblR1;
    if (s.CurrentRecord >= 1 && s.CurrentRecord <= s.RecordCount) {
        const VocabRecord& r = s.RecordTable[static_cast<std::size_t>(s.CurrentRecord)];
        e.txtL1->setText(shown(r.L1));
        e.txtL21->setText(shown(r.L21));
        e.txtL22->setText(shown(r.L22));
        r1->setText(QString::number(r.R1));
        e.txtL1Example->setText(shown(r.L1Example));
        e.txtL2Example->setText(shown(r.L2Example));
        e.txtPartOfSpeech->setText(QString::number(r.PartOfSpeech));
    } else {
        // A file without entries: its slot 2 holds nothing of this file.
        for (QLineEdit* box : e.boxes()) box->setText(QString());
        r1->setText(QStringLiteral("***"));
    }
    finder_->recordShown();
}

void Browser::explainRefusal(QLineEdit* box) {
    const QString why =
        box->text().size() >= box->maxLength()
            ? QStringLiteral("The %1 box holds at most %2 characters.").arg(box->accessibleName()).arg(box->maxLength())
            : QStringLiteral(
                  "The %1 box takes only characters a VDB file can store (the Western European letters "
                  "of Windows-1252); that one was left out.")
                  .arg(box->accessibleName());
    form_.explainRefusal(box, why);
}

bool Browser::hasRecordOnDisplay() const {
    const AppState& s = form_.state();
    return !form_.state().ActiveFilePath.isEmpty() && !form_.entry().txtL1->isHidden() && s.CurrentRecord >= 1 &&
           s.CurrentRecord <= s.RecordCount;
}

void Browser::showFirst() {
    form_.state().CurrentRecord = 2;
    showRecord();
}

void Browser::showLast() {
    form_.state().CurrentRecord = form_.state().RecordCount;
    showRecord();
}

void Browser::showNext() {
    AppState& s = form_.state();
    if (s.CurrentRecord + 1 > s.RecordCount) {
        form_.services().cues->play(CuePlayer::Cue::Boops);
        s.CurrentRecord = s.RecordCount;
    } else {
        ++s.CurrentRecord;
    }
    showRecord();
}

void Browser::showPrevious() {
    AppState& s = form_.state();
    if (s.CurrentRecord - 1 < 1) {
        form_.services().cues->play(CuePlayer::Cue::Boops);
        s.CurrentRecord = 1;
    } else {
        --s.CurrentRecord;
    }
    showRecord();
}

void Browser::goTo() {
    AppState& s = form_.state();
    const std::optional<QString> answer = form_.services().prompter->input(
        QStringLiteral("Record number to edit"), Prompter::applicationTitle(), QStringLiteral("1"));
    // No number of 1 or more: the browser stays on the record it shows.
    if (const std::optional<std::int32_t> target = LeadingNumber::goToTarget(answer, s.RecordCount)) {
        s.CurrentRecord = *target;
        showRecord();
    }
}
