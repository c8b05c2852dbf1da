// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundModule.h"

#include "platform/PulseCuePlayer.h"

extern "C" Q_DECL_EXPORT CuePlayer* palabrix_make_cue_player(const QStringList& folders) {
    return new PulseCuePlayer(folders.isEmpty() ? PulseCuePlayer::programFolders() : folders);
}
