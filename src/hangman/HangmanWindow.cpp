// SPDX-License-Identifier: GPL-3.0-or-later
#include "hangman/HangmanWindow.h"

#include "core/CodePage.h"
#include "core/PartOfSpeech.h"
#include "core/RandomSource.h"
#include "form/FormContext.h"
#include "form/MenuStates.h"
#include "platform/CuePlayer.h"
#include "platform/Prompter.h"
#include "platform/Speaker.h"
#include "ui/ControlHandles.h"
#include "ui/ControlTable.h"
#include "ui/FitText.h"
#include "ui/SayIt.h"
#include "ui/TabOrder.h"
#include "ui/Twips.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using ControlTable::Font;
using ControlTable::Kind;
using ControlTable::Row;
using namespace ControlTable;  // flags

const QString kWaiting = QStringLiteral("Click New Word to start");
const QString kNoWordYet = QStringLiteral("-------->");

constexpr Font Times12Bold{"Times New Roman", 12, true};
constexpr Font Times1425{"Times New Roman", 14.25, false};
constexpr Font Times1425Bold{"Times New Roman", 14.25, true};
constexpr unsigned Box = Locked | Centred;

// clang-format off
const Row kControls[] = {
    // Word selection, in a box of five lines broken by its title.
    {.kind = Kind::Label, .name = "Label9", .caption = "Word selection", .x = 4800, .y = 120, .width = 1095, .height = 255},
    {.kind = Kind::Option, .name = "optRandom", .caption = "Random", .x = 4800, .y = 480, .width = 975, .height = 255, .flags = Checked},
    {.kind = Kind::Option, .name = "optSequential", .caption = "Sequential", .x = 4800, .y = 720, .width = 1095, .height = 255},
    {.kind = Kind::Line, .name = "Line1", .x = 4680, .y = 240, .width = 4760, .height = 240},
    {.kind = Kind::Line, .name = "Line2", .x = 5895, .y = 240, .width = 6000, .height = 240},
    {.kind = Kind::Line, .name = "Line3", .x = 6000, .y = 240, .width = 6000, .height = 1080},
    {.kind = Kind::Line, .name = "Line4", .x = 4680, .y = 1080, .width = 6000, .height = 1080},
    {.kind = Kind::Line, .name = "Line5", .x = 4680, .y = 240, .width = 4680, .height = 1080},

    // The entry.
    {.kind = Kind::Label, .name = "Label7", .caption = "Part of Speech", .x = 120, .y = 480, .width = 1215, .height = 255},
    {.kind = Kind::Label, .name = "lblPartOfSpeech", .caption = "...", .x = 1440, .y = 480, .font = {"MS Sans Serif", 9.75, true}, .labelledBy = "Label7"},
    {.kind = Kind::Label, .name = "Label2", .caption = "Definition", .x = 120, .y = 960, .width = 735, .height = 255},
    {.kind = Kind::TextBox, .name = "txtDefinition", .caption = "Click New Word to start", .x = 1080, .y = 840, .width = 2535, .height = 495, .font = Times12Bold, .flags = Box, .accessibleName = "Definition"},
    {.kind = Kind::Button, .name = "cmdNewWord", .caption = "New Word", .x = 3720, .y = 840, .width = 735, .height = 1095},
    {.kind = Kind::Label, .name = "Label6", .caption = "Active File: ", .x = 4920, .y = 1200, .width = 975, .height = 255},
    {.kind = Kind::Label, .name = "lblActiveFile", .x = 4560, .y = 1440, .width = 1605, .height = 315, .flags = Bordered, .labelledBy = "Label6"},
    {.kind = Kind::Label, .name = "Label3", .caption = "Translation", .x = 0, .y = 1560, .width = 975, .height = 255},
    {.kind = Kind::TextBox, .name = "txtTranslation", .caption = "--------->", .x = 1080, .y = 1440, .width = 2535, .height = 495, .font = Times12Bold, .flags = Box, .accessibleName = "Translation"},
    {.kind = Kind::Label, .name = "r", .caption = "Record No.", .x = 4560, .y = 2040, .width = 975, .height = 255},
    {.kind = Kind::TextBox, .name = "txtRecordNo", .caption = "x", .x = 5400, .y = 1920, .width = 735, .height = 375, .font = Times1425Bold, .flags = Box, .accessibleName = "Record No."},
    {.kind = Kind::Label, .name = "Label8", .caption = "Alternate", .x = 120, .y = 2160, .width = 735, .height = 255, .visible = false},
    {.kind = Kind::TextBox, .name = "txtAlternate", .caption = "...", .x = 1080, .y = 2040, .width = 2535, .height = 405, .font = Times12Bold, .visible = false, .flags = Box, .accessibleName = "Alternate"},
    {.kind = Kind::Label, .name = "lbllabel", .caption = "Example:", .x = 1800, .y = 2760, .width = 735, .height = 255, .visible = false},
    {.kind = Kind::Label, .name = "lblE1", .x = 2760, .y = 2640, .font = {"MS Sans Serif", 12, false}, .visible = false, .accessibleName = "Example 1"},
    {.kind = Kind::Label, .name = "lblE2", .x = 2760, .y = 3000, .font = {"MS Sans Serif", 12, false}, .visible = false, .accessibleName = "Example 2"},

    // The game.
    {.kind = Kind::Label, .name = "Label1", .caption = "Click on a letter", .x = 480, .y = 3000, .width = 2415, .height = 375, .font = {"Times New Roman", 15.75, true}},
    {.kind = Kind::Label, .name = "Label4", .caption = "Misses", .x = 3120, .y = 4200, .font = Times1425},
    {.kind = Kind::TextBox, .name = "txtMisses", .caption = "0", .x = 3960, .y = 4080, .width = 495, .height = 375, .font = Times1425Bold, .flags = Box, .accessibleName = "Misses"},
    {.kind = Kind::Label, .name = "Label5", .caption = "Hits", .x = 3120, .y = 4680, .font = Times1425},
    {.kind = Kind::TextBox, .name = "txtHits", .caption = "0", .x = 3960, .y = 4560, .width = 495, .height = 375, .font = Times1425Bold, .flags = Box, .accessibleName = "Hits"},
    {.kind = Kind::Button, .name = "cmdNewWordDup", .caption = "New Word", .x = 2760, .y = 5160, .width = 735, .height = 1095, .accessibleName = "New Word (bottom)"},
    {.kind = Kind::Button, .name = "cmdMainMenu", .caption = "Main Menu", .x = 3840, .y = 5760, .width = 1335, .height = 495},

    // The gallows figure, hidden until the misses call for it.
    {.kind = Kind::Line, .name = "linRope", .x = 5280, .y = 4440, .width = 5280, .height = 3840, .visible = false, .lineWidth = 2},
    {.kind = Kind::Oval, .name = "shaHead", .x = 5040, .y = 4440, .width = 855, .height = 615, .visible = false, .lineWidth = 3},
    {.kind = Kind::Line, .name = "linTorso", .x = 5520, .y = 5040, .width = 5520, .height = 5640, .visible = false, .lineWidth = 6},
    {.kind = Kind::Line, .name = "linLeftArm", .x = 5520, .y = 5160, .width = 5160, .height = 5520, .visible = false, .lineWidth = 2},
    {.kind = Kind::Line, .name = "linRightArm", .x = 5520, .y = 5160, .width = 5880, .height = 5520, .visible = false, .lineWidth = 2},
    {.kind = Kind::Line, .name = "linLeftLeg", .x = 5520, .y = 5640, .width = 5280, .height = 6240, .visible = false, .lineWidth = 3},
    {.kind = Kind::Line, .name = "linRightLeg", .x = 5520, .y = 5640, .width = 5760, .height = 6240, .visible = false, .lineWidth = 3},
    {.kind = Kind::Line, .name = "linMouth", .x = 5400, .y = 4920, .width = 5640, .height = 4920, .visible = false, .lineWidth = 2},
    {.kind = Kind::Label, .name = "lblEyes", .caption = "X  X", .x = 5280, .y = 4560, .width = 495, .height = 255, .font = {"MS Sans Serif", 9.75, true}, .visible = false},
};
// clang-format on

