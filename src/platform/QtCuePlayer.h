#pragma once

#include "platform/CuePlayer.h"

#include <QObject>
#include <QString>

#include <array>

class QSoundEffect;

// One preloaded QSoundEffect per cue file; a missing or unplayable file gives the system beep.
class QtCuePlayer final : public QObject, public CuePlayer {
public:
    explicit QtCuePlayer(const QString& folder, QObject* parent = nullptr);

    void play(Cue cue) override;
    void beep() override;

    static QString fileName(Cue cue);

private:
    std::array<QSoundEffect*, 4> effects_{};
};
