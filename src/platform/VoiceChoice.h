// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Speaker.h"

#include <QList>
#include <QString>

// Which of the service's voices says a language. Spanish is Spain's first (the starter vocabulary's
// words are Spain's), then any other Spanish; English is British first (its examples are British),
// then American, then any other English.
namespace VoiceChoice {

// The voices of `language` among `all`: the preferred locales first, then the language's other locales
// by name, each locale's voices in the order the service gave them.
QList<Speaker::Voice> forLanguage(const QList<Speaker::Voice>& all, Speaker::Language language);

// `wanted` when `voices` holds a voice of that name, else the first of them; empty when there is none.
QString choose(const QList<Speaker::Voice>& voices, const QString& wanted);

}  // namespace VoiceChoice