// The keys: box 0, the blank, after x, y and z on the last row; the letters in rows of five.
std::vector<Row> letterKeys() {
    static const auto names = [] {
        std::array<QByteArray, HangmanGame::KeyCount> n;
        for (int i = 0; i < HangmanGame::KeyCount; ++i)
            n[static_cast<std::size_t>(i)] = QStringLiteral("txtABC(%1)").arg(i).toLatin1();
        return n;
    }();
    static const auto captions = [] {
        std::array<QByteArray, HangmanGame::KeyCount> c;
        for (int i = 0; i < HangmanGame::KeyCount; ++i)
            c[static_cast<std::size_t>(i)] = HangmanGame::keyCaption(i).toUtf8();
        return c;
    }();
    std::vector<Row> keys;
    keys.push_back({.kind = Kind::TextBox,
                    .name = names[0].constData(),
                    .caption = captions[0].constData(),
                    .x = 1680,
                    .y = 5760,
                    .width = 735,
                    .height = 405,
                    .font = {"Arial Narrow", 8.25, true},
                    .flags = Box | Key,
                    .accessibleName = "Space"});
    for (int i = 1; i < HangmanGame::KeyCount; ++i) {
        const int row = (i - 1) / 5;
        const int column = (i - 1) % 5;
        keys.push_back({.kind = Kind::TextBox,
                        .name = names[static_cast<std::size_t>(i)].constData(),
                        .caption = captions[static_cast<std::size_t>(i)].constData(),
                        .x = 600 + 360 * column,
                        .y = 3600 + 360 * row,
                        .width = 375,
                        .height = 405,
                        .font = Times1425Bold,
                        .flags = Box | Key,
                        .accessibleName = captions[static_cast<std::size_t>(i)].constData()});
    }
    return keys;
}

}  // namespace

