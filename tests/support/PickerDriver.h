// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileutil/FilePicker.h"
#include "ui/FileLists.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

// Drives the modal picker: each time it is shown, its queued actions run one by one from the event
// loop until one of them hides it.
class PickerDriver final : public QObject {
public:
    using Action = std::function<void(FilePicker&)>;

    explicit PickerDriver(FilePicker& picker) : picker_(picker) { picker.installEventFilter(this); }
    ~PickerDriver() override {
        if (overruns)
            QTest::qFail("the picker was shown more often than the test expected", __FILE__, __LINE__);
    }

    std::deque<Action> actions;
    int shown = 0;
    int overruns = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &picker_ && event->type() == QEvent::Show) {
            ++shown;
            QTimer::singleShot(0, this, &PickerDriver::step);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void step() {
        if (!picker_.isVisible())
            return;
        if (actions.empty()) {
            ++overruns;
            click(picker_, "cmdCancelFile");
            return;
        }
        const Action next = std::move(actions.front());
        actions.pop_front();
        next(picker_);
        if (picker_.isVisible())
            QTimer::singleShot(0, this, &PickerDriver::step);
    }

public:
    static void click(QWidget& window, const char* name) {
        QTest::mouseClick(window.findChild<QAbstractButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    // Types a name or path into the name box and presses OK.
    static Action typed(const QString& text) {
        return [text](FilePicker& p) {
            auto* box = p.findChild<QLineEdit*>(QStringLiteral("txtFileName"));
            box->clear();
            QTest::keyClicks(box, text);
            click(p, "cmdOK");
        };
    }
    // Clicks a file in the list and presses OK.
    static Action listed(const QString& name) {
        return [name](FilePicker& p) {
            auto* list = p.findChild<FileList*>(QStringLiteral("filFiles"));
            const auto items = list->findItems(name, Qt::MatchExactly);
            QVERIFY2(items.size() == 1, qPrintable(name));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
            click(p, "cmdOK");
        };
    }
    static Action cancelled() {
        return [](FilePicker& p) { click(p, "cmdCancelFile"); };
    }
    static Action closed() {
        return [](FilePicker& p) { p.close(); };
    }

private:
    FilePicker& picker_;
};
