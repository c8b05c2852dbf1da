// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/Records.h"

#include "core/AppState.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/VdbFile.h"

namespace Records {

namespace {

QString textProblem(const QString& what, const QString& value) {
    if (value.contains(QChar(0)))
        return QStringLiteral("%1 holds a NUL character").arg(what);
    for (qsizetype at = 0; at < value.size(); ++at)
        if (const QChar ch = value.at(at); CodePage::fromUnicode(ch) < 0) {
            // The whole character, not half of a pair.
            const QString character = ch.isHighSurrogate() && at + 1 < value.size() ? value.mid(at, 2) : QString(ch);
            return QStringLiteral("%1 \"%2\" holds \"%3\", which Windows-1252 cannot hold").arg(what, value, character);
        }
    return {};
}

QString lengthProblem(const QString& what, const QString& value, std::size_t width) {
    if (static_cast<std::size_t>(value.size()) > width)
        return QStringLiteral("%1 \"%2\" is %3 characters long; the field holds %4")
            .arg(what, value, QString::number(value.size()), QString::number(width));
    return {};
}

std::optional<Refusal> toRecord(const Entry& e, qint64 number, VocabRecord& r, QStringList* cuts) {
    struct Field {
        const char* what;
        QString text;
        std::size_t width;
    };
    // The header's first two fields are the title lines, and a message calls them so.
    const bool header = number == 1;
    Field fields[] = {
        {header ? "title" : "key word", FieldText::trimBlanks(e.key), VocabRecord::WordWidth},
        {header ? "second title line" : "meaning 1", FieldText::trimBlanks(e.meaning1), VocabRecord::WordWidth},
        {header ? "header's meaning 2" : "meaning 2", FieldText::trimBlanks(e.meaning2), VocabRecord::WordWidth},
        {header ? "header's example 1" : "example 1", e.example1, VocabRecord::ExampleWidth},
        {header ? "header's example 2" : "example 2", e.example2, VocabRecord::ExampleWidth},
    };
    for (Field& f : fields) {
        const QString what = QString::fromLatin1(f.what);
        // The title lines have options of their own that give others.
        const QString option = !header            ? QString()
                               : &f == &fields[0] ? QStringLiteral(" (--title gives another)")
                               : &f == &fields[1] ? QStringLiteral(" (--subtitle gives another)")
                                                  : QString();
        if (QString p = textProblem(what, f.text); !p.isEmpty())
            return Refusal{e.line, p + option};
        if (QString p = lengthProblem(what, f.text, f.width); !p.isEmpty()) {
            if (!cuts)
                return Refusal{e.line, p + option};
            // A word field is stored without a trailing blank, and a cut may end on one.
            const QString left = f.text.left(static_cast<qsizetype>(f.width));
            const QString kept = f.width == VocabRecord::WordWidth ? FieldText::trimBlanks(left) : left;
            cuts->append(QStringLiteral("%1 \"%2\" cut to %3 characters: \"%4\"")
                             .arg(what, f.text, QString::number(f.width), kept));
            f.text = kept;
        }
    }
    r = VocabRecord{};
    r.L1 = FieldText::nulFilled<VocabRecord::WordWidth>(fields[0].text);
    r.L21 = FieldText::nulFilled<VocabRecord::WordWidth>(fields[1].text);
    r.L22 = FieldText::nulFilled<VocabRecord::WordWidth>(fields[2].text);
    r.L1Example = FieldText::nulFilled<VocabRecord::ExampleWidth>(fields[3].text);
    r.L2Example = FieldText::nulFilled<VocabRecord::ExampleWidth>(fields[4].text);
    r.R1 = static_cast<std::int16_t>(number);
    r.R2 = 1;
    r.PartOfSpeech = e.partOfSpeech;
    return std::nullopt;
}

}  // namespace

QString titleProblem(const QString& what, const QString& value) {
    const QString text = FieldText::trimBlanks(value);
    if (QString p = textProblem(what, text); !p.isEmpty())
        return p;
    return lengthProblem(what, text, VocabRecord::WordWidth);
}

std::optional<Refusal> build(const Vocabulary& vocabulary, std::vector<VocabRecord>& records, QStringList* cuts) {
    records.clear();
    if (vocabulary.entries.size() + 1 > static_cast<std::size_t>(AppState::MaxRecords))
        return Refusal{vocabulary.entries[static_cast<std::size_t>(AppState::MaxRecords) - 1].line,
                       QStringLiteral("a VDB file holds at most %1 records").arg(AppState::MaxRecords)};
    records.reserve(vocabulary.entries.size() + 1);
    VocabRecord header;
    header.R1 = 1;
    header.R2 = 1;
    const auto cutsAt = [&](const Entry& e, auto&& make) -> std::optional<Refusal> {
        QStringList here;
        auto refusal = make(cuts ? &here : nullptr);
        for (const QString& c : here) cuts->append(e.line ? QStringLiteral("%1: %2").arg(e.line).arg(c) : c);
        return refusal;
    };
    if (vocabulary.header) {
        if (auto r =
                cutsAt(*vocabulary.header, [&](QStringList* c) { return toRecord(*vocabulary.header, 1, header, c); }))
            return r;
    }
    records.push_back(header);
    for (const Entry& e : vocabulary.entries) {
        VocabRecord r;
        const qint64 number = static_cast<qint64>(records.size()) + 1;
        if (auto refusal = cutsAt(e, [&](QStringList* c) { return toRecord(e, number, r, c); }))
            return refusal;
        records.push_back(r);
    }
    return std::nullopt;
}

Entry entryOf(const VocabRecord& r) {
    Entry e;
    e.key = CodePage::decodeField(r.L1);
    e.meaning1 = CodePage::decodeField(r.L21);
    e.meaning2 = CodePage::decodeField(r.L22);
    e.example1 = CodePage::decodeField(r.L1Example);
    e.example2 = CodePage::decodeField(r.L2Example);
    e.partOfSpeech = r.PartOfSpeech;
    return e;
}

Vocabulary read(const QByteArray& bytes) {
    Vocabulary v;
    const qint64 count = VdbFile::roundedRecords(bytes.size());
    if (count >= 1)
        v.header = entryOf(VdbFile::recordAt(bytes, 1));
    for (qint64 n = 2; n <= count; ++n) {
        Entry e = entryOf(VdbFile::recordAt(bytes, n));
        e.line = static_cast<int>(n);
        v.entries.push_back(e);
    }
    return v;
}

}  // namespace Records
