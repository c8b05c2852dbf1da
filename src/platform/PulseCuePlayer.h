// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/CuePlayer.h"
#include "platform/WavFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;

// The cues played through the sound server (PulseAudio, or PipeWire's PulseAudio service), each file
// read when the player is made, so that a cue starts at once. One cue plays at a time: a later one cuts
// off an earlier one. A cue whose file is missing or holds no sound this player can play, or that no
// sound server takes, gives the system beep instead.
class PulseCuePlayer : public QObject, public CuePlayer {
public:
    // Each cue from the first of `folders` that holds its file.
    explicit PulseCuePlayer(const QStringList& folders, QObject* parent = nullptr);
    ~PulseCuePlayer() override;

    // Where the program looks: its own folder (the build tree), then the installed data folder.
    static QStringList programFolders();
    static QString fileName(Cue cue);

    void play(Cue cue) override;
    void beep() override;

    // The file found for `cue` (empty: none) and whether it holds a sound this player can play.
    const QString& path(Cue cue) const { return cues_[index(cue)].path; }
    bool playable(Cue cue) const { return cues_[index(cue)].sound.has_value(); }
    // The cue whose sound is going to the server now, until all of it has been played.
    std::optional<Cue> playing() const;

private:
    struct CueFile {
        QString path;
        std::optional<WavFile::Sound> sound;
    };
    static std::size_t index(Cue cue) { return static_cast<std::size_t>(cue); }

    // The rest runs with the main loop's lock held: on the server's thread in its callbacks, or on
    // the caller's under lock.
    void connectToServer();
    void start(Cue cue);
    void stop();
    void beepLater();
    void contextChanged();
    void streamChanged(pa_stream* stream);
    void writeMore(pa_stream* stream, std::size_t bytes);
    void drained(pa_stream* stream);
    void abandonedChanged(pa_stream* stream);

    std::array<CueFile, 4> cues_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    bool serverFailed_ = false;
    // A cue asked for while the connection is being made.
    std::optional<Cue> waiting_;
    pa_stream* stream_ = nullptr;
    pa_operation* drain_ = nullptr;
    // Streams cut off before the server had them, until it has and lets them go.
    std::vector<pa_stream*> abandoned_;
    std::optional<Cue> playing_;
    qsizetype written_ = 0;
};
