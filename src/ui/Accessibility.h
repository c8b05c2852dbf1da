// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>

// What a screen reader hears of this program's own controls, where Qt's reading would mislead:
// value labels read with their captions, empty labels with names of their own, and locked text boxes
// that serve as keys read as the buttons they are.
namespace Accessibility {

// Makes the program's accessible interfaces known to Qt; once is enough, more calls do nothing.
void install();

// A caption as a screen reader should say it: without "&" markers, its blanks single, none at the ends.
QString spoken(const QString& caption);

}  // namespace Accessibility

// A label of the window tables. A screen reader hears its name, then its text: the name is that of the
// caption label it is linked to (also as a labelled-by relation) or one given to it, so "***" reads as
// "Total Entries in DataBase ***" and an empty label is never named after its frame.
class NamedLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The caption label, by objectName in the same window, that says what this label's value is.
    void setCaptionName(const char* objectName) { captionName_ = objectName; }
    // The label's own name, for one with no caption beside it.
    void setOwnName(const QString& name) { ownName_ = name; }

    QLabel* caption() const;
    QString ownName() const { return ownName_; }

private:
    const char* captionName_ = nullptr;
    QString ownName_;
};

// A picture of the window tables. A screen reader hears the name it is given (what it shows) or
// none, never the caption of the frame around it; lines and ovals are heard the same way.
class Picture final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// A locked text box that is a key on screen: a screen reader sees a button named `keyName`, and
// pressing it there is a click on the box.
class KeyBox final : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    QString keyName() const { return keyName_; }
    void setKeyName(const QString& name) { keyName_ = name; }

private:
    QString keyName_;
};
