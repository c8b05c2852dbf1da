// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The four sound cues and the system beep. A cue starts at once and cuts off one still playing.
class CuePlayer {
public:
    enum class Cue { Beeps, Boops, Tada, Boop7 };

    virtual ~CuePlayer() = default;
    virtual void play(Cue cue) = 0;
    virtual void beep() = 0;
};
