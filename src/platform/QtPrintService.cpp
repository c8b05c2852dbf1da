// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtPrintService.h"

#include "core/ListingSink.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLibrary>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>

namespace {

// Qt hands the finished document to CUPS and drops the answer; a refused job (a queue that rejects
// jobs, a scheduler that is gone) stays behind as CUPS's last error in this thread. Empty when the
// job was taken or CUPS is not in use.
QString cupsRefusal() {
    static QLibrary cups(QStringLiteral("cups"), 2);
    using LastError = int (*)();
    using LastErrorString = const char* (*)();
    const auto lastError = reinterpret_cast<LastError>(cups.resolve("cupsLastError"));
    if (!lastError)
        return {};
    // IPP status codes from 0x0400 on are errors.
    if (const int status = lastError(); status >= 0x0400) {
        const auto text = reinterpret_cast<LastErrorString>(cups.resolve("cupsLastErrorString"));
        const char* reason = text ? text() : nullptr;
        return reason && *reason ? QString::fromLocal8Bit(reason)
                                 : QStringLiteral("error 0x%1").arg(status, 4, 16, QLatin1Char('0'));
    }
    return {};
}

// A printer page at a time, top to bottom, in a fixed-pitch font. A page holds the listing's longest
// page; a line that would still fall off the paper goes onto a fresh page rather than being lost.
class PrinterSink final : public ListingSink {
public:
    PrinterSink(std::unique_ptr<QPrinter> printer, QString pdfPath, std::unique_ptr<QTemporaryFile> scratch)
        : printer_(std::move(printer)), pdfPath_(std::move(pdfPath)), scratch_(std::move(scratch)) {
        font_.setFamily(QStringLiteral("Courier New"));
        font_.setPointSizeF(12);
        font_.setStyleHint(QFont::TypeWriter);
        font_.setFixedPitch(true);
    }

    bool begin(QString* error) {
        if (!painter_.begin(printer_.get())) {
            *error = pdfPath_.isEmpty() ? QStringLiteral("The printer %1 could not be started. Nothing was printed.")
                                              .arg(printer_->printerName())
                                        : QStringLiteral("%1 could not be written. Nothing was saved.")
                                              .arg(QDir::toNativeSeparators(pdfPath_));
            return false;
        }
        painter_.setFont(font_);
        return true;
    }

    void setFontName(const QString& family) override {
        font_.setFamily(family);
        apply();
    }
    void setFontSize(double points) override {
        font_.setPointSizeF(points);
        apply();
    }
    void setBold(bool on) override {
        font_.setBold(on);
        apply();
    }
    void setUnderline(bool on) override {
        font_.setUnderline(on);
        apply();
    }
    void setItalic(bool on) override {
        font_.setItalic(on);
        apply();
    }

    void printLine(const QString& text) override {
        const QFontMetricsF metrics(painter_.font(), printer_.get());
        const double pitch = linePitch(metrics);
        // Half a pixel of slack: a full listing page fills the paper exactly.
        if (y_ > 0 && y_ + pitch > pageHeight() + 0.5)
            newPage();
        painter_.drawText(QPointF(0, y_ + metrics.ascent()), text);
        y_ += pitch;
    }

    void printEmptyLine() override {
        const QFontMetricsF metrics(painter_.font(), printer_.get());
        y_ += linePitch(metrics);
    }

    void newPage() override {
        if (!printer_->newPage() && error_.isEmpty())
            error_ = failureText();
        y_ = 0;
    }

    bool endDocument() override {
        if (!painter_.end() || printer_->printerState() == QPrinter::Error) {
            if (error_.isEmpty())
                error_ = failureText();
        }
        if (error_.isEmpty() && pdfPath_.isEmpty()) {
            if (const QString refusal = cupsRefusal(); !refusal.isEmpty())
                error_ = QStringLiteral("The printer %1 did not take the listing (%2). Nothing was printed.")
                             .arg(printer_->printerName(), refusal);
        }
        if (error_.isEmpty() && !pdfPath_.isEmpty())
            commitPdf();
        return error_.isEmpty();
    }

