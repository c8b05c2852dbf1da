// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/SpeechModule.h"

#include "platform/QtSpeaker.h"

extern "C" Q_DECL_EXPORT Speaker* palabrix_make_speaker(const QString& argument) {
    return new QtSpeaker(argument);
}
