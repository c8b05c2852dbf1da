// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ModuleSpeaker.h"

#include "platform/SpeechModuleContract.h"

ModuleSpeaker::ModuleSpeaker(SpeechSettings* settings, QStringList moduleFolders, QString argument)
    : settings_(settings), argument_(std::move(argument)), module_("palabrix_speech", std::move(moduleFolders)) {}

ModuleSpeaker::~ModuleSpeaker() = default;

QString ModuleSpeaker::noticeFor(Problem problem, const QString& detail) {
    const QString why = detail.isEmpty() ? QString() : QStringLiteral(": %1").arg(detail);
    switch (problem) {
        case Problem::None:
            return {};
        case Problem::NoModule:
            return QStringLiteral(
                "To hear the words, build Palabrix again with qt6-speech-dev and qt6-declarative-dev installed "
                "(this build has no speech module).");
        case Problem::ModuleUnloadable:
            return QStringLiteral(
                       "To hear the words, install libqt6texttospeech6 (the speech module could not be "
                       "loaded%1).")
                .arg(why);
        case Problem::NoEngine:
            return QStringLiteral(
                "To hear the words, install qt6-speech-speechd-plugin, speech-dispatcher and espeak-ng "
                "(Qt TextToSpeech has no speech engine).");
        case Problem::NoService:
            return QStringLiteral(
                       "To hear the words, install speech-dispatcher, speech-dispatcher-espeak-ng and "
                       "espeak-ng (the speech service could not be reached%1).")
                .arg(why);
        case Problem::NoSpanishVoice:
            return QStringLiteral(
                "To hear the words, install espeak-ng and speech-dispatcher-espeak-ng (the speech service has no "
                "Spanish voice).");
    }
    return {};
}

ModuleSpeaker::Problem ModuleSpeaker::moduleProblem() const {
    // Asked only after a load that failed: the search the load made tells.
    return module_.found() ? Problem::ModuleUnloadable : Problem::NoModule;
}

Speaker* ModuleSpeaker::load() {
    if (loaded_)
        return speaker_.get();
    loaded_ = true;
    if (settings_)
        choice_ = settings_->load();
    if (auto make = reinterpret_cast<SpeechModule::MakeSpeaker>(module_.resolve(SpeechModule::EntryPoint)))
        speaker_.reset(make(argument_));
    if (speaker_) {
        speaker_->setVoice(Language::Spanish, choice_.spanishVoice);
        speaker_->setVoice(Language::English, choice_.englishVoice);
        speaker_->setRate(choice_.rate);
    }
    return speaker_.get();
}

void ModuleSpeaker::notify(const QString& sentence, bool& given) {
    if (given || sentence.isEmpty())
        return;
    given = true;
    if (notice_)
        notice_(sentence);
}

void ModuleSpeaker::prepare() {
    if (Speaker* speaker = load())
        speaker->prepare();
}

void ModuleSpeaker::say(const QList<Text>& texts, Pace pace) {
    Speaker* speaker = load();
    if (!speaker) {
        notify(noticeFor(moduleProblem(), module_.error()), problemNoticed_);
        return;
    }
    speaker->say(texts, pace);
    if (!checked_) {
        checked_ = true;
        // The speaker is this object's, so the answer cannot outlive it.
        speaker->findVoices(
            [this](const Voices& voices) { notify(noticeFor(voices.problem, voices.detail), problemNoticed_); });
    }
}

void ModuleSpeaker::stop() {
    if (speaker_)
        speaker_->stop();
}

void ModuleSpeaker::keep() {
    if (settings_ && !settings_->save(choice_))
        notify(QStringLiteral("The voices chosen could not be kept: %1 cannot be written.").arg(settings_->fileName()),
               keepNoticed_);
}

void ModuleSpeaker::setVoice(Language language, const QString& name) {
    Speaker* speaker = load();
    (language == Language::Spanish ? choice_.spanishVoice : choice_.englishVoice) = name;
    keep();
    if (speaker)
        speaker->setVoice(language, name);
}

void ModuleSpeaker::setRate(double rate) {
    Speaker* speaker = load();
    choice_.rate = std::clamp(rate, -1.0, 1.0);
    keep();
    if (speaker)
        speaker->setRate(choice_.rate);
}

void ModuleSpeaker::findVoices(std::function<void(const Voices&)> found) {
    if (Speaker* speaker = load()) {
        speaker->findVoices(std::move(found));
        return;
    }
    Voices none;
    none.rate = choice_.rate;
    none.problem = moduleProblem();
    none.detail = module_.error();
    found(none);
}
