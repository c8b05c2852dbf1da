// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the speech module: its speaker writes each request that reaches it, one a line, to the
// file its argument names, so that a test sees what would have been said, in which language and at
// which rate. A line is "say", the rate, then each text as "es:" or "en:" and the text (tabs apart, a
// tab or line break in a text written as \t or \n); "prepare", "stop", "voice es NAME" or "rate R" for the others.
//
// The voices it offers are Spain's, Latin America's, Britain's and America's, unless a file beside the
// log (the log's name and ".voices") lists others, "es_ES NAME" a line, or says "problem N DETAIL"
// (N a Speaker::Problem's number) to stand in for a service that is missing.
#include "StandInLog.h"
#include "platform/Speaker.h"
#include "platform/SpeechModuleContract.h"
#include "platform/VoiceChoice.h"

#include <QFile>
#include <QObject>
#include <QStringList>

namespace {

QString escaped(QString text) {
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

QString code(Speaker::Language language) {
    return language == Speaker::Language::Spanish ? QStringLiteral("es") : QStringLiteral("en");
}

class RecordingSpeaker final : public QObject, public Speaker {
public:
    explicit RecordingSpeaker(QString log) : log_(std::move(log)) { readVoices(); }

    void prepare() override { write(QStringLiteral("prepare")); }
    void say(const QList<Text>& texts, Pace pace) override {
        QStringList fields{QStringLiteral("say"), QString::number(paceRate(rate_, pace), 'f', 2)};
        for (const Text& text : texts) fields << code(text.language) + QLatin1Char(':') + escaped(text.text);
        write(fields.join(QLatin1Char('\t')));
    }
    void stop() override { write(QStringLiteral("stop")); }
    void setVoice(Language language, const QString& name) override {
        (language == Language::Spanish ? spanishWanted_ : englishWanted_) = name;
        write(QStringLiteral("voice %1 %2").arg(code(language), name));
    }
    void setRate(double rate) override {
        rate_ = rate;
        write(QStringLiteral("rate %1").arg(rate, 0, 'f', 2));
    }
    void findVoices(std::function<void(const Voices&)> found) override {
        Voices v;
        v.spanish = VoiceChoice::forLanguage(voices_, Language::Spanish);
        v.english = VoiceChoice::forLanguage(voices_, Language::English);
        v.spanishVoice = VoiceChoice::choose(v.spanish, spanishWanted_);
        v.englishVoice = VoiceChoice::choose(v.english, englishWanted_);
        v.rate = rate_;
        v.problem = problem_;
        v.detail = detail_;
        if (problem_ == Problem::None && v.spanish.isEmpty())
            v.problem = Problem::NoSpanishVoice;
        // Later, as the real service answers.
        QMetaObject::invokeMethod(
            this, [found = std::move(found), v] { found(v); }, Qt::QueuedConnection);
    }

private:
    void readVoices() {
        QFile file(log_ + QStringLiteral(".voices"));
        if (!file.open(QIODevice::ReadOnly)) {
            voices_ = {{QStringLiteral("English (America)"), QStringLiteral("en_US")},
                       {QStringLiteral("Spanish (Latin America)"), QStringLiteral("es_419")},
                       {QStringLiteral("English (Great Britain)"), QStringLiteral("en_GB")},
                       {QStringLiteral("Spanish (Spain)"), QStringLiteral("es_ES")}};
            return;
        }
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString first = line.section(QLatin1Char(' '), 0, 0);
            if (first == QLatin1String("problem")) {
                problem_ = static_cast<Problem>(line.section(QLatin1Char(' '), 1, 1).toInt());
                detail_ = line.section(QLatin1Char(' '), 2);
            } else {
                voices_.append({line.section(QLatin1Char(' '), 1), first});
            }
        }
    }
    void write(const QString& line) const { StandInLog::append(log_, line); }

    QString log_;
    QList<Voice> voices_;
    Problem problem_ = Problem::None;
    QString detail_;
    QString spanishWanted_;
    QString englishWanted_;
    double rate_ = 0.0;
};

}  // namespace

extern "C" Q_DECL_EXPORT Speaker* palabrix_make_speaker(const QString& argument) {
    return new RecordingSpeaker(argument);
}
