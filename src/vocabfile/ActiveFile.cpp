#include "vocabfile/ActiveFile.h"

#include "shell/AppState.h"
#include "vocabfile/VdbFile.h"

#include <QByteArray>

namespace ActiveFile {

void updateEffectiveSetSize(AppState& state) {
    state.EffectiveSetSize =
        state.SetSize < state.RecordCount ? state.SetSize : static_cast<std::int16_t>(state.RecordCount);
}

FileResult read(AppState& state) {
    QByteArray bytes;
    if (FileResult r = VdbFile::readAll(state.ActiveFilePath, bytes); !r)
        return r;
    const qint64 rounded = VdbFile::roundedRecords(bytes.size());
    if (rounded > AppState::MaxRecords)
        return FileResult::failure(QStringLiteral("load"), state.ActiveFilePath,
                                   QStringLiteral("It holds %1 records; at most %2 can be loaded.")
                                       .arg(rounded)
                                       .arg(AppState::MaxRecords));
    state.PoolCount = static_cast<std::int32_t>(rounded);
    state.RecordCount = static_cast<std::int32_t>(VdbFile::recordCount(bytes.size()));
    updateEffectiveSetSize(state);
    for (std::int32_t n = 1; n <= state.RecordCount; ++n) {
        VocabRecord& slot = state.RecordTable[n];
        slot = VdbFile::recordAt(bytes, n);
        slot.R2 = 1;
        slot.R1 = static_cast<std::int16_t>(n);
        state.RecordPool[n] = slot;
    }
    return FileResult::success();
}

}  // namespace ActiveFile
