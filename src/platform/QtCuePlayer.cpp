// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtCuePlayer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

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
    return {bin, QDir::cleanPath(QDir(bin).filePath(QStringLiteral(PALABRIX_CUES_FROM_BIN)))};
}

QtCuePlayer::QtCuePlayer(const QString& folder, QObject* parent) : QtCuePlayer(QStringList{folder}, parent) {}

QtCuePlayer::QtCuePlayer(const QStringList& folders, QObject* parent) : QObject(parent) {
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
