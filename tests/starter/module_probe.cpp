// SPDX-License-Identifier: GPL-3.0-or-later
// module_probe BIN_FOLDER CUE_FOLDER PDF [speech]: loads the sound and print modules as a program in
// BIN_FOLDER finds them, makes the cue player on CUE_FOLDER's cues and prints one line into PDF through
// the print module; with "speech", loads the speech module too (without reaching the speech service).
// Exit status 0 when all work; otherwise what failed is on stderr.
#include "core/ListingSink.h"
#include "platform/ModuleCuePlayer.h"
#include "platform/ModulePrintService.h"
#include "platform/ModuleSpeaker.h"
#include "platform/PlatformModule.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && qstrcmp(argv[4], "speech") == 0)) {
        std::fprintf(stderr, "usage: module_probe BIN_FOLDER CUE_FOLDER PDF [speech]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QStringList folders = PlatformModule::programFolders(QString::fromLocal8Bit(argv[1]));

    ModuleCuePlayer cues({QString::fromLocal8Bit(argv[2])}, folders);
    cues.load();
    if (!cues.player()) {
        std::fprintf(stderr, "no sound: %s\n", qPrintable(cues.error()));
        return 1;
    }
    cues.play(CuePlayer::Cue::Boops);

    ModulePrintService printer(nullptr, folders);
    QString error;
    std::unique_ptr<ListingSink> sink = printer.open(QStringLiteral("probe"), QString::fromLocal8Bit(argv[3]), &error);
    if (!sink) {
        std::fprintf(stderr, "no printing: %s\n", qPrintable(error));
        return 1;
    }
    sink->printLine(QStringLiteral("casa"));
    if (!sink->endDocument()) {
        std::fprintf(stderr, "printing failed: %s\n", qPrintable(sink->error()));
        return 1;
    }

    if (argc == 5) {
        ModuleSpeaker speaker(nullptr, folders);
        if (!speaker.load()) {
            std::fprintf(stderr, "no speech: %s\n", qPrintable(speaker.error()));
            return 1;
        }
    }
    return 0;
}
