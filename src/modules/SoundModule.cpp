// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtCuePlayer.h"
#include "platform/SoundModuleContract.h"

#include <cstdio>

extern "C" Q_DECL_EXPORT CuePlayer* palabrix_make_cue_player(const QStringList& folders) {
    // Quiet without a sound output, where every cue is the beep; a cue file missing is one line.
    const auto output = QtCuePlayer::hasSoundOutput() ? QtCuePlayer::Output::Sound : QtCuePlayer::Output::BeepOnly;
    auto* player = new QtCuePlayer(folders.isEmpty() ? QtCuePlayer::programFolders() : folders, nullptr, output);
    if (!player->missingReport().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(player->missingReport()));
    return player;
}