HangmanControls HangmanControls::resolve(const ControlTable::Handles& from) {
    return {
        PALABRIX_TAKE(from, optRandom),   PALABRIX_TAKE(from, lblPartOfSpeech), PALABRIX_TAKE(from, txtDefinition),
        PALABRIX_TAKE(from, cmdNewWord),  PALABRIX_TAKE(from, lblActiveFile),   PALABRIX_TAKE(from, txtTranslation),
        PALABRIX_TAKE(from, txtRecordNo), PALABRIX_TAKE(from, Label8),          PALABRIX_TAKE(from, txtAlternate),
        PALABRIX_TAKE(from, lbllabel),    PALABRIX_TAKE(from, lblE1),           PALABRIX_TAKE(from, lblE2),
        PALABRIX_TAKE(from, txtMisses),   PALABRIX_TAKE(from, txtHits),         PALABRIX_TAKE(from, cmdNewWordDup),
        PALABRIX_TAKE(from, cmdMainMenu), PALABRIX_TAKE(from, Label3),
    };
}

HangmanWindow::HangmanWindow(FormContext& form)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), form_(form) {
    setObjectName(QStringLiteral("frmHangman"));
    setWindowTitle(QStringLiteral("Bilingual Hangman"));
    Fonts::apply(this, ControlTable::MsSansSerif825);
    setFixedSize(Twips::toPixels(6285), Twips::toPixels(6480));
    ControlTable::Index index;
    ControlTable::build(this, kControls, &index);
    const std::vector<Row> keys = letterKeys();
    ControlTable::build(this, keys, &index);
    const ControlTable::Handles from(index, *this);
    c_ = HangmanControls::resolve(from);
    // The figure's parts by the names the game gives them: a name the window lacks stops it here.
    for (int misses = 1; misses <= HangmanGame::MaxMisses; ++misses) {
        for (const QString& name : HangmanGame::figurePartsFor(misses)) {
            QWidget* part = from.take(name.toLatin1().constData());
            figureAt_[static_cast<std::size_t>(misses)].push_back(part);
        }
    }

    for (int i = 0; i < HangmanGame::KeyCount; ++i) {
        QLineEdit* box = from.take(keys[static_cast<std::size_t>(i)].name);
        box->setProperty("key", i);
        box->setTextMargins(0, 0, 0, 0);
        // A key reacts to any button; the right one must not open the text box's menu instead.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        // Typed letters are the keys' keyboard; Tab need not stop at 34 boxes.
        box->setFocusPolicy(Qt::NoFocus);
        boxes_[static_cast<std::size_t>(i)] = box;
    }
    // The waiting text and a long word or meaning are shown whole, set narrower where they would be cut.
    for (QLineEdit* box : {c_.txtDefinition, c_.txtTranslation, c_.txtAlternate}) FitText::keepWhole(box);
    // The caption at the window's left edge keeps a little air from it.
    c_.Label3->setIndent(Twips::toPixels(30));
    // Boxes that only show the game are no stops of Tab: it goes to what can be pressed.
    for (QLineEdit* box :
         {c_.txtDefinition, c_.txtTranslation, c_.txtRecordNo, c_.txtAlternate, c_.txtMisses, c_.txtHits})
        box->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    TabOrder::byLayout(this);
    QFont condensed = boxes_[0]->font();
    condensed.setStretch(QFont::Condensed);
    boxes_[0]->setFont(condensed);

    connect(c_.cmdNewWord, &QAbstractButton::clicked, this, &HangmanWindow::newWord);
    connect(c_.cmdNewWordDup, &QAbstractButton::clicked, this, &HangmanWindow::newWord);
    connect(c_.cmdMainMenu, &QAbstractButton::clicked, this, &HangmanWindow::mainMenu);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, c_.cmdMainMenu, &QAbstractButton::click);

    // The word is heard only once the game is won or lost; the English definition while it is played.
    Speaker* speaker = form_.services().speaker;
    SayIt::attach(c_.txtDefinition, speaker, [this] { return definition(); });
    SayIt::attach(c_.txtTranslation, speaker, [this] {
        return over() ? SayIt::in(Speaker::Language::Spanish, {game_.hiddenWord()}) : QList<Speaker::Text>{};
    });
    SayIt::attach(c_.txtAlternate, speaker, Speaker::Language::Spanish);
    SayIt::attach(c_.lblE1, speaker, Speaker::Language::Spanish);
    SayIt::attach(c_.lblE2, speaker, Speaker::Language::English);
    form_.addSpoken(this, [this]() -> std::optional<QList<Speaker::Text>> {
        if (!over())
            return definition();
        return SayIt::in(Speaker::Language::Spanish, {game_.hiddenWord(), SavedExample1}) +
               SayIt::in(Speaker::Language::English, {SavedExample2});
    });
}

