// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedServices.h"

Prompter::Answer ScriptedPrompter::message(const QString& text, const QString& title, Buttons buttons, Icon icon) {
    const Message m{text, title.isEmpty() ? applicationTitle() : title, buttons, icon};
    messages.append(m);
    if (onMessage) {
        auto hook = std::move(onMessage);
        onMessage = nullptr;
        hook(m);
    }
    if (answers.empty()) {
        ++unexpected;
        // The answer that ends what asked: a retry loop that nobody scripted must not run for ever.
        switch (buttons) {
            case Buttons::Ok:
                return Answer::Ok;
            case Buttons::OkCancel:
                return Answer::Cancel;
            case Buttons::YesNo:
                return Answer::No;
            case Buttons::RetryCancel:
                return Answer::Cancel;
            case Buttons::CancelTryAgainContinue:
                return Answer::Cancel;
        }
        return Answer::Ok;
    }
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedPrompter::input(const QString& prompt, const QString& title,
                                               const QString& defaultText) {
    inputBoxes.append({prompt, title.isEmpty() ? applicationTitle() : title, defaultText});
    if (inputs.empty()) {
        ++unexpected;
        return std::nullopt;
    }
    const bool cancelled = !inputs.front().has_value();
    const QString text = cancelled ? QString() : *inputs.front();
    inputs.pop_front();
    if (cancelled)
        return std::nullopt;
    return text;
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const Message& m : messages) out.append(m.text);
    return out;
}

void ScriptedPrompter::clear() {
    messages.clear();
    inputBoxes.clear();
    answers.clear();
    inputs.clear();
    unexpected = 0;
}

namespace {

// Hands the calls to a recording the service keeps, so a test can read it after the document ends.
class KeptSink final : public ListingSink {
public:
    KeptSink(RecordingSink& target, QString endFailure) : target_(target) { target_.failure = std::move(endFailure); }
    void setFontName(const QString& family) override { target_.setFontName(family); }
    void setFontSize(double points) override { target_.setFontSize(points); }
    void setBold(bool on) override { target_.setBold(on); }
    void setUnderline(bool on) override { target_.setUnderline(on); }
    void setItalic(bool on) override { target_.setItalic(on); }
    void printLine(const QString& text) override { target_.printLine(text); }
    void printEmptyLine() override { target_.printEmptyLine(); }
    void newPage() override { target_.newPage(); }
    bool endDocument() override { return target_.endDocument(); }
    QString error() const override { return target_.error(); }

private:
    RecordingSink& target_;
};

}  // namespace

QString ScriptedPrintService::defaultPrinter() const {
    return delegate ? delegate->defaultPrinter() : printer;
}

QString ScriptedPrintService::unavailable() const {
    return delegate ? delegate->unavailable() : QString();
}

std::optional<QString> ScriptedPrintService::askPdfPath(const QString& suggestedPath) {
    suggestedPaths.append(suggestedPath);
    if (delegate)
        return delegate->askPdfPath(suggestedPath);
    if (pdfPaths.empty())
        return std::nullopt;
    const QString answer = pdfPaths.front();
    pdfPaths.pop_front();
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}

std::unique_ptr<ListingSink> ScriptedPrintService::open(const QString& documentName, const QString& pdfPath,
                                                        QString* error) {
    openedPaths.append(pdfPath);
    if (onOpen)
        onOpen();
    if (delegate)
        return delegate->open(documentName, pdfPath, error);
    if (!openFailure.isEmpty()) {
        *error = openFailure;
        return nullptr;
    }
    kept_.push_back(std::make_unique<RecordingSink>());
    documents.append(kept_.back().get());
    return std::make_unique<KeptSink>(*kept_.back(), endFailure);
}
