// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HangmanGame.h"
#include "platform/Speaker.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class FormContext;
class QAbstractButton;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ControlTable {
class Handles;
}

// The Hangman window's controls that it works, each named after its control; the letter keys and the
// figure's parts by miss count are resolved beside them.
struct HangmanControls {
    QRadioButton* optRandom;
    QLabel* lblPartOfSpeech;
    QLineEdit* txtDefinition;
    QAbstractButton* cmdNewWord;
    QLabel* lblActiveFile;
    QLineEdit* txtTranslation;
    QLineEdit* txtRecordNo;
    QLabel* Label8;
    QLineEdit* txtAlternate;
    QLabel* lbllabel;
    QLabel* lblE1;
    QLabel* lblE2;
    QLineEdit* txtMisses;
    QLineEdit* txtHits;
    QAbstractButton* cmdNewWordDup;
    QAbstractButton* cmdMainMenu;
    QLabel* Label3;

    static HangmanControls resolve(const ControlTable::Handles& from);
};

// The Hangman window, frmHangman: the word in play, the letter keys and the gallows figure.
// Created once and only hidden, so a word in play survives a trip to the main menu.
class HangmanWindow final : public QWidget {
    Q_OBJECT

public:
    explicit HangmanWindow(FormContext& form);

    // "Hangman" on the main menu: shown beside the main window, whose commands it takes.
    void open();
    // "Main Menu" (cmdMainMenu, also Esc): the main window gets its commands back.
    void mainMenu();
    // "New Word" (cmdNewWord and cmdNewWordDup).
    void newWord();
    // A released mouse button over the enabled key `key`.
    void guess(int key);
    void disableLetters();
    void redrawWord();

    // Select File: back to the texts of a window waiting for its first word.
    void resetForNewFile();
    void setActiveFileLabel(const QString& name);

    const HangmanGame& game() const { return game_; }
    QLineEdit* letterBox(int key) const { return boxes_[static_cast<std::size_t>(key)]; }

    // A control of this window by name; it must exist. For tests, which find controls by objectName.
    template <class T = QWidget>
    T* control(const char* name) const {
        T* w = findChild<T*>(QString::fromLatin1(name));
        Q_ASSERT_X(w, "HangmanWindow::control", name);
        return w;
    }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void activated();
    // A key typed anywhere in the window: a letter is a release on its key. Whether it was used.
    bool keyTyped(QKeyEvent* event, QWidget* target);
    void layOut(int slot);
    void showFigureParts(int misses);
    void revealEntry();
    void won();
    void lost();
    // Whether a word is on the window, and whether it is won or lost, and so may be heard.
    bool showsWord() const;
    bool over() const;
    // The English definition of the word in play; nothing before the first word.
    QList<Speaker::Text> definition() const;

    FormContext& form_;
    HangmanControls c_{};
    // The parts of the figure that each miss count shows.
    std::array<std::vector<QWidget*>, HangmanGame::MaxMisses + 1> figureAt_{};
    HangmanGame game_;
    QString savedAlternate_;
    QString SavedExample1;
    QString SavedExample2;
    std::array<QLineEdit*, HangmanGame::KeyCount> boxes_{};
    bool placed_ = false;
    int pendingAccent_ = 0;  // a dead key waiting for its letter
};
