// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PulseCuePlayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <utility>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

namespace {

pa_sample_format_t formatOf(WavFile::Encoding e) {
    switch (e) {
        case WavFile::Encoding::U8:
            return PA_SAMPLE_U8;
        case WavFile::Encoding::S16LE:
            return PA_SAMPLE_S16LE;
        case WavFile::Encoding::S16BE:
            return PA_SAMPLE_S16BE;
        case WavFile::Encoding::S24LE:
            return PA_SAMPLE_S24LE;
        case WavFile::Encoding::S24BE:
            return PA_SAMPLE_S24BE;
        case WavFile::Encoding::S32LE:
            return PA_SAMPLE_S32LE;
        case WavFile::Encoding::S32BE:
            return PA_SAMPLE_S32BE;
        case WavFile::Encoding::Float32LE:
            return PA_SAMPLE_FLOAT32LE;
        case WavFile::Encoding::Float32BE:
            return PA_SAMPLE_FLOAT32BE;
    }
    return PA_SAMPLE_INVALID;
}

pa_sample_spec specOf(const WavFile::Sound& sound) {
    pa_sample_spec spec{};
    spec.format = formatOf(sound.encoding);
    spec.rate = sound.rate;
    spec.channels = static_cast<std::uint8_t>(std::min<std::uint16_t>(sound.channels, 255));
    return spec;
}

// Holds the main loop's lock for a scope on the caller's thread.
class Locked {
public:
    explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~Locked() { pa_threaded_mainloop_unlock(loop_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

}  // namespace

QString PulseCuePlayer::fileName(Cue cue) {
    switch (cue) {
        case Cue::Beeps:
            return QStringLiteral("VBBeeps.wav");
        case Cue::Boops:
            return QStringLiteral("VBboops.wav");
        case Cue::Tada:
            return QStringLiteral("tada.wav");
        case Cue::Boop7:
            return QStringLiteral("boop7.wav");
    }
    return {};
}

QStringList PulseCuePlayer::programFolders() {
    const QString bin = QCoreApplication::applicationDirPath();
    return {bin, QDir::cleanPath(QDir(bin).filePath(QStringLiteral(PALABRIX_CUES_FROM_BIN)))};
}

PulseCuePlayer::PulseCuePlayer(const QStringList& folders, QObject* parent) : QObject(parent) {
    bool any = false;
    for (const Cue cue : {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7}) {
        CueFile& c = cues_[index(cue)];
        for (const QString& folder : folders) {
            const QString candidate = QDir(folder).filePath(fileName(cue));
            if (QFileInfo(candidate).isFile()) {
                c.path = candidate;
                break;
            }
        }
        if (c.path.isEmpty())
            continue;
        // Read now, so that a cue starts at once when it is asked for.
        QFile file(c.path);
        if (file.open(QIODevice::ReadOnly))
            c.sound = WavFile::parse(file.readAll());
        if (c.sound) {
            const pa_sample_spec spec = specOf(*c.sound);
            if (c.sound->channels > PA_CHANNELS_MAX || !pa_sample_spec_valid(&spec))
                c.sound.reset();
        }
        any = any || c.sound.has_value();
    }
    if (!any)
        return;
    // The server is reached on a thread of the sound library's own, without holding up the caller.
    loop_ = pa_threaded_mainloop_new();
    if (!loop_)
        return;
    bool started = false;
    {
        Locked lock(loop_);
        connectToServer();
        started = pa_threaded_mainloop_start(loop_) >= 0;
    }
    if (!started) {
        // Without its thread nothing would ever reach the server: every cue is the beep.
        if (context_)
            pa_context_unref(context_);
        context_ = nullptr;
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

PulseCuePlayer::~PulseCuePlayer() {
    if (!loop_)
        return;
    {
        Locked lock(loop_);
        stop();
        for (pa_stream* stream : std::exchange(abandoned_, {})) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
        }
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
    }
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

void PulseCuePlayer::connectToServer() {
    // Only the first attempt may have the sound library start a server of its own.
    const pa_context_flags_t flags = context_ ? PA_CONTEXT_NOAUTOSPAWN : PA_CONTEXT_NOFLAGS;
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    serverFailed_ = false;
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), name.isEmpty() ? "Palabrix" : name.constData());
    if (!context_) {
        serverFailed_ = true;
        return;
    }
    pa_context_set_state_callback(
        context_, [](pa_context*, void* self) { static_cast<PulseCuePlayer*>(self)->contextChanged(); }, this);
    if (pa_context_connect(context_, nullptr, flags, nullptr) < 0)
        serverFailed_ = true;
}

void PulseCuePlayer::contextChanged() {
    switch (pa_context_get_state(context_)) {
        case PA_CONTEXT_READY:
            if (const std::optional<Cue> cue = std::exchange(waiting_, std::nullopt))
                start(*cue);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            serverFailed_ = true;
            stop();
            if (std::exchange(waiting_, std::nullopt))
                beepLater();
            break;
        default:
            break;
    }
}

void PulseCuePlayer::play(Cue cue) {
    const CueFile& c = cues_[index(cue)];
    if (!loop_ || !c.sound) {
        if (loop_) {
            Locked lock(loop_);
            stop();
        }
        beep();
        return;
    }
    bool failed = false;
    {
        Locked lock(loop_);
        stop();
        if (serverFailed_) {
            // No server took the last cue: this one beeps, and the next may find one started since.
            connectToServer();
            failed = true;
        } else if (pa_context_get_state(context_) == PA_CONTEXT_READY) {
            start(cue);
        } else {
            waiting_ = cue;
        }
    }
    if (failed)
        beep();
}

void PulseCuePlayer::start(Cue cue) {
    const WavFile::Sound& sound = *cues_[index(cue)].sound;
    const pa_sample_spec spec = specOf(sound);
    stream_ = pa_stream_new(context_, "Palabrix cue", &spec, nullptr);
    if (!stream_) {
        beepLater();
        return;
    }
    playing_ = cue;
    written_ = 0;
    pa_stream_set_state_callback(
        stream_, [](pa_stream* s, void* self) { static_cast<PulseCuePlayer*>(self)->streamChanged(s); }, this);
    pa_stream_set_write_callback(
        stream_,
        [](pa_stream* s, std::size_t bytes, void* self) { static_cast<PulseCuePlayer*>(self)->writeMore(s, bytes); },
        this);
    if (pa_stream_connect_playback(stream_, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        stop();
        beepLater();
    }
}

void PulseCuePlayer::stop() {
    waiting_.reset();
    playing_.reset();
    if (drain_) {
        pa_operation_cancel(drain_);
        pa_operation_unref(drain_);
        drain_ = nullptr;
    }
    if (!stream_)
        return;
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    if (pa_stream_get_state(stream_) == PA_STREAM_CREATING) {
        // Not on the server yet, so it cannot be taken off yet: that happens as soon as it is there.
        pa_stream_set_state_callback(
            stream_, [](pa_stream* s, void* self) { static_cast<PulseCuePlayer*>(self)->abandonedChanged(s); }, this);
        abandoned_.push_back(stream_);
    } else {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        // What the server still holds of it is dropped with the stream.
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    stream_ = nullptr;
}

void PulseCuePlayer::abandonedChanged(pa_stream* stream) {
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            pa_stream_disconnect(stream);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            abandoned_.erase(std::remove(abandoned_.begin(), abandoned_.end(), stream), abandoned_.end());
            pa_stream_unref(stream);
            break;
        default:
            break;
    }
}

void PulseCuePlayer::streamChanged(pa_stream* stream) {
    if (stream != stream_)
        return;
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
        stop();
        beepLater();
    }
}

void PulseCuePlayer::writeMore(pa_stream* stream, std::size_t bytes) {
    if (stream != stream_ || !playing_)
        return;
    const QByteArray& samples = cues_[index(*playing_)].sound->samples;
    const std::size_t left = static_cast<std::size_t>(samples.size() - written_);
    const std::size_t now = std::min(bytes, left);
    if (now > 0 && pa_stream_write(stream, samples.constData() + written_, now, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        stop();
        beepLater();
        return;
    }
    written_ += static_cast<qsizetype>(now);
    if (written_ < samples.size() || drain_)
        return;
    // All of it is with the server: played out, the stream goes.
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    drain_ = pa_stream_drain(
        stream, [](pa_stream* s, int, void* self) { static_cast<PulseCuePlayer*>(self)->drained(s); }, this);
}

void PulseCuePlayer::drained(pa_stream* stream) {
    if (stream != stream_)
        return;
    if (drain_) {
        pa_operation_unref(drain_);
        drain_ = nullptr;
    }
    stop();
}

std::optional<CuePlayer::Cue> PulseCuePlayer::playing() const {
    if (!loop_)
        return std::nullopt;
    Locked lock(loop_);
    return playing_;
}

void PulseCuePlayer::beepLater() {
    QMetaObject::invokeMethod(
        this, [this] { beep(); }, Qt::QueuedConnection);
}

void PulseCuePlayer::beep() {
    QApplication::beep();
}
