// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a file for vdbtool import (see ImportInput.h): each reader, then the records, with
// and without cutting. What is taken must become records whose every field fits and is Windows-1252 and
// holds what the reader found; a refusal of a text file names one of its lines. vdbtool's own CSV of
// what was taken must read back to the same records.
#include "ImportInput.h"
#include "core/AppState.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/VdbFile.h"
#include "vdbtool/Account.h"
#include "vdbtool/AnkiReader.h"
#include "vdbtool/KvtmlReader.h"
#include "vdbtool/Records.h"
#include "vdbtool/SheetReader.h"
#include "vdbtool/SheetWriter.h"
#include "vdbtool/TextDecoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <variant>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "fuzz_import: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

void expect(bool ok, const char* what, const QString& detail = {}) {
    if (!ok)
        fail(what, detail);
}

// The text readers end a line at LF, CR LF and a CR alone, as XML does.
int lineCount(const QString& text) {
    int lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i)
        lines += text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'));
    return lines;
}

// XML ends a line at LF, CR LF and a CR alone.
int xmlLineCount(const QByteArray& bytes) {
    int lines = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        lines += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
    return lines;
}

// A field of the file: its value, then NULs to the end, every byte one Windows-1252 holds.
template <std::size_t N>
QString checkedField(const std::array<char, N>& field, const QString& expected, bool cut) {
    // A word field is stored without blanks at either end, cut or not.
    constexpr bool word = N == VocabRecord::WordWidth;
    const QString value = CodePage::decodeField(field);
    for (auto at = static_cast<std::size_t>(value.size()); at < N; ++at)
        expect(field[at] == '\0', "a field is not NUL-filled after its value");
    expect(CodePage::canEncode(value) && CodePage::encode(value) == QByteArray(field.data(), value.size()),
           "a field is not Windows-1252", value);
    if (cut) {
        const QString left = expected.left(static_cast<qsizetype>(N));
        expect(value == (word ? FieldText::trimBlanks(left) : left), "a cut field is not the start of its text",
               value + QStringLiteral(" / ") + expected);
    } else {
        expect(value == expected, "a field is not its text", value + QStringLiteral(" / ") + expected);
    }
    return value;
}

void checkRecord(const VocabRecord& r, const Entry& e, std::size_t number, bool cut) {
    expect(r.R1 == static_cast<std::int16_t>(number) && r.R2 == 1, "record number or R2 wrong");
    checkedField(r.L1, FieldText::trimBlanks(e.key), cut);
    checkedField(r.L21, FieldText::trimBlanks(e.meaning1), cut);
    checkedField(r.L22, FieldText::trimBlanks(e.meaning2), cut);
    checkedField(r.L1Example, e.example1, cut);
    checkedField(r.L2Example, e.example2, cut);
    expect(r.PartOfSpeech == e.partOfSpeech, "part of speech lost");
}

void checkRecords(const Vocabulary& v, const std::vector<VocabRecord>& records, bool cut) {
    expect(records.size() == v.entries.size() + 1, "not one record an entry and the header");
    expect(records.size() <= static_cast<std::size_t>(AppState::MaxRecords), "more records than a file holds");
    if (v.header)
        checkRecord(records[0], *v.header, 1, cut);
    else
        checkRecord(records[0], Entry{}, 1, cut);
    for (std::size_t i = 0; i < v.entries.size(); ++i) checkRecord(records[i + 1], v.entries[i], i + 2, cut);
}

// The records written as vdbtool's own CSV, header record first, read back the same.
void checkOwnCsvRoundTrip(const std::vector<VocabRecord>& records) {
    const QByteArray image = VdbFile::imageOf(records);
    const Vocabulary stored = Records::read(image);
    SheetWriter::Options options;
    options.withHeader = true;
    const QString csv = SheetWriter::write(stored, options);
    auto again = SheetReader::read(csv, {});
    if (const Refusal* r = std::get_if<Refusal>(&again))
        fail("own CSV refused", QStringLiteral("%1: %2\n%3").arg(r->line).arg(r->reason, csv));
    std::vector<VocabRecord> back;
    if (const auto r = Records::build(std::get<Vocabulary>(again), back))
        fail("own CSV's records refused", QStringLiteral("%1: %2\n%3").arg(r->line).arg(r->reason, csv));
    expect(VdbFile::imageOf(back) == image, "own CSV does not read back to the same records", csv);
}

void checkRead(const std::variant<Vocabulary, Refusal>& read, int lines, bool textFile) {
    if (const Refusal* r = std::get_if<Refusal>(&read)) {
        expect(!r->reason.isEmpty(), "a refusal without a reason");
        expect(r->line >= (textFile ? 1 : 0) && r->line <= lines, "a refusal names no line of the file",
               QStringLiteral("%1 of %2: %3").arg(r->line).arg(lines).arg(r->reason));
        return;
    }
    const Vocabulary& v = std::get<Vocabulary>(read);
    // What is not carried names a line of the file, or none for the whole file, and every kind of it
    // is said.
    for (const Loss& l : v.losses)
        expect(l.line >= 0 && l.line <= lines, "a loss on no line of the file", QString::number(l.line));
    const QStringList summary = Account::summary(v.losses);
    expect(v.losses.empty() == summary.isEmpty(), "losses without a summary, or a summary without losses");
    expect(Account::report(QStringLiteral("f"), v.losses).count(QLatin1Char('\n')) ==
               static_cast<qsizetype>(v.losses.size()),
           "the report is not one line a case");
    expect(v.skippedEmpty >= 0, "a negative count of skipped entries");
    int previous = 0;
    for (const Entry& e : v.entries) {
        expect(e.line >= 1 && e.line <= lines, "an entry on no line of the file", QString::number(e.line));
        if (textFile)
            expect(e.line > previous, "entries out of line order");
        previous = e.line;
    }

    std::vector<VocabRecord> whole;
    const auto refusal = Records::build(v, whole);
    std::vector<VocabRecord> cut;
    QStringList cuts;
    const auto cutRefusal = Records::build(v, cut, &cuts);
    if (refusal) {
        expect(!refusal->reason.isEmpty(), "a refusal without a reason");
        expect(refusal->line <= lines, "a refusal past the file's end");
        // Only the header has no line of its own in a KVTML file.
        expect(refusal->line >= 1 || (!textFile && v.header), "a refused entry's line is not named", refusal->reason);
    } else {
        checkRecords(v, whole, false);
        expect(!cutRefusal && cuts.isEmpty() && cut.size() == whole.size(), "cutting changed a file that fits");
    }
    if (!cutRefusal) {
        checkRecords(v, cut, true);
        checkOwnCsvRoundTrip(cut);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ImportInput::Input in = ImportInput::parse(data, size);
    if (in.format == ImportInput::Format::Kvtml) {
        checkRead(KvtmlReader::read(in.bytes, in.languages), xmlLineCount(in.bytes), false);
        return 0;
    }
    const DecodedText decoded = decodeText(in.bytes);
    if (decoded.errorLine) {
        expect(!decoded.error.isEmpty(), "a decoding refusal without a reason");
        expect(decoded.errorLine <= static_cast<int>(in.bytes.count('\n')) + 1,
               "a decoding refusal past the file's end");
        return 0;
    }
    expect(!decoded.encoding.isEmpty(), "no encoding named");
    const int lines = lineCount(decoded.text);
    if (in.format == ImportInput::Format::Anki)
        checkRead(AnkiReader::read(decoded.text, in.sheet.columns), lines, true);
    else
        checkRead(SheetReader::read(decoded.text, in.sheet), lines, true);
    return 0;
}
