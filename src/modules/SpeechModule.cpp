// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtSpeaker.h"
#include "platform/SpeechModuleContract.h"

extern "C" Q_DECL_EXPORT Speaker* palabrix_make_speaker(const QString& argument) {
    return new QtSpeaker(argument);
}
