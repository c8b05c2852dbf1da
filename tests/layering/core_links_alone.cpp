// SPDX-License-Identifier: GPL-3.0-or-later
// Linked with the whole lower layer and Qt Core alone; one round trip through a record's bytes shows the
// layer runs without a window system.
#include "core/VocabRecord.h"

int main() {
    VocabRecord record;
    record.L1 = {'g', 'a', 't', 'o'};
    record.PartOfSpeech = 1;
    const auto bytes = record.bytes();
    return VocabRecord::unpack(bytes.data()) == record ? 0 : 1;
}
