// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a VDB file (see FuzzInput.h) through the whole load path and what reads the
// loaded tables: decoding every field, the find scan and the listing in all four forms.
#include "FuzzInput.h"
#include "core/ActiveFile.h"
#include "core/AppState.h"
#include "core/CodePage.h"
#include "core/FindEngine.h"
#include "core/Listing.h"
#include "core/RecordingSink.h"
#include "core/VdbFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Scratch {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("fuzz.vdb"));
    AppState state;
};

Scratch& scratch() {
    static auto* s = new Scratch;
    return *s;
}

void readEveryField(const AppState& s) {
    for (std::int32_t n = 1; n <= s.RecordCount; ++n) {
        const VocabRecord& r = s.RecordTable[n];
        for (const auto* f : {&r.L1, &r.L21, &r.L22}) (void)CodePage::decodeField(*f);
        for (const auto* f : {&r.L1Example, &r.L2Example}) (void)CodePage::decodeField(*f);
    }
}

// A find for the start of every entry's key word, as typed one key at a time from record 2.
void findEveryPrefix(const AppState& s, const std::uint8_t* data, std::size_t size) {
    QByteArray text;
    std::int32_t at = 2;
    for (std::size_t i = 0; i < size && i < 24; ++i) {
        if (!FindEngine::acceptsKey(data[i]))
            continue;
        text.append(static_cast<char>(data[i]));
        const std::int32_t hit = FindEngine::findFrom(s.RecordTable, at, s.RecordCount, text);
        if (hit == 0)
            break;
        at = hit;
    }
}

void listEveryWay(const AppState& s) {
    if (s.RecordCount > Listing::MaxRecords)
        return;
    for (const bool wordsOnly : {true, false}) {
        for (const bool alphabetic : {true, false}) {
            RecordingSink sink;
            Listing::Request request;
            request.table = s.RecordTable;
            request.recordCount = s.RecordCount;
            request.fileName = QStringLiteral("fuzz.vdb");
            request.wordsOnly = wordsOnly;
            request.alphabetic = alphabetic;
            Listing::write(sink, request);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scratch& s = scratch();
    const QByteArray bytes = FuzzInput::fileBytes(data, size);
    {
        QFile f(s.path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    s.state.ActiveFilePath = s.path;
    s.state.SetSize = 5;
    if (!ActiveFile::read(s.state)) {
        // Refused only for a length past the limit.
        if (VdbFile::roundedRecords(bytes.size()) <= AppState::MaxRecords)
            __builtin_trap();
        return 0;
    }
    if (s.state.RecordCount != static_cast<std::int32_t>(VdbFile::recordCount(bytes.size())))
        __builtin_trap();
    readEveryField(s.state);
    findEveryPrefix(s.state, data, size);
    listEveryWay(s.state);
    return 0;
}
