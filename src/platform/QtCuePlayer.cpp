// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtCuePlayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

QtMessageHandler previousHandler = nullptr;

// Passes on every message but the sound server's complaint that it cannot be reached.
void withoutSoundServerComplaint(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    previousHandler(type, context, message);
}

}  // namespace

QString QtCuePlayer::fileName(Cue cue) {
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

QStringList QtCuePlayer::programFolders() {
    const QString bin = QCoreApplication::applicationDirPath();
    QStringList folders{bin, QStringLiteral(PALABRIX_CUES_DIR)};
    const QString relative = QDir::cleanPath(QDir(bin).filePath(QStringLiteral(PALABRIX_CUES_FROM_BIN)));
    if (!folders.contains(relative))
        folders << relative;
    return folders;
}

bool QtCuePlayer::hasSoundOutput() {
    // The first question to Qt Multimedia connects to the sound server, in this thread.
    previousHandler = qInstallMessageHandler(withoutSoundServerComplaint);
    const bool has = !QMediaDevices::defaultAudioOutput().isNull();
    qInstallMessageHandler(previousHandler);
    return has;
}

QtCuePlayer::QtCuePlayer(const QString& folder, QObject* parent) : QtCuePlayer(QStringList{folder}, parent) {}

QtCuePlayer::QtCuePlayer(const QStringList& folders, QObject* parent, Output output) : QObject(parent) {
    QStringList missing;
    for (const Cue cue : {Cue::Beeps, Cue::Boops, Cue::Tada, Cue::Boop7}) {
        QString path;
        for (const QString& folder : folders) {
            const QString candidate = QDir(folder).filePath(fileName(cue));
            if (QFileInfo(candidate).isFile()) {
                path = candidate;
                break;
            }
        }
        if (path.isEmpty())
            missing << fileName(cue);
        // Without a sound output an effect would only complain, on standard error, once it has loaded.
        if (path.isEmpty() || output == Output::BeepOnly)
            continue;
        // Loaded now, so that a cue starts at once when it is asked for.
        auto* effect = new QSoundEffect(this);
        connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
            if (effect->status() == QSoundEffect::Error)
                loadFailed(effect);
        });
        effect->setSource(QUrl::fromLocalFile(path));
        effects_[index(cue)] = effect;
    }
    if (!missing.isEmpty()) {
        QStringList where;
        for (const QString& folder : folders) where << QDir::toNativeSeparators(folder);
        missing_ = QStringLiteral("palabrix: %1 %2 %3 missing (looked in %4); the beep plays instead")
                       .arg(missing.size() == 1 ? QStringLiteral("sound cue") : QStringLiteral("sound cues"),
                            missing.join(QStringLiteral(", ")),
                            missing.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                            where.join(QStringLiteral(", ")));
    }
}

void QtCuePlayer::play(Cue cue) {
    QSoundEffect* effect = effects_[index(cue)];
    for (QSoundEffect* other : effects_)
        if (other)
            other->stop();
    wanted_ = effect;
    if (!effect || effect->status() == QSoundEffect::Error) {
        beep();
        return;
    }
    // Still loading: it starts as soon as it is ready, or beeps if it cannot be read.
    effect->play();
}

void QtCuePlayer::loadFailed(QSoundEffect* effect) {
    if (effect == wanted_) {
        wanted_ = nullptr;
        beep();
    }
}

void QtCuePlayer::beep() {
    QApplication::beep();
}
