// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Listing.h"

#include "core/CodePage.h"
#include "core/ListingSink.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace Listing {

namespace {

// Lower case of every Windows-1252 byte, as the code page's own letters pair up (A-Z, À-Þ, Š, Œ, Ž, Ÿ).
const std::array<unsigned char, 256>& lowerTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const int lower = CodePage::fromUnicode(CodePage::toUnicode(static_cast<unsigned char>(b)).toLower());
            t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(lower < 0 ? b : lower);
        }
        return t;
    }();
    return table;
}

char foldedFirst(char c) {
    switch (static_cast<unsigned char>(c)) {
        case 0xE1:
            return 'a';  // á
        case 0xE9:
            return 'e';  // é
        case 0xED:
            return 'i';  // í
        case 0xF3:
            return 'o';  // ó
        case 0xFA:
            return 'u';  // ú
        default:
            return c;
    }
}

void page(ListingSink& sink, int pageNumber, const QString& title, const QString& subtitle, const QString& fileName) {
    sink.setBold(true);
    sink.printLine(headingLine(pageNumber, title, subtitle, fileName));
    sink.setUnderline(true);
    sink.printLine(columnHeaderLine());
    sink.setUnderline(false);
    sink.setBold(false);
    sink.printEmptyLine();
}

}  // namespace

QString printedText(const char* data, std::size_t length) {
    QString text = CodePage::decode(data, length);
    text.replace(QChar(u'\0'), QChar(u' '));
    return text;
}

VocabRecord::Word sortKey(const VocabRecord::Word& keyWord) {
    VocabRecord::Word key = keyWord;
    key[0] = foldedFirst(key[0]);
    const auto& lower = lowerTable();
    for (char& c : key) c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
    return key;
}

std::vector<std::int16_t> alphabeticOrder(std::span<const VocabRecord> table, std::int32_t recordCount) {
    const std::int32_t n = std::min<std::int32_t>(recordCount, static_cast<std::int32_t>(table.size()) - 1);
    if (n < 2)
        return {};
    // Positions 2 to n, as in the sort tables; folding and lowering once gives the same keys the
    // procedure compares each time, since both are idempotent.
    std::vector<VocabRecord::Word> keys(static_cast<std::size_t>(n) + 1);
    std::vector<std::int16_t> order(static_cast<std::size_t>(n) + 1);
    for (std::int32_t p = 2; p <= n; ++p) {
        keys[static_cast<std::size_t>(p)] = sortKey(table[static_cast<std::size_t>(p)].L1);
        order[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p);
    }
    for (std::size_t p = 2; p <= static_cast<std::size_t>(n); ++p) {
        for (std::size_t q = 2; q <= static_cast<std::size_t>(n); ++q) {
            if (q == p)
                continue;
            // memcmp compares as unsigned bytes: character codes, NUL first.
            if (std::memcmp(keys[p].data(), keys[q].data(), VocabRecord::WordWidth) < 0) {
                std::swap(keys[p], keys[q]);
                std::swap(order[p], order[q]);
            }
        }
    }
    return {order.begin() + 2, order.end()};
}

QString headingLine(int pageNumber, const QString& title, const QString& subtitle, const QString& fileName) {
    return QStringLiteral("     Page ") + QLatin1Char(' ') + QString::number(pageNumber) + QLatin1Char(' ') +
           QStringLiteral("  ") + title + QLatin1Char(' ') + subtitle + QStringLiteral("  File: ") + fileName;
}

QString columnHeaderLine() {
    return QStringLiteral("     Key Word               1st Meaning            2nd Meaning          No.");
}

QString entryLine(const VocabRecord& entry) {
    const QString number = (QStringLiteral("     ") + QString::number(entry.R1)).right(5);
    return QStringLiteral("     ") + printedText(entry.L1) + QStringLiteral("   ") + printedText(entry.L21) +
           QStringLiteral("   ") + printedText(entry.L22) + number;
}

QString examplesLine(const VocabRecord& entry) {
    return QStringLiteral("         ") + printedText(entry.L1Example) + QStringLiteral("   ") +
           printedText(entry.L2Example);
}

QString separatorLine(bool alphabetic) {
    QString line(alphabetic ? 6 : 7, QLatin1Char(' '));
    const int hyphens = alphabetic ? 22 : 21;
    for (int i = 0; i < hyphens; ++i) line += i == 0 ? QStringLiteral("-") : QStringLiteral("  -");
    return line;
}

bool write(ListingSink& sink, const Request& request) {
    sink.setFontName(FontName);
    sink.setFontSize(FontPoints);

    const std::span<const VocabRecord> table = request.table;
    const int perPage = request.wordsOnly ? WordsOnlyPerPage : WithExamplesPerPage;
    const std::int32_t last = std::min<std::int32_t>(request.recordCount, static_cast<std::int32_t>(table.size()) - 1);

    std::vector<std::int16_t> order;
    if (request.alphabetic) {
        order = alphabeticOrder(table, last);
    } else {
        for (std::int32_t p = 2; p <= last; ++p) order.push_back(static_cast<std::int16_t>(p));
    }

    const QString title = printedText(table[1].L1);
    const QString subtitle = printedText(table[1].L21);
    const QString separator = separatorLine(request.alphabetic);

    int pageNumber = 1;
    int printed = 0;
    page(sink, pageNumber, title, subtitle, request.fileName);
    for (const std::int16_t position : order) {
        const VocabRecord& entry = table[static_cast<std::size_t>(position)];
        sink.printLine(entryLine(entry));
        if (!request.wordsOnly) {
            sink.setItalic(true);
            sink.printLine(examplesLine(entry));
            sink.setItalic(false);
        }
        ++printed;
        if (printed % 5 == 0 && printed % perPage != 0)
            sink.printLine(separator);
        if (printed % perPage == 0) {
            sink.newPage();
            ++pageNumber;
            page(sink, pageNumber, title, subtitle, request.fileName);
        }
    }
    return sink.endDocument();
}

}  // namespace Listing
