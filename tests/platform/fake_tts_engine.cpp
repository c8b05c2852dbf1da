// SPDX-License-Identifier: GPL-3.0-or-later
// A Qt TextToSpeech engine for the tests of the real speech module, standing in for speech-dispatcher.
// It reads its voices from the file PALABRIX_FAKE_TTS names ("es_ES NAME" a line) and writes what it
// is asked to that file's name with ".log" added: "made", "say LOCALE|VOICE|RATE|TEXT", "stop".
// A text "begins" 5 ms after it is said and "ends" after "duration MS" (default 100); a stop's cancel
// arrives after that of anything before it, as speech-dispatcher's events do. "error" in the file
// makes an engine that cannot reach its service; "no-default-voice" one that found no voice for the
// desktop's language (it speaks all the same); "lose N" loses the service at the Nth text said.
#include "StandInLog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextToSpeechEngine>
#include <QTextToSpeechPlugin>
#include <QTimer>
#include <QVoice>

#include <deque>

namespace {

class FakeEngine final : public QTextToSpeechEngine {
public:
    explicit FakeEngine(QObject* parent) : QTextToSpeechEngine(parent) {
        const QString config = qEnvironmentVariable("PALABRIX_FAKE_TTS");
        log_ = config + QStringLiteral(".log");
        QFile file(config);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QString first = line.section(QLatin1Char(' '), 0, 0);
                const QString rest = line.section(QLatin1Char(' '), 1);
                if (first == QLatin1String("error"))
                    broken_ = true;
                else if (first == QLatin1String("no-default-voice"))
                    noDefault_ = true;
                else if (first == QLatin1String("duration"))
                    duration_ = rest.toInt();
                else if (first == QLatin1String("lose"))
                    loseAt_ = rest.toInt();
                else
                    voices_.append(createVoice(rest, QLocale(first), QVoice::Unknown, QVoice::Other, {}));
            }
        }
        write(QStringLiteral("made"));
        if (broken_) {
            state_ = QTextToSpeech::Error;
            reason_ = QTextToSpeech::ErrorReason::Initialization;
            error_ = QStringLiteral("Connection to the test service failed");
        } else if (noDefault_ || voices_.isEmpty()) {
            // As speech-dispatcher's engine does when no voice speaks the desktop's language.
            state_ = QTextToSpeech::Error;
            reason_ = QTextToSpeech::ErrorReason::Configuration;
            error_ = QStringLiteral("Failed to initialize default locale and voice.");
        } else {
            voice_ = voices_.front();
        }
        clock_.start();
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &FakeEngine::deliver);
    }

    QList<QLocale> availableLocales() const override {
        QList<QLocale> locales;
        for (const QVoice& v : voices_)
            if (!locales.contains(v.locale()))
                locales.append(v.locale());
        return locales;
    }
    QList<QVoice> availableVoices() const override {
        QList<QVoice> list;
        for (const QVoice& v : voices_)
            if (v.locale() == voice_.locale())
                list.append(v);
        return list;
    }

    void say(const QString& text) override {
        if (broken_)
            return;
        if (++said_ == loseAt_) {
            broken_ = true;
            reason_ = QTextToSpeech::ErrorReason::Input;
            error_ = QStringLiteral("Text synthesizing failure.");
            queue(0, QTextToSpeech::Error);
            return;
        }
        write(QStringLiteral("say %1|%2|%3|%4")
                  .arg(voice_.locale().name(), voice_.name(), QString::number(rate_, 'f', 2), text));
        queue(5, QTextToSpeech::Speaking);
        queue(duration_, QTextToSpeech::Ready);
    }
    void stop(QTextToSpeech::BoundaryHint) override {
        write(QStringLiteral("stop"));
        // What had not come yet is cancelled; the cancel itself comes after what already did.
        events_.clear();
        lastAt_ = clock_.elapsed();
        queue(10, QTextToSpeech::Ready);
    }
    void pause(QTextToSpeech::BoundaryHint) override {}
    void resume() override {}

    double rate() const override { return rate_; }
    bool setRate(double rate) override {
        rate_ = rate;
        return true;
    }
    double pitch() const override { return 0.0; }
    bool setPitch(double) override { return true; }
    QLocale locale() const override { return voice_.locale(); }
    bool setLocale(const QLocale& locale) override {
        for (const QVoice& v : voices_)
            if (v.locale() == locale) {
                voice_ = v;
                return true;
            }
        return false;
    }
    double volume() const override { return 1.0; }
    bool setVolume(double) override { return true; }
    QVoice voice() const override { return voice_; }
    bool setVoice(const QVoice& voice) override {
        if (!voices_.contains(voice))
            return false;
        voice_ = voice;
        return true;
    }
    QTextToSpeech::State state() const override { return state_; }
    QTextToSpeech::ErrorReason errorReason() const override { return reason_; }
    QString errorString() const override { return error_; }

private:
    struct Event {
        qint64 at;
        QTextToSpeech::State state;
    };

    void queue(int delayMs, QTextToSpeech::State state) {
        const qint64 at = std::max(clock_.elapsed() + delayMs, lastAt_);
        events_.push_back({at, state});
        lastAt_ = at;
        arm();
    }
    void arm() {
        if (events_.empty())
            return;
        timer_.start(int(std::max<qint64>(0, events_.front().at - clock_.elapsed())));
    }
    void deliver() {
        while (!events_.empty() && events_.front().at <= clock_.elapsed()) {
            const QTextToSpeech::State state = events_.front().state;
            events_.pop_front();
            if (state == QTextToSpeech::Error)
                emit errorOccurred(reason_, error_);
            if (state != state_) {
                state_ = state;
                emit stateChanged(state_);
            }
        }
        arm();
    }
    void write(const QString& line) const { StandInLog::append(log_, line); }

    QString log_;
    QList<QVoice> voices_;
    QVoice voice_;
    double rate_ = 0.0;
    int duration_ = 100;
    int said_ = 0;
    int loseAt_ = 0;
    bool broken_ = false;
    bool noDefault_ = false;
    QTextToSpeech::State state_ = QTextToSpeech::Ready;
    QTextToSpeech::ErrorReason reason_ = QTextToSpeech::ErrorReason::NoError;
    QString error_;
    QTimer timer_{this};
    QElapsedTimer clock_;
    std::deque<Event> events_;
    qint64 lastAt_ = 0;
};

class FakePlugin final : public QObject, public QTextToSpeechPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.qt.speech.tts.plugin/6.0" FILE "fake_tts_engine.json")
    Q_INTERFACES(QTextToSpeechPlugin)

public:
    QTextToSpeechEngine* createTextToSpeechEngine(const QVariantMap&, QObject* parent, QString*) const override {
        return new FakeEngine(parent);
    }
};

}  // namespace

#include "fake_tts_engine.moc"
