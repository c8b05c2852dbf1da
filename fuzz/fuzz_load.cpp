// Arbitrary bytes as a VDB file through the whole load path and what reads the loaded tables.
#include "shell/AppState.h"
#include "vocabfile/ActiveFile.h"
#include "vocabfile/CodePage.h"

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
        for (const auto* f : {&r.L1, &r.L21, &r.L22})
            (void)CodePage::decodeField(*f);
        for (const auto* f : {&r.L1Example, &r.L2Example})
            (void)CodePage::decodeField(*f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scratch& s = scratch();
    {
        QFile f(s.path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    s.state.ActiveFilePath = s.path;
    s.state.SetSize = 5;
    if (ActiveFile::read(s.state))
        readEveryField(s.state);
    return 0;
}
