// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/CuePlayer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class QSoundEffect;

// One preloaded QSoundEffect per cue file; a missing or unplayable file gives the system beep.
class QtCuePlayer : public QObject, public CuePlayer {
public:
    // BeepOnly: no sound output to play on, so every cue is the beep and no effect is made.
    enum class Output { Sound, BeepOnly };

    explicit QtCuePlayer(const QString& folder, QObject* parent = nullptr);
    // Each cue from the first of `folders` that holds its file.
    explicit QtCuePlayer(const QStringList& folders, QObject* parent = nullptr, Output output = Output::Sound);

    // Whether the system has a sound output to play the cues on, asked without the line Qt Multimedia
    // writes to standard error when there is no sound server: the beep covers that case.
    static bool hasSoundOutput();

    // Where the program looks: its own folder (the build tree), the install's data folder, then that
    // folder relative to the program where that is another one (a prefix chosen at install time).
    static QStringList programFolders();

    void play(Cue cue) override;
    void beep() override;

    static QString fileName(Cue cue);
    // One line naming the cue files found in none of the folders, or empty when all were found.
    const QString& missingReport() const { return missing_; }
    // The effect that plays `cue`; nullptr when its file was missing.
    const QSoundEffect* effect(Cue cue) const { return effects_[index(cue)]; }

private:
    static std::size_t index(Cue cue) { return static_cast<std::size_t>(cue); }
    void loadFailed(QSoundEffect* effect);

    std::array<QSoundEffect*, 4> effects_{};
    // The cue asked for last; if its file turns out to be unplayable, the beep sounds instead.
    QSoundEffect* wanted_ = nullptr;
    QString missing_;
};
