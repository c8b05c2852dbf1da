#include "platform/QtCuePlayer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

QString QtCuePlayer::fileName(Cue cue) {
    switch (cue) {
    case Cue::Beeps: return QStringLiteral("VBBeeps.wav");
    case Cue::Boops: return QStringLiteral("VBboops.wav");
    case Cue::Tada: return QStringLiteral("tada.wav");
    case Cue::Boop7: return QStringLiteral("boop7.wav");
    }
    return {};
}

QtCuePlayer::QtCuePlayer(const QString& folder, QObject* parent) : QObject(parent) {
    for (int i = 0; i < 4; ++i) {
        const QString path = QDir(folder).filePath(fileName(static_cast<Cue>(i)));
        if (!QFileInfo::exists(path))
            continue;
        auto* effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(path));
        effects_[static_cast<std::size_t>(i)] = effect;
    }
}

void QtCuePlayer::play(Cue cue) {
    QSoundEffect* effect = effects_[static_cast<std::size_t>(cue)];
    if (!effect || effect->status() == QSoundEffect::Error) {
        beep();
        return;
    }
    for (QSoundEffect* other : effects_)
        if (other && other != effect)
            other->stop();
    effect->stop();
    effect->play();
}

void QtCuePlayer::beep() {
    QApplication::beep();
}
