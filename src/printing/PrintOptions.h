// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/FormContext.h"

#include <QObject>

class QAbstractButton;
class QCheckBox;

// The controls of the print options panel, fraPrintOptions.
struct PrintOptionsPanel {
    QCheckBox* chkWordsOnly;
    QCheckBox* chkWordsAndExamples;
    QCheckBox* chkAlphabetic;
    QCheckBox* chkRecordOrder;
    QAbstractButton* cmdPrintOptionsOK;
    QAbstractButton* cmdPrintOptionCancel;

    static PrintOptionsPanel resolve(const ControlTable::Handles& from);
};

// The print options panel, fraPrintOptions: two pairs of check boxes in which exactly one box is always
// checked, OK and Cancel. The boxes keep their values between print requests.
class PrintOptions final : public QObject {
public:
    explicit PrintOptions(FormContext& form);

    // Shows the panel, waits in place and tells whether the user confirmed.
    bool ask();

    bool wordsOnly() const;
    bool alphabetic() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ok();
    void cancel();
    void select(QCheckBox* box);
    QCheckBox* partner(QCheckBox* box) const;
    void endPanel();

    FormContext& form_;
    HeldBackControls<PrintOptionsPanel> panel_;
    QCheckBox* pressed_ = nullptr;
};
