// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/Finder.h"

#include "browser/KeyCodeFilter.h"
#include "browser/RecordView.h"
#include "core/CodePage.h"
#include "core/FindEngine.h"
#include "form/FormContext.h"
#include "platform/Prompter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

FindPanel FindPanel::resolve(const ControlTable::Handles& from) {
    return {
        PALABRIX_TAKE(from, cmdBroswerFind), PALABRIX_TAKE(from, txtFind),      PALABRIX_TAKE(from, lblFindEntry),
        PALABRIX_TAKE(from, lblFindRN),      PALABRIX_TAKE(from, cmdCloseFind),
    };
}

Finder::Finder(FormContext& form, RecordView& browser, QObject* parent)
    : QObject(parent), form_(form), panel_(form, &FindPanel::resolve), browser_(browser) {
    form.whenBuilt([this] {
        // Set in the window's font, a line just fits the box: centred, its descenders stay inside the border.
        panel_->lblFindEntry->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(panel_->cmdBroswerFind, &QAbstractButton::clicked, this, &Finder::find);
        connect(panel_->cmdCloseFind, &QAbstractButton::clicked, this, &Finder::close);
        new KeyCodeFilter(panel_->txtFind, [this](int code) { return keyTyped(code); });
        // Esc in the panel is its Close, as in a dialog.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), form_.main().frFind);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, panel_->cmdCloseFind, &QAbstractButton::click);
    });
}

void Finder::find() {
    SavedRecord = static_cast<std::int16_t>(form_.state().CurrentRecord);
    startPending_ = true;
    form_.main().frFind->show();
    const FindPanel& p = *panel_;
    p.txtFind->clear();
    p.lblFindEntry->clear();
    p.lblFindRN->clear();
    NewSearch = true;
    p.txtFind->setFocus();
}

bool Finder::keyTyped(int code) {
    AppState& s = form_.state();
    const std::int32_t start = startPending_ ? 2 : s.CurrentRecord;
    if (NewSearch) {
        SearchText.clear();
        NewSearch = false;
    }
    if (!FindEngine::acceptsKey(code)) {
        panel_->txtFind->setFocus();
        return false;
    }
    SearchText.append(static_cast<char>(code));
    const std::int32_t hit = FindEngine::findFrom(s.RecordTable, start, s.RecordCount, SearchText);
    if (hit > 0) {
        panel_->lblFindEntry->setText(
            CodePage::decode(SearchText.constData(), static_cast<std::size_t>(SearchText.size())));
        panel_->lblFindRN->setText(QString::number(hit));
        s.CurrentRecord = hit;
        browser_.showRecord();
        panel_->txtFind->setFocus();
    } else {
        form_.services().prompter->message(QStringLiteral("Nothing more found."), QStringLiteral("Search results"),
                                           Prompter::Buttons::Ok, Prompter::Icon::Information);
        form_.main().frFind->hide();
        panel_->cmdBroswerFind->setFocus();
    }
    return true;
}

void Finder::close() {
    form_.state().CurrentRecord = SavedRecord;
    form_.main().frFind->hide();
    panel_->lblFindEntry->clear();
    browser_.manageFile();
}
