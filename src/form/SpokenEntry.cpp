// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/SpokenEntry.h"

#include "form/FormContext.h"
#include "ui/SayIt.h"

#include <QLineEdit>

namespace SpokenEntry {

namespace {

QString boxText(const FormContext& form, const char* name) {
    return form.control<QLineEdit>(name)->text();
}

}  // namespace

QList<Speaker::Text> spanish(const FormContext& form) {
    return SayIt::in(Speaker::Language::Spanish,
                     {boxText(form, "txtL21"), boxText(form, "txtL22"), boxText(form, "txtL1Example")});
}

QList<Speaker::Text> keyWord(const FormContext& form) {
    return SayIt::in(Speaker::Language::English, {boxText(form, "txtL1")});
}

void attachSayIt(FormContext& form) {
    Speaker* speaker = form.services().speaker;
    for (const char* name : {"txtL1", "txtL2Example"})
        SayIt::attach(form.control(name), speaker, Speaker::Language::English);
    for (const char* name : {"txtL21", "txtL22", "txtL1Example"})
        SayIt::attach(form.control(name), speaker, Speaker::Language::Spanish);
}

}  // namespace SpokenEntry
