// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class FormContext;
class QCheckBox;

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
    QCheckBox* wordsOnly_ = nullptr;
    QCheckBox* wordsAndExamples_ = nullptr;
    QCheckBox* alphabetic_ = nullptr;
    QCheckBox* recordOrder_ = nullptr;
    QCheckBox* pressed_ = nullptr;
};
