// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class CuePlayer;

// The sound module's one entry point: a new cue player, owned by the caller, taking each cue from the
// first of `folders` that holds it, or from where the program looks when `folders` is empty.
namespace SoundModule {
using MakeCuePlayer = CuePlayer* (*)(const QStringList& folders);
inline constexpr const char* EntryPoint = "palabrix_make_cue_player";
}  // namespace SoundModule
