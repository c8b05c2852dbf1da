// SPDX-License-Identifier: GPL-3.0-or-later
// The listing of 500 records, the largest "Print File" takes: into memory and through the real print
// path to a PDF file, each beside its floor.
#include "BenchSupport.h"
#include "core/AppState.h"
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/Listing.h"
#include "core/RecordingSink.h"
#include "platform/QtPrintService.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// A RecordTable with the largest file a listing takes: the header and 499 entries in random order.
std::vector<VocabRecord> fullTable() {
    std::vector<VocabRecord> table(AppState::TableSlots);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter('a', 'z');
    for (int p = 1; p <= Listing::MaxRecords; ++p) {
        QByteArray word;
        for (int i = 0; i < 8; ++i) word.append(static_cast<char>(letter(random)));
        table[static_cast<std::size_t>(p)].L1 = FieldText::filled<20>(word, '\0');
        table[static_cast<std::size_t>(p)].L21 = FieldText::filled<20>(word.toUpper(), '\0');
        table[static_cast<std::size_t>(p)].L1Example = FieldText::filled<30>(word + " " + word, '\0');
        table[static_cast<std::size_t>(p)].R1 = static_cast<std::int16_t>(p);
    }
    return table;
}

Listing::Request fullRequest(const std::vector<VocabRecord>& table, bool wordsOnly) {
    Listing::Request request;
    request.table = table;
    request.recordCount = Listing::MaxRecords;
    request.fileName = QStringLiteral("big.vdb");
    request.wordsOnly = wordsOnly;
    request.alphabetic = true;
    return request;
}

// Into the recording sink: the listing's own work, sort and lines, without paper.
void BM_Listing500(benchmark::State& state) {
    const std::vector<VocabRecord> table = fullTable();
    const Listing::Request request = fullRequest(table, state.range(0) != 0);
    for (auto _ : state) {
        RecordingSink sink;
        Listing::write(sink, request);
        benchmark::DoNotOptimize(sink.transcript.size());
    }
}
BENCHMARK(BM_Listing500)->Arg(1)->Arg(0)->ArgName("wordsOnly")->Unit(benchmark::kMillisecond);

QString field(const char* data, std::size_t width) {
    QString text = CodePage::decode(data, width);
    text.replace(QChar(u'\0'), QChar(u' '));
    return text;
}

// The floor: the same lines of text formatted into memory, in the same order, the order found with
// std::sort on keys folded as the listing folds them. What is left above it is the listing's exchange
// sort and its sink.
void BM_Listing500_Floor(benchmark::State& state) {
    const std::vector<VocabRecord> table = fullTable();
    const bool wordsOnly = state.range(0) != 0;
    const int perPage = wordsOnly ? Listing::WordsOnlyPerPage : Listing::WithExamplesPerPage;
    const QString title = field(table[1].L1.data(), 20);
    const QString subtitle = field(table[1].L21.data(), 20);
    const QString header =
        QStringLiteral("     Key Word               1st Meaning            2nd Meaning          No.");
    const QString separator = Listing::separatorLine(true);
    for (auto _ : state) {
        std::vector<std::pair<VocabRecord::Word, std::int16_t>> keys;
        keys.reserve(Listing::MaxRecords);
        for (std::int16_t p = 2; p <= Listing::MaxRecords; ++p)
            keys.emplace_back(Listing::sortKey(table[static_cast<std::size_t>(p)].L1), p);
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
            return std::memcmp(a.first.data(), b.first.data(), VocabRecord::WordWidth) < 0;
        });
        QStringList lines;
        lines.reserve(wordsOnly ? 560 : 1100);
        int pageNumber = 1;
        const auto heading = [&] {
            lines << QStringLiteral("     Page  %1   %2 %3  File: big.vdb").arg(pageNumber).arg(title, subtitle)
                  << header << QString();
        };
        heading();
        int printed = 0;
        for (const auto& [key, p] : keys) {
            const VocabRecord& e = table[static_cast<std::size_t>(p)];
            lines << QStringLiteral("     ") + field(e.L1.data(), 20) + QStringLiteral("   ") +
                         field(e.L21.data(), 20) + QStringLiteral("   ") + field(e.L22.data(), 20) +
                         QString::number(e.R1).rightJustified(5);
            if (!wordsOnly)
                lines << QStringLiteral("         ") + field(e.L1Example.data(), 30) + QStringLiteral("   ") +
                             field(e.L2Example.data(), 30);
            ++printed;
            if (printed % 5 == 0 && printed % perPage != 0)
                lines << separator;
            if (printed % perPage == 0) {
                ++pageNumber;
                heading();
            }
        }
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_Listing500_Floor)->Arg(1)->Arg(0)->ArgName("wordsOnly")->Unit(benchmark::kMillisecond);

// Through the real print path into a PDF file, as "Print File" does without a printer: the listing,
// QPrinter's PDF engine with the program's font and margins, and the finished file put in place.
void BM_Listing500ToPdf(benchmark::State& state) {
    const std::vector<VocabRecord> table = fullTable();
    const Listing::Request request = fullRequest(table, state.range(0) != 0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
    QtPrintService service;
    for (auto _ : state) {
        QString error;
        std::unique_ptr<ListingSink> sink = service.open(QStringLiteral("listing"), pdf, &error);
        if (!sink || !Listing::write(*sink, request)) {
            state.SkipWithError("the PDF was not written");
            break;
        }
    }
}
BENCHMARK(BM_Listing500ToPdf)->Arg(1)->Arg(0)->ArgName("wordsOnly")->Unit(benchmark::kMillisecond);

// The floor: the same pages of text, already formatted, painted line by line in the same font onto a
// PDF printer of the same page and margins, straight into the file.
void BM_Listing500ToPdf_Floor(benchmark::State& state) {
    const std::vector<VocabRecord> table = fullTable();
    RecordingSink recorded;
    Listing::write(recorded, fullRequest(table, state.range(0) != 0));
    const QList<QStringList> pages = recorded.pages();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("floor.pdf"));
    QFont font(Listing::FontName);
    font.setPointSizeF(Listing::FontPoints);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setFullPage(false);
        printer.setPageMargins(QMarginsF(18, 36, 18, 18), QPageLayout::Point);
        QPainter painter;
        if (!painter.begin(&printer)) {
            state.SkipWithError("the PDF was not started");
            break;
        }
        painter.setFont(font);
        const QFontMetricsF metrics(font, &printer);
        const double pitch = std::min(metrics.lineSpacing(),
                                      printer.pageRect(QPrinter::DevicePixel).height() / ListingSink::MaxLinesPerPage);
        for (qsizetype p = 0; p < pages.size(); ++p) {
            if (p > 0)
                printer.newPage();
            double y = metrics.ascent();
            for (const QString& line : pages[p]) {
                painter.drawText(QPointF(0, y), line);
                y += pitch;
            }
        }
        painter.end();
    }
}
BENCHMARK(BM_Listing500ToPdf_Floor)->Arg(1)->Arg(0)->ArgName("wordsOnly")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::runWithWidgets(argc, argv);
}
