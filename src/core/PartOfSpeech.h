// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// The display name of a part-of-speech code; every code outside the table gives the empty text.
QString PartOfSpeechName(std::int16_t code);
