// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PracticeSet.h"
#include "form/PanelWait.h"

#include <QObject>
#include <QString>

class FormContext;
struct VocabRecord;

// Practice: the set-size panel, the session score, the in-window panels and playing a set.
class Practice final : public QObject {
public:
    explicit Practice(FormContext& form);

    void focusSetSizeOk();
    // "Size of Set".
    void sizeOfSetClicked();
    // The set-size panel's OK.
    void setSizeOk();
    // Session counters and score back to zero (start-up).
    void resetSessionScore();
    // "&Reset Session Score": asks first, unless the score shows zero.
    void resetScoreClicked();
    // "Main Menu" took the practice screen away: the entry goes, and a set waiting for an answer ends as
    // abandoned, asking and scoring nothing more.
    void leavePracticeScreen();
    // "&Play a Set": runs one whole set, or refuses, and returns when the set is over.
    void runASet();

    PanelWait& panelWait();
    bool setRunning() const { return running_; }

private:
    enum class Verdict { Right, Wrong };

    void enterPracticeMode();
    // Hides the entry's boxes and labels and the wrong answer with its sign.
    void hideEntry();
    // Both return false when the set was left through "Main Menu" meanwhile.
    bool askForAnswer(const VocabRecord& entry, QString& answer);
    bool showVerdict(Verdict verdict);
    void showEntry(const VocabRecord& entry, bool withWrongAnswer, const QString& answer);
    void showScore();
    void inputOkay();
    void msgBoxOkay();
    void endSet();

    FormContext& form_;
    PracticeSet set_;
    bool running_ = false;
};
