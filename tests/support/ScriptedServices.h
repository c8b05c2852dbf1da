// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScriptedRandom.h"
#include "core/RecordingSink.h"
#include "platform/CuePlayer.h"
#include "platform/Launcher.h"
#include "platform/PrintService.h"
#include "platform/Prompter.h"
#include "platform/Services.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A prompter that records every box and answers from a queue. A box asked with the queue empty is
// counted as unexpected and answered with its safest button (OK, No or Cancel; an input box is cancelled).
class ScriptedPrompter final : public Prompter {
public:
    struct Message {
        QString text;
        QString title;
        Buttons buttons;
        Icon icon;
    };
    struct Input {
        QString prompt;
        QString title;
        QString defaultText;
    };

    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;

    // Queues the answer to the next message box.
    void answer(Answer a) { answers.push_back(a); }
    // Queues the text typed into the next input box (nullopt: Cancel).
    void type(std::optional<QString> text) { inputs.push_back(std::move(text)); }
    // Runs when the next message box is shown, before it is answered (then answers as queued).
    std::function<void(const Message&)> onMessage;

    QStringList texts() const;
    void clear();

    QList<Message> messages;
    QList<Input> inputBoxes;
    std::deque<Answer> answers;
    std::deque<std::optional<QString>> inputs;
    int unexpected = 0;
};

class ScriptedCuePlayer final : public CuePlayer {
public:
    void play(Cue cue) override { played.append(cue); }
    void beep() override { ++beeps; }
    QList<Cue> played;
    int beeps = 0;
};

class ScriptedLauncher final : public Launcher {
public:
    bool start(const QString& program) override {
        started.append(program);
        return succeeds;
    }
    bool succeeds = false;
    QStringList started;
};

// A printer that records each listing. With `delegate` set, every call goes to that service instead
// (a test that prints through the real one).
class ScriptedPrintService final : public PrintService {
public:
    QString defaultPrinter() const override;
    std::optional<QString> askPdfPath(const QString& suggestedPath) override;
    std::unique_ptr<ListingSink> open(const QString& documentName, const QString& pdfPath, QString* error) override;
    QString unavailable() const override;

    // The last document opened, or nullptr.
    const RecordingSink* last() const { return documents.empty() ? nullptr : documents.back(); }

    QString printer = QStringLiteral("Scripted");  // empty: no printer is set up
    std::deque<QString> pdfPaths;                  // answers of the save dialog; "" or none left: cancelled
    QStringList suggestedPaths;
    QStringList openedPaths;          // "" for the printer
    QString openFailure;              // non-empty: open() fails with it
    QString endFailure;               // non-empty: the document fails at its end
    QList<RecordingSink*> documents;  // every document opened, kept after it ends
    PrintService* delegate = nullptr;
    std::function<void()> onOpen;  // runs as a document is opened

private:
    std::vector<std::unique_ptr<RecordingSink>> kept_;
};

// The scripted services in one place, with a Services view of them.
struct ScriptedServices {
    ScriptedPrompter prompter;
    ScriptedCuePlayer cues;
    ScriptedLauncher launcher;
    ScriptedRandom random;
    ScriptedPrintService print;
    Services services() { return Services{&prompter, &cues, &launcher, &random, &print}; }
};
