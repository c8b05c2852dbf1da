// SPDX-License-Identifier: GPL-3.0-or-later
// Says what it is told through the program's own speech module, for the checks and the benchmark that
// listen to the real speech service. Usage: speech_say MODULE_FOLDER
//
// One command a line on standard input: "prepare", "voices", "say es|en TEXT", "slow es|en TEXT",
// "stop", "quit". Each "say" and "slow" answers "said T", T the CLOCK_MONOTONIC second just before the
// request (Python's time.monotonic()); "voices" answers "voices PROBLEM|SPANISH|ENGLISH" once known;
// a notice from the speaker comes as "notice SENTENCE".
#include "platform/ModuleSpeaker.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>

#include <time.h>
#include <unistd.h>

namespace {

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void answer(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: speech_say MODULE_FOLDER\n", stderr);
        return 2;
    }
    ModuleSpeaker speaker(nullptr, {QString::fromLocal8Bit(argv[1])});
    speaker.setNotice([](const QString& sentence) { answer(QStringLiteral("notice ") + sentence); });

    const auto run = [&speaker](const QString& line) {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        if (command == QLatin1String("prepare")) {
            speaker.prepare();
        } else if (command == QLatin1String("voices")) {
            speaker.findVoices([](const Speaker::Voices& v) {
                answer(QStringLiteral("voices %1|%2|%3").arg(int(v.problem)).arg(v.spanishVoice, v.englishVoice));
            });
        } else if (command == QLatin1String("say") || command == QLatin1String("slow")) {
            const auto language = line.section(QLatin1Char(' '), 1, 1) == QLatin1String("en")
                                      ? Speaker::Language::English
                                      : Speaker::Language::Spanish;
            const Speaker::Pace pace = command == QLatin1String("slow") ? Speaker::Pace::Slow : Speaker::Pace::Normal;
            const double at = now();
            speaker.say({{line.section(QLatin1Char(' '), 2), language}}, pace);
            answer(QStringLiteral("said %1").arg(at, 0, 'f', 6));
        } else if (command == QLatin1String("stop")) {
            speaker.stop();
        } else if (command == QLatin1String("quit")) {
            QCoreApplication::quit();
        }
    };
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(chunk, n);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            run(QString::fromUtf8(pending.left(end)));
            pending.remove(0, end + 1);
        }
    });
    return QCoreApplication::exec();
}
