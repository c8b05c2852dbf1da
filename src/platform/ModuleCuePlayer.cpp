// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ModuleCuePlayer.h"

#include "platform/SoundModuleContract.h"

#include <QApplication>

ModuleCuePlayer::ModuleCuePlayer(QStringList folders, QStringList moduleFolders)
    : folders_(std::move(folders)), module_("palabrix_sound", std::move(moduleFolders)) {}

ModuleCuePlayer::~ModuleCuePlayer() = default;

void ModuleCuePlayer::load() {
    if (loaded_)
        return;
    loaded_ = true;
    if (auto make = reinterpret_cast<SoundModule::MakeCuePlayer>(module_.resolve(SoundModule::EntryPoint)))
        player_.reset(make(folders_));
    if (const std::optional<Cue> cue = std::exchange(waiting_, std::nullopt))
        play(*cue);
}

void ModuleCuePlayer::play(Cue cue) {
    if (player_)
        player_->play(cue);
    else if (!loaded_)
        waiting_ = cue;
    else
        beep();
}

void ModuleCuePlayer::beep() {
    if (player_)
        player_->beep();
    else
        QApplication::beep();
}
