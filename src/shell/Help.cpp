// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Help.h"

#include "shell/SpeechKeys.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QPointer<HelpWindow>& openWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

QString helpText() {
    QFile file(QStringLiteral(":/palabrix/help.html"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<p>The help text is missing from this build.</p>");
    return QString::fromUtf8(file.readAll());
}

// Sees F1 before any control does: a text box or a list would take the key for itself.
class HelpKey final : public QObject {
public:
    HelpKey(QWidget* fallback) : QObject(fallback), fallback_(fallback) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
            return false;
        QWidget* over = QApplication::activeModalWidget();
        if (!over)
            over = QApplication::activeWindow();
        if (!over)
            over = static_cast<QWidget*>(watched)->window();
        // A help window asked again stays where it is.
        if (HelpWindow* open = HelpWindow::current(); open && over == open)
            over = open->parentWidget();
        HelpWindow::open(over ? over : fallback_.data());
        return true;
    }

private:
    QPointer<QWidget> fallback_;
};

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), text_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Palabrix Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    text_->setObjectName(QStringLiteral("txtHelp"));
    text_->setAccessibleName(QStringLiteral("Help"));
    text_->setOpenExternalLinks(false);
    text_->setHtml(helpText());
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdCloseHelp"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The voices and the rate the speech key speaks with.
    auto* voices = new QPushButton(QStringLiteral("Voices..."), this);
    voices->setObjectName(QStringLiteral("cmdVoices"));
    voices->setToolTip(QStringLiteral("Choose the voices and the rate (Ctrl+F8)"));
    voices->setEnabled(SpeechKeys::current() != nullptr);
    connect(voices, &QPushButton::clicked, this, [] {
        if (SpeechKeys* keys = SpeechKeys::current())
            keys->openVoices();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(voices);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    resize(560, 520);
    text_->setFocus();
}

HelpWindow* HelpWindow::current() {
    return openWindow().data();
}

HelpWindow* HelpWindow::open(QWidget* over) {
    QPointer<HelpWindow>& window = openWindow();
    if (window && window->parentWidget() != over) {
        window->close();
        window = nullptr;
    }
    if (!window)
        window = new HelpWindow(over);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void HelpWindow::installKey(QWidget* fallback) {
    // One filter for the application; it goes with the window it was made for.
    static QPointer<QObject> filter;
    if (filter)
        return;
    filter = new HelpKey(fallback);
    qApp->installEventFilter(filter);
}

void setProgramIcon() {
    if (!QApplication::windowIcon().isNull())
        return;
    // The PNG sizes rendered at build time: an SVG icon would load Qt's SVG renderer before the window.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/palabrix/icons/%1x%1/palabrix.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}
