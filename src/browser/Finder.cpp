// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/Finder.h"

#include "browser/Browser.h"
#include "browser/KeyCodeFilter.h"
#include "core/CodePage.h"
#include "core/FindEngine.h"
#include "form/FormContext.h"
#include "platform/Prompter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

Finder::Finder(FormContext& form, Browser& browser) : QObject(&browser), form_(form), browser_(browser) {
    form.whenBuilt([this] {
        connect(form_.control<QAbstractButton>("cmdBroswerFind"), &QAbstractButton::clicked, this, &Finder::find);
        connect(form_.control<QAbstractButton>("cmdCloseFind"), &QAbstractButton::clicked, this, &Finder::close);
        new KeyCodeFilter(form_.control("txtFind"), [this](int code) { return keyTyped(code); });
    });
}

void Finder::find() {
    SavedRecord = static_cast<std::int16_t>(form_.state().CurrentRecord);
    startPending_ = true;
    form_.control("frFind")->show();
    form_.control<QLineEdit>("txtFind")->clear();
    form_.control<QLabel>("lblFindEntry")->clear();
    form_.control<QLabel>("lblFindRN")->clear();
    NewSearch = true;
    form_.control("txtFind")->setFocus();
}

bool Finder::keyTyped(int code) {
    AppState& s = form_.state();
    const std::int32_t start = startPending_ ? 2 : s.CurrentRecord;
    if (NewSearch) {
        SearchText.clear();
        NewSearch = false;
    }
    if (!FindEngine::acceptsKey(code)) {
        form_.control("txtFind")->setFocus();
        return false;
    }
    SearchText.append(static_cast<char>(code));
    const std::int32_t hit = FindEngine::findFrom(s.RecordTable, start, s.RecordCount, SearchText);
    if (hit > 0) {
        form_.control<QLabel>("lblFindEntry")
            ->setText(CodePage::decode(SearchText.constData(), static_cast<std::size_t>(SearchText.size())));
        form_.control<QLabel>("lblFindRN")->setText(QString::number(hit));
        s.CurrentRecord = hit;
        browser_.showRecord();
        form_.control("txtFind")->setFocus();
    } else {
        form_.services().prompter->message(QStringLiteral("Nothing more found."), QStringLiteral("Search results"),
                                           Prompter::Buttons::Ok, Prompter::Icon::Information);
        form_.control("frFind")->hide();
        form_.control("cmdBroswerFind")->setFocus();
    }
    return true;
}

void Finder::close() {
    form_.state().CurrentRecord = SavedRecord;
    form_.control("frFind")->hide();
    form_.control<QLabel>("lblFindEntry")->clear();
    browser_.manageFile();
}
