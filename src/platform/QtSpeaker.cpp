// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtSpeaker.h"

#include "platform/VoiceChoice.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

#include <array>
#include <cmath>
#include <utility>

namespace {

std::size_t indexOf(Speaker::Language language) {
    return language == Speaker::Language::Spanish ? 0 : 1;
}

// Errors after which the engine no longer reaches the service; a wrong locale or voice is not one.
bool lostService(QTextToSpeech::ErrorReason reason) {
    return reason == QTextToSpeech::ErrorReason::Initialization || reason == QTextToSpeech::ErrorReason::Input ||
           reason == QTextToSpeech::ErrorReason::Playback;
}

}  // namespace

// Lives on the speaker's thread and owns the engine there. Everything here runs on that thread.
class SpeechWorker final : public QObject {
public:
    SpeechWorker(QString engine, const std::atomic<quint64>& latest)
        : engineName_(std::move(engine)), latest_(latest) {}

    void prepare() { ready(); }
    void say(quint64 request, const QList<Speaker::Text>& texts, double rate);
    void stop();
    void setVoice(Speaker::Language language, const QString& name);
    Speaker::Voices voices();

private:
    // Per language: the voices, best first, as the window lists them and as the engine knows them.
    struct Choice {
        QList<Speaker::Voice> listed;
        QList<QVoice> engine;
        QString wanted;
        QString chosen;

        qsizetype chosenAt() const {
            for (qsizetype i = 0; i < listed.size(); ++i)
                if (listed[i].name == chosen)
                    return i;
            return -1;
        }
    };

    bool ready();
    void makeEngine();
    void listVoices();
    void next();
    void apply(const QVoice& voice, double rate);
    void stateChanged(QTextToSpeech::State state);

    QString engineName_;
    const std::atomic<quint64>& latest_;
    QTextToSpeech* tts_ = nullptr;
    bool tried_ = false;
    Speaker::Problem problem_ = Speaker::Problem::None;
    QString detail_;
    std::array<Choice, 2> choices_;

    // The request being said: the texts still to come, and whether the engine has begun the one it has.
    QList<Speaker::Text> queue_;
    double rate_ = 0.0;
    bool out_ = false;
    bool begun_ = false;
    QVoice appliedVoice_;
    double appliedRate_ = std::nan("");
};

bool SpeechWorker::ready() {
    if (tts_ && tts_->state() == QTextToSpeech::Error && lostService(tts_->errorReason())) {
        // The service went away (or was restarted): a new engine connects again.
        delete tts_;
        tts_ = nullptr;
        tried_ = false;
    }
    if (!tried_)
        makeEngine();
    return tts_ != nullptr;
}

void SpeechWorker::makeEngine() {
    tried_ = true;
    appliedVoice_ = QVoice();
    appliedRate_ = std::nan("");
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty() || (!engineName_.isEmpty() && !engines.contains(engineName_))) {
        problem_ = Speaker::Problem::NoEngine;
        detail_.clear();
        return;
    }
    tts_ = engineName_.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(engineName_, this);
    // An engine that found no voice for the desktop's own language reports an error, yet speaks in the
    // voices it lists; one that lists none has no synthesizer behind it.
    if (tts_->state() == QTextToSpeech::Error &&
        (tts_->errorReason() != QTextToSpeech::ErrorReason::Configuration || tts_->availableLocales().isEmpty())) {
        problem_ = Speaker::Problem::NoService;
        detail_ = tts_->errorString();
        delete tts_;
        tts_ = nullptr;
        return;
    }
    connect(tts_, &QTextToSpeech::stateChanged, this, &SpeechWorker::stateChanged);
    listVoices();
    problem_ = choices_[0].listed.isEmpty() ? Speaker::Problem::NoSpanishVoice : Speaker::Problem::None;
    detail_.clear();
}

void SpeechWorker::listVoices() {
    QList<Speaker::Voice> all;
    QList<QVoice> engineVoices;
    // The engine lists the voices of one locale at a time.
    for (const QLocale& locale : tts_->availableLocales()) {
        if (locale.language() != QLocale::Spanish && locale.language() != QLocale::English)
            continue;
        tts_->setLocale(locale);
        for (const QVoice& voice : tts_->availableVoices()) {
            if (voice.locale() != locale)
                continue;
            all.append({voice.name(), voice.locale().name()});
            engineVoices.append(voice);
        }
    }
    for (const Speaker::Language language : {Speaker::Language::Spanish, Speaker::Language::English}) {
        Choice& choice = choices_[indexOf(language)];
        choice.listed = VoiceChoice::forLanguage(all, language);
        choice.engine.clear();
        for (const Speaker::Voice& voice : std::as_const(choice.listed))
            choice.engine.append(engineVoices.at(all.indexOf(voice)));
        choice.chosen = VoiceChoice::choose(choice.listed, choice.wanted);
    }
}

