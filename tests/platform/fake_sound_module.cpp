// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the sound module: its cue player writes each cue it is asked for, one a line, to the
// file named first in `folders`, so that a test sees what reached the module and when.
#include "platform/CuePlayer.h"
#include "platform/SoundModuleContract.h"

#include <QFile>
#include <QStringList>

namespace {

class RecordingPlayer final : public CuePlayer {
public:
    explicit RecordingPlayer(QString log) : log_(std::move(log)) {}
    void play(Cue cue) override { write(QByteArray::number(static_cast<int>(cue))); }
    void beep() override { write("beep"); }

private:
    void write(const QByteArray& line) {
        QFile file(log_);
        if (file.open(QIODevice::Append))
            file.write(line + '\n');
    }
    QString log_;
};

}  // namespace

extern "C" Q_DECL_EXPORT CuePlayer* palabrix_make_cue_player(const QStringList& folders) {
    return new RecordingPlayer(folders.value(0));
}
