// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/CuePlayer.h"
#include "platform/PlatformModule.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The cue player of the sound module (QtCuePlayer on Qt Multimedia), made when load() is called:
// main() calls it right after the first paint. A cue asked for before then waits for it (a later one
// replaces an earlier one, as a later cue cuts an earlier one off); without the module every cue is the
// system beep.
class ModuleCuePlayer final : public CuePlayer {
public:
    // Each cue comes from the first of `folders` that holds it (empty: where the program looks);
    // `moduleFolders`, when given, are where the module is looked for.
    explicit ModuleCuePlayer(QStringList folders = {}, QStringList moduleFolders = {});
    ~ModuleCuePlayer() override;

    void play(Cue cue) override;
    void beep() override;

    // Loads the module and makes its player, then plays the cue that waited. Does nothing the second time.
    void load();
    // The module's player; nullptr before load() or when the module could not be loaded.
    CuePlayer* player() const { return player_.get(); }
    const QString& error() const { return module_.error(); }

private:
    QStringList folders_;
    PlatformModule module_;
    std::unique_ptr<CuePlayer> player_;
    std::optional<Cue> waiting_;
    bool loaded_ = false;
};
