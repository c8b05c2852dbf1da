// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/ControlTable.h"

#include <QObject>

#include <initializer_list>

class QWidget;

namespace ControlTable {

// Resolves a window's controls into a struct of typed pointers, once, when they are built. Each member
// is named after its control, and PALABRIX_TAKE makes the looked-up name that same token, so a misspelt
// member does not compile. A name missing from the window's tables, or a control of another type than
// its member, ends the program on the spot, naming the window, the control and the type, in every build
// type: every test that builds the window fails at its start, not at a click.
class Handles {
public:
    Handles(const Index& index, const QWidget& window) : index_(index), window_(window) {}

    // A control found by name, turned into the pointer type it is assigned to.
    class Taken {
    public:
        template <class T>
        operator T*() const {  // NOLINT(google-explicit-constructor): the member's type decides
            T* control = qobject_cast<T*>(widget_);
            if (!control)
                from_.fail(name_, T::staticMetaObject.className(), widget_);
            return control;
        }

    private:
        friend class Handles;
        Taken(const Handles& from, const char* name, QWidget* widget) : from_(from), name_(name), widget_(widget) {}
        const Handles& from_;
        const char* name_;
        QWidget* widget_;
    };

    Taken take(const char* name) const { return {*this, name, index_.find(name)}; }

private:
    [[noreturn]] void fail(const char* name, const char* expected, const QWidget* found) const;

    const Index& index_;
    const QWidget& window_;
};

// A few handles of different types in one list: `for (QWidget* w : Widgets{a.lblKeyWord, a.txtL1})`.
using Widgets = std::initializer_list<QWidget*>;

}  // namespace ControlTable

// One member of a struct of handles in its designated initializer, resolved from `from` by its own name:
// `return {PALABRIX_TAKE(from, txtFind), ...};` sets `.txtFind` to the control "txtFind". A member left
// out is a -Wmissing-field-initializers warning, an error in CI.
#define PALABRIX_TAKE(from, name) .name = (from).take(#name)
