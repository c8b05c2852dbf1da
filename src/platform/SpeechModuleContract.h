// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Speaker;

// The speech module's one entry point: a new speaker, owned by the caller. `argument` is the Qt
// TextToSpeech engine to use (empty: Qt's own choice); a stand-in module takes what it needs from it.
namespace SpeechModule {
using MakeSpeaker = Speaker* (*)(const QString& argument);
inline constexpr const char* EntryPoint = "palabrix_make_speaker";
}  // namespace SpeechModule