    QString error() const override { return error_; }

private:
    void apply() {
        if (painter_.isActive())
            painter_.setFont(font_);
    }

    double pageHeight() const { return printer_->pageRect(QPrinter::DevicePixel).height(); }

    // The font's own line spacing, closed up where the paper is too short for a full listing page.
    double linePitch(const QFontMetricsF& metrics) const {
        return std::min(metrics.lineSpacing(), pageHeight() / MaxLinesPerPage);
    }

    QString failureText() const {
        return pdfPath_.isEmpty()
                   ? QStringLiteral("The printer %1 reported an error. The listing may not have been printed.")
                         .arg(printer_->printerName())
                   : QStringLiteral("%1 could not be written. Nothing was saved.")
                         .arg(QDir::toNativeSeparators(pdfPath_));
    }

    // The PDF was rendered into a scratch file beside the target; it replaces the target whole or not at all.
    void commitPdf() {
        QFile rendered(scratch_->fileName());
        QSaveFile out(pdfPath_);
        if (!rendered.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            error_ = QStringLiteral("%1 could not be written (%2). Nothing was saved.")
                         .arg(QDir::toNativeSeparators(pdfPath_), out.errorString());
            return;
        }
        const QByteArray bytes = rendered.readAll();
        if (bytes.isEmpty() || out.write(bytes) != bytes.size() || !out.commit())
            error_ = QStringLiteral("%1 could not be written (%2). Nothing was saved.")
                         .arg(QDir::toNativeSeparators(pdfPath_), out.errorString());
    }

    std::unique_ptr<QPrinter> printer_;
    QString pdfPath_;
    std::unique_ptr<QTemporaryFile> scratch_;
    QPainter painter_;
    QFont font_;
    double y_ = 0;
    QString error_;
};

}  // namespace

QString QtPrintService::defaultPrinter() const {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? QString() : info.printerName();
}

std::optional<QString> QtPrintService::askPdfPath(const QString& suggestedPath) {
    QFileDialog dialog(dialogParent_, QStringLiteral("Save the listing as PDF"),
                       QFileInfo(suggestedPath).absolutePath(), QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(QFileInfo(suggestedPath).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::unique_ptr<ListingSink> QtPrintService::open(const QString& documentName, const QString& pdfPath, QString* error) {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QTemporaryFile> scratch;
    if (pdfPath.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            // A default QPrinter would quietly become a PDF printer with nowhere to write.
            *error = QStringLiteral("No printer is set up. Nothing was printed.");
            return nullptr;
        }
        if (info.state() == QPrinter::Error) {
            // A stopped queue would hold the listing without printing it.
            *error =
                QStringLiteral("The printer %1 is not ready (it is stopped or reports an error). Nothing was printed.")
                    .arg(info.printerName());
            return nullptr;
        }
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        const QFileInfo target(pdfPath);
        scratch = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.listing-XXXXXX.pdf"));
        if (!target.absoluteDir().exists() || !scratch->open()) {
            *error =
                QStringLiteral("%1 could not be written (%2). Nothing was saved.")
                    .arg(QDir::toNativeSeparators(pdfPath),
                         target.absoluteDir().exists() ? scratch->errorString() : QStringLiteral("no such folder"));
            return nullptr;
        }
        scratch->close();
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(scratch->fileName());
    }
    printer->setDocName(documentName);
    printer->setFullPage(false);
    // 76 columns of 12-point Courier are 7.6 inches wide: narrow side margins let them fit on A4 and Letter.
    printer->setPageMargins(QMarginsF(18, 36, 18, 18), QPageLayout::Point);
    auto sink = std::make_unique<PrinterSink>(std::move(printer), pdfPath, std::move(scratch));
    if (!sink->begin(error))
        return nullptr;
    return sink;
}
