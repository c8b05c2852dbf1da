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
    explicit QtCuePlayer(const QString& folder, QObject* parent = nullptr);
    // Each cue from the first of `folders` that holds its file.
    explicit QtCuePlayer(const QStringList& folders, QObject* parent = nullptr);

    // Where the program looks: its own folder (the build tree), then the installed data folder.
    static QStringList programFolders();

    void play(Cue cue) override;
    void beep() override;

    static QString fileName(Cue cue);
    // The effect that plays `cue`; nullptr when its file was missing.
    const QSoundEffect* effect(Cue cue) const { return effects_[index(cue)]; }

private:
    static std::size_t index(Cue cue) { return static_cast<std::size_t>(cue); }
    void loadFailed(QSoundEffect* effect);

    std::array<QSoundEffect*, 4> effects_{};
    // The cue asked for last; if its file turns out to be unplayable, the beep sounds instead.
    QSoundEffect* wanted_ = nullptr;
};
