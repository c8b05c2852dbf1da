// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VoicesWindow.h"

#include "platform/ModuleSpeaker.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The box starts disabled and stays so until fill has put at least one voice in it.
QComboBox* voiceBox(const char* name, const QString& spoken, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(spoken);
    box->setEnabled(false);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// The buddy gives the ampersand in the caption its use: Alt with the marked letter moves the focus
// to the control, which a label alone cannot take.
QLabel* caption(const char* name, const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// Builds the controls with no voices in them; the status line says that they are being looked for
// until the first answer reaches fill. The signals are connected last, so nothing done while
// setting up the controls can change the speaker or make it talk.
VoicesWindow::VoicesWindow(Speaker& speaker, QWidget* parent)
    : QDialog(parent),
      speaker_(speaker),
      spanish_(voiceBox("cboSpanishVoice", QStringLiteral("Spanish voice"), this)),
      english_(voiceBox("cboEnglishVoice", QStringLiteral("English voice"), this)),
      rate_(new QSlider(Qt::Horizontal, this)),
      status_(new QLabel(QStringLiteral("Looking for the voices..."), this)) {
    setObjectName(QStringLiteral("frmVoices"));
    setWindowTitle(QStringLiteral("Voices"));

    rate_->setObjectName(QStringLiteral("sldRate"));
    rate_->setAccessibleName(QStringLiteral("Rate"));
    // The slider holds whole numbers, so the rate of -1 to 1 is kept in tenths: position 5 stands
    // for 0.5.
    rate_->setRange(-kRateSteps, kRateSteps);
    rate_->setPageStep(kRateSteps / 2);
    rate_->setTickPosition(QSlider::TicksBelow);
    rate_->setTickInterval(kRateSteps / 2);
    // A drag is heard once, where it ends; each key press on the slider is heard as it is made.
    rate_->setTracking(false);
    status_->setObjectName(QStringLiteral("lblVoicesStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* rateRow = new QHBoxLayout;
    auto* slower = new QLabel(QStringLiteral("Slower"), this);
    auto* faster = new QLabel(QStringLiteral("Faster"), this);
    slower->setObjectName(QStringLiteral("lblSlower"));
    faster->setObjectName(QStringLiteral("lblFaster"));
    rateRow->addWidget(slower);
    rateRow->addWidget(rate_, 1);
    rateRow->addWidget(faster);

    auto* form = new QFormLayout;
    form->addRow(caption("lblSpanishVoice", QStringLiteral("&Spanish voice"), spanish_, this), spanish_);
    form->addRow(caption("lblEnglishVoice", QStringLiteral("&English voice"), english_, this), english_);
    form->addRow(caption("lblRate", QStringLiteral("&Rate"), rate_, this), rateRow);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdCloseVoices"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter pressed in another
    // control would then close the window.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(close, 0, Qt::AlignRight);

    // This signal comes for changes made by code as well as by the user, which is why fill has to
    // silence the boxes while it works on them.
    connect(spanish_, &QComboBox::currentIndexChanged, this,
            [this](int index) { voiceChosen(Speaker::Language::Spanish, index); });
    connect(english_, &QComboBox::currentIndexChanged, this,
            [this](int index) { voiceChosen(Speaker::Language::English, index); });
    connect(rate_, &QSlider::valueChanged, this, &VoicesWindow::rateChosen);
}

// Asking on each show rather than once in the constructor lets a window that is opened again pick
// up the voices and settings of that moment.
void VoicesWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ask();
}

void VoicesWindow::ask() {
    // The answer may come after the window is gone.
    speaker_.findVoices([window = QPointer<VoicesWindow>(this)](const Speaker::Voices& voices) {
        if (window)
            window->fill(voices);
    });
}

// Puts the speaker's answer into the controls without its being taken for the user's choice.
// Otherwise refreshing the window would set the voice again and speak a greeting. The signals are
// blocked while a control changes, and filling_ makes voiceChosen and rateChosen return at once
// should one still reach them.
void VoicesWindow::fill(const Speaker::Voices& voices) {
    filling_ = true;
    const auto list = [](QComboBox* box, const QList<Speaker::Voice>& listed, const QString& chosen) {
        const QSignalBlocker blocker(box);
        box->clear();
        for (const Speaker::Voice& voice : listed) {
            // The name is stored a second time as item data, because findData below and
            // voiceChosen look there and not at the shown text.
            box->addItem(voice.name, voice.name);
            box->setItemData(box->count() - 1, voice.locale, Qt::ToolTipRole);
        }
        // Adding to an empty box selects its first item, so the index is set in any case. A chosen
        // voice that is not listed gives -1, which leaves the box without a selection instead of
        // showing a voice that is not in use.
        box->setCurrentIndex(box->findData(chosen));
        box->setEnabled(box->count() > 0);
    };
    list(spanish_, voices.spanish, voices.spanishVoice);
    list(english_, voices.english, voices.englishVoice);
    {
        const QSignalBlocker blocker(rate_);
        // Rounds to the nearest step: a rate of 0.26 becomes 2.6 and then 3, where a plain cast
        // would give 2.
        rate_->setValue(static_cast<int>(std::lround(voices.rate * kRateSteps)));
    }
    const QString problem = ModuleSpeaker::noticeFor(voices.problem, voices.detail);
    status_->setText(problem);
    // With nothing to report the line is hidden, which also takes away the text about looking for
    // voices.
    status_->setVisible(!problem.isEmpty());
    filling_ = false;
}

// An index of -1 means that no item is selected, so there is no name to pass on. The voice is set
// before the sample is said, or the greeting would be asked for ahead of the change it is meant to
// demonstrate.
void VoicesWindow::voiceChosen(Speaker::Language language, int index) {
    QComboBox* box = language == Speaker::Language::Spanish ? spanish_ : english_;
    if (filling_ || index < 0)
        return;
    speaker_.setVoice(language, box->itemData(index).toString());
    speaker_.say({{language == Speaker::Language::Spanish ? spanishSample() : englishSample(), language}});
}

void VoicesWindow::rateChosen(int value) {
    if (filling_)
        return;
    // The cast keeps the fraction: 5 gives 0.5, where whole-number division would give 0. As with
    // a voice, the rate is set before the sample is said.
    speaker_.setRate(double(value) / kRateSteps);
    speaker_.say({{spanishSample(), Speaker::Language::Spanish}});
}