void SpeechWorker::say(quint64 request, const QList<Speaker::Text>& texts, double rate) {
    if (request != latest_.load() || !ready())
        return;
    if (out_ || tts_->state() == QTextToSpeech::Speaking)
        tts_->stop();
    queue_.clear();
    for (const Speaker::Text& text : texts)
        if (!text.text.trimmed().isEmpty())
            queue_.append(text);
    rate_ = rate;
    out_ = false;
    next();
}

void SpeechWorker::stop() {
    queue_.clear();
    if (tts_ && (out_ || tts_->state() == QTextToSpeech::Speaking))
        tts_->stop();
    out_ = false;
}

void SpeechWorker::next() {
    while (!queue_.isEmpty()) {
        const Speaker::Text text = queue_.takeFirst();
        const Choice& choice = choices_[indexOf(text.language)];
        const qsizetype at = choice.chosenAt();
        if (at < 0)
            continue;  // no voice for this language: that text is left out
        apply(choice.engine.at(at), rate_);
        out_ = true;
        begun_ = false;
        tts_->say(text.text);
        return;
    }
}

void SpeechWorker::apply(const QVoice& voice, double rate) {
    if (voice != appliedVoice_) {
        // The locale sets the service's language (its reading of numbers and signs), the voice then.
        tts_->setLocale(voice.locale());
        tts_->setVoice(voice);
        appliedVoice_ = voice;
    }
    if (rate != appliedRate_) {
        tts_->setRate(rate);
        appliedRate_ = rate;
    }
}

void SpeechWorker::stateChanged(QTextToSpeech::State state) {
    if (!out_)
        return;
    // The end of a text cut off before this one came reads the same as this one's end; only an end
    // after this one's beginning is its own.
    if (state == QTextToSpeech::Speaking) {
        begun_ = true;
    } else if (state == QTextToSpeech::Ready && begun_) {
        out_ = false;
        next();
    } else if (state == QTextToSpeech::Error && lostService(tts_->errorReason())) {
        out_ = false;
        queue_.clear();
    }
}

void SpeechWorker::setVoice(Speaker::Language language, const QString& name) {
    Choice& choice = choices_[indexOf(language)];
    choice.wanted = name;
    if (tts_)
        choice.chosen = VoiceChoice::choose(choice.listed, name);
}

Speaker::Voices SpeechWorker::voices() {
    ready();
    Speaker::Voices v;
    v.spanish = choices_[0].listed;
    v.english = choices_[1].listed;
    v.spanishVoice = choices_[0].chosen;
    v.englishVoice = choices_[1].chosen;
    v.problem = problem_;
    v.detail = detail_;
    return v;
}

QtSpeaker::QtSpeaker(const QString& engine, QObject* parent)
    : QObject(parent), worker_(new SpeechWorker(engine, latest_)) {
    // The worker lives on the thread, so it cannot be this object's child; the thread deletes it as it ends.
    thread_.setObjectName(QStringLiteral("speech"));
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

QtSpeaker::~QtSpeaker() {
    thread_.quit();
    thread_.wait();
}

template <class Work>
void QtSpeaker::post(Work work) {
    QMetaObject::invokeMethod(worker_, std::move(work), Qt::QueuedConnection);
}

void QtSpeaker::prepare() {
    post([w = worker_] { w->prepare(); });
}

void QtSpeaker::say(const QList<Text>& texts, Pace pace) {
    const quint64 request = ++latest_;
    post([w = worker_, request, texts, rate = paceRate(rate_, pace)] { w->say(request, texts, rate); });
}

void QtSpeaker::stop() {
    ++latest_;
    post([w = worker_] { w->stop(); });
}

void QtSpeaker::setVoice(Language language, const QString& name) {
    post([w = worker_, language, name] { w->setVoice(language, name); });
}

void QtSpeaker::setRate(double rate) {
    rate_ = std::clamp(rate, -1.0, 1.0);
}

void QtSpeaker::findVoices(std::function<void(const Voices&)> found) {
    post([this, w = worker_, found = std::move(found)] {
        const Voices v = w->voices();
        QMetaObject::invokeMethod(
            this,
            [this, found, v] {
                Voices withRate = v;
                withRate.rate = rate_;
                found(withRate);
            },
            Qt::QueuedConnection);
    });
}
