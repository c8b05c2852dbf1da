// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>

// Text said aloud through the desktop's speech service, in a Spanish or an English voice. A request
// cuts off whatever is still being said, as a cue cuts off a cue.
class Speaker {
public:
    enum class Language { Spanish, English };
    enum class Pace { Normal, Slow };
    // Why nothing, or no Spanish, can be said.
    enum class Problem { None, NoModule, ModuleUnloadable, NoEngine, NoService, NoSpanishVoice };

    struct Text {
        QString text;
        Language language = Language::Spanish;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Voice {
        QString name;
        QString locale;  // as QLocale::name() writes it: "es_ES", "es_419", "en_GB"
        friend bool operator==(const Voice&, const Voice&) = default;
    };
    // What the service offers for each language, the best locale first, the voice each language is
    // said in (empty where there is none), the rate, and what stands in the way.
    struct Voices {
        QList<Voice> spanish;
        QList<Voice> english;
        QString spanishVoice;
        QString englishVoice;
        double rate = 0.0;
        Problem problem = Problem::None;
        QString detail;  // the service's own words for the problem, where it gave any
    };

    virtual ~Speaker() = default;

    // Gets ready to speak without saying anything, so that the first request is heard at once: the
    // service takes a second or more to list its voices the first time.
    virtual void prepare() = 0;
    // Says the texts one after another, each in its language's voice; blank texts are left out.
    virtual void say(const QList<Text>& texts, Pace pace = Pace::Normal) = 0;
    virtual void stop() = 0;

    // The voice of a language, by a name the service lists (empty or not listed: the first that fits),
    // and the rate, from -1 (slowest) through 0 (the service's own) to 1; both hold from the next text.
    virtual void setVoice(Language language, const QString& name) = 0;
    virtual void setRate(double rate) = 0;

    // Runs `found` on this thread once the service's voices are known, which may take the service a
    // second or two the first time.
    virtual void findVoices(std::function<void(const Voices&)> found) = 0;

    // Where the speaker tells the user, in one sentence, what to install when speech is missing (a
    // message box, a status line); a speaker that never has to does nothing with it.
    virtual void setNotice(std::function<void(const QString&)> notice) { (void)notice; }

    // The rate a pace is said at: slow is half the scale below the chosen rate, a learner's pace.
    static double paceRate(double rate, Pace pace) {
        const double r = pace == Pace::Slow ? rate - 0.5 : rate;
        return std::clamp(r, -1.0, 1.0);
    }
};
