// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtCuePlayer.h"
#include "platform/SoundModuleContract.h"

extern "C" Q_DECL_EXPORT CuePlayer* palabrix_make_cue_player(const QStringList& folders) {
    return new QtCuePlayer(folders.isEmpty() ? QtCuePlayer::programFolders() : folders);
}