bool HangmanWindow::showsWord() const {
    // Select File takes the word off the window, though its game stays as it ended.
    return game_.state() != HangmanGame::State::Idle && c_.txtDefinition->text() != kWaiting;
}

bool HangmanWindow::over() const {
    return showsWord() && (game_.state() == HangmanGame::State::Won || game_.state() == HangmanGame::State::Lost);
}

QList<Speaker::Text> HangmanWindow::definition() const {
    if (!showsWord())
        return {};
    return SayIt::in(Speaker::Language::English, {c_.txtDefinition->text()});
}

void HangmanWindow::open() {
    MenuStates::apply(form_, MenuStates::Event::HangmanOpened);
    // Beside the main window, kept in front of it, out of the task bar.
    if (!windowHandle())
        create();
    if (QWindow* owner = form_.window().windowHandle())
        windowHandle()->setTransientParent(owner);
    if (!placed_) {
        placed_ = true;
        // Later openings keep the place the user left it at.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    show();
    activateWindow();
    if (Speaker* speaker = form_.services().speaker)
        speaker->prepare();
}

void HangmanWindow::mainMenu() {
    MenuStates::apply(form_, MenuStates::Event::HangmanMainMenu);
    form_.main().fraEditFrame->hide();
    hide();
    form_.window().show();
    form_.window().activateWindow();
}

void HangmanWindow::disableLetters() {
    for (QLineEdit* box : boxes_) box->setEnabled(false);
}

void HangmanWindow::redrawWord() {
    c_.txtTranslation->clear();
    c_.txtTranslation->setText(game_.shownWord());
}

void HangmanWindow::resetForNewFile() {
    c_.txtDefinition->setText(kWaiting);
    c_.txtTranslation->setText(kNoWordYet);
}

void HangmanWindow::setActiveFileLabel(const QString& name) {
    c_.lblActiveFile->setText(name);
}

bool HangmanWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        activated();
    return QWidget::event(event);
}

void HangmanWindow::activated() {
    if (c_.txtDefinition->text() == kWaiting)
        disableLetters();
    c_.cmdNewWord->setFocus();
}

bool HangmanWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && keyTyped(static_cast<QKeyEvent*>(event), qobject_cast<QWidget*>(watched)))
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && box->isEnabled()) {
            guess(box->property("key").toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HangmanWindow::keyPressEvent(QKeyEvent* event) {
    if (!keyTyped(event, this))
        QWidget::keyPressEvent(event);
}

namespace {

// A dead key followed by a letter, for keyboards without the Spanish letters: ´a gives á, ~n ñ, ¨u ü.
QChar withAccent(int deadKey, QChar letter) {
    static const std::pair<int, const char16_t*> kAccents[] = {
        {Qt::Key_Dead_Acute, u"a\u00e1e\u00e9i\u00edo\u00f3u\u00fa"},
        {Qt::Key_Dead_Tilde, u"n\u00f1"},
        {Qt::Key_Dead_Diaeresis, u"u\u00fc"},
    };
    for (const auto& [key, pairs] : kAccents) {
        if (key != deadKey)
            continue;
        for (const char16_t* p = pairs; p[0] && p[1]; p += 2) {
            if (letter == QChar(p[0]))
                return QChar(p[1]);
        }
    }
    return letter;
}

}  // namespace

bool HangmanWindow::keyTyped(QKeyEvent* event, QWidget* target) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int code = event->key();
    if (code == Qt::Key_Dead_Acute || code == Qt::Key_Dead_Tilde || code == Qt::Key_Dead_Diaeresis) {
        pendingAccent_ = code;
        return true;
    }
    // Enter presses the focused button, since the blank takes the space bar while a word is in play.
    if (code == Qt::Key_Return || code == Qt::Key_Enter) {
        pendingAccent_ = 0;
        if (auto* button = qobject_cast<QAbstractButton*>(target); button && button->isEnabled()) {
            button->click();
            return true;
        }
        return false;
    }
    QString text = event->text();
    // Some keyboards send a letter without its text; Qt's codes for Latin-1 letters are their characters.
    if (text.isEmpty() && code >= Qt::Key_Space && code <= Qt::Key_ydiaeresis)
        text = QChar(code);
    if (text.size() != 1) {
        pendingAccent_ = 0;
        return false;
    }
    QChar typed = text.front().toLower();
    if (pendingAccent_) {
        typed = withAccent(pendingAccent_, typed);
        pendingAccent_ = 0;
    }
    const int key = HangmanGame::keyFor(typed);
    if (key < 0)
        return false;
    if (key == 0) {
        // The space bar presses the focused button, as everywhere; Shift+Space is the blank key.
        const bool shifted = event->modifiers() & Qt::ShiftModifier;
        if (game_.state() != HangmanGame::State::Playing || (!shifted && qobject_cast<QAbstractButton*>(target)))
            return false;
    }
    if (letterBox(key)->isEnabled())
        guess(key);
    return true;
}

void HangmanWindow::closeEvent(QCloseEvent* event) {
    // Without a close button a window manager may still ask; leave the way Main Menu does, so the
    // main window never stays without its commands.
    event->ignore();
    mainMenu();
}

void HangmanWindow::newWord() {
    AppState& s = form_.state();
    const bool hasEntries = s.RecordCount >= 2;
    int slot = s.HangmanPosition;
    if (c_.optRandom->isChecked()) {
        if (hasEntries) {
            RandomSource& random = *form_.services().random;
            random.seedFromClock();
            slot = HangmanGame::randomSlot(random.next(), s.RecordCount);
        }
    } else if (slot <= s.RecordCount) {
        ++slot;  // once past the end it stays there
    }
    s.HangmanPosition = static_cast<std::int16_t>(slot);
    if (!hasEntries || slot > s.RecordCount || slot >= static_cast<int>(s.RecordTable.size())) {
        mainMenu();
        form_.services().prompter->message(QStringLiteral("Database exhausted"));
        return;
    }
    layOut(slot);
}

void HangmanWindow::layOut(int slot) {
    c_.txtMisses->setText(QStringLiteral("0"));
    c_.txtHits->setText(QStringLiteral("0"));
    for (QLineEdit* box : boxes_) box->setEnabled(true);
    for (QWidget* w : ControlTable::Widgets{c_.lbllabel, c_.lblE1, c_.lblE2, c_.txtAlternate, c_.Label8}) w->hide();
    for (const std::vector<QWidget*>& parts : figureAt_)
        for (QWidget* part : parts) part->hide();

    const VocabRecord& e = form_.state().RecordTable[static_cast<std::size_t>(slot)];
    c_.lblPartOfSpeech->setText(PartOfSpeechName(e.PartOfSpeech));
    c_.lblPartOfSpeech->adjustSize();
    game_.start(CodePage::decodeField(e.L21));
    // What the end of the word reveals is taken now, so it belongs to this word even if the file
    // is reloaded while the word is in play.
    savedAlternate_ = CodePage::decodeField(e.L22);
    SavedExample1 = CodePage::decodeField(e.L1Example);
    SavedExample2 = CodePage::decodeField(e.L2Example);
    c_.txtRecordNo->setText(QString::number(e.R1));
    c_.txtDefinition->setText(CodePage::decodeField(e.L1));
    redrawWord();
}

void HangmanWindow::guess(int key) {
    if (key < 0 || key >= HangmanGame::KeyCount)
        return;
    letterBox(key)->setEnabled(false);
    const int hitsBefore = game_.hits();
    const HangmanGame::Guess result = game_.guess(key);
    CuePlayer& cues = *form_.services().cues;
    for (std::size_t i = 0; i < result.uncovered.size(); ++i) {
        cues.play(CuePlayer::Cue::Beeps);
        c_.txtHits->setText(QString::number(hitsBefore + static_cast<int>(i) + 1));
    }
    if (!result.uncovered.empty()) {
        redrawWord();
        if (game_.state() == HangmanGame::State::Won)
            won();
        return;
    }
    if (!result.miss)
        return;
    cues.play(CuePlayer::Cue::Boops);
    c_.txtMisses->setText(QString::number(game_.misses()));
    showFigureParts(game_.misses());
    if (game_.state() == HangmanGame::State::Lost)
        lost();
}

void HangmanWindow::showFigureParts(int misses) {
    if (misses < 1 || misses > HangmanGame::MaxMisses)
        return;
    for (QWidget* part : figureAt_[static_cast<std::size_t>(misses)]) part->show();
}

void HangmanWindow::revealEntry() {
    c_.lbllabel->show();
    c_.txtAlternate->setText(savedAlternate_);
    c_.txtAlternate->show();
    c_.Label8->show();
    for (const auto& [label, text] : {std::pair{c_.lblE1, &SavedExample1}, std::pair{c_.lblE2, &SavedExample2}}) {
        label->show();
        label->setText(*text);
        label->adjustSize();
    }
    c_.cmdNewWord->setFocus();
}

void HangmanWindow::won() {
    form_.services().cues->play(CuePlayer::Cue::Tada);
    disableLetters();
    revealEntry();
}

void HangmanWindow::lost() {
    disableLetters();
    form_.services().cues->play(CuePlayer::Cue::Boop7);
    c_.txtTranslation->setText(game_.hiddenWord());
    revealEntry();
}
