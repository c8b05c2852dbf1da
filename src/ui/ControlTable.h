// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Fonts.h"

#include <QString>

#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CaptionFrame;
class QWidget;

// Windows are laid out from tables: one row a control, with its name (the objectName), parent,
// caption, twip geometry, font, tooltip and initial state.
namespace ControlTable {

enum class Kind { Frame, Button, Label, TextBox, MultiLineText, CheckBox, Option, Picture, Line, Oval, ComboBox };

enum Flag : unsigned {
    Bordered = 1u << 0,
    Centred = 1u << 1,
    Locked = 1u << 2,    // read-only text box
    AutoSize = 1u << 3,  // sized to its text
    Checked = 1u << 4,   // check box or option button selected at start
    WordWrap = 1u << 5,
    NoBorder = 1u << 6,  // text box without a frame
    Key = 1u << 7,       // locked text box that serves as a key: a button to a screen reader
};

using Font = Fonts::Font;

inline constexpr Font MsSansSerif825{"MS Sans Serif", 8.25, false};

struct Row {
    Kind kind;
    const char* name;
    const char* parent = nullptr;  // nullptr: the window itself
    const char* caption = nullptr;
    // Twips. For Line, (x, y) to (width, height) are the two end points.
    int x = 0;
    int y = 0;
    int width = 0;  // 0 with height 0: sized to content
    int height = 0;
    Font font = {};
    const char* tooltip = nullptr;
    bool visible = true;
    bool enabled = true;
    unsigned flags = 0;
    int maxLength = 0;
    int lineWidth = 1;
    // What assistive technology calls the control, where its caption does not say it: a box, list or
    // drop-down is named after the label beside it. A label is read by this name, then its text.
    const char* accessibleName = nullptr;
    // For a label that shows a value: the label that says what the value is, read before it.
    const char* labelledBy = nullptr;
};

// The controls built from tables on one window, by name, so that finding one does not walk the
// widget tree. The names are the tables' own string literals, which live as long as the program.
class Index {
public:
    // The first control of that name stays.
    void add(const char* name, QWidget* widget) { widgets_.emplace(name, widget); }
    QWidget* find(std::string_view name) const {
        const auto it = widgets_.find(name);
        return it == widgets_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string_view, QWidget*> widgets_;
};

// Controls that start hidden, held back so that a window can show itself before building them.
// A hidden frame is still built (others may move or show it), its controls are held back; so is every
// other hidden control and all that lies inside it.
class HeldBack {
public:
    bool empty() const { return rows_.empty() && captions_.empty(); }

private:
    struct Entry {
        const Row* row;
        // Where its parent already exists: a hidden stand-in that keeps the control's place among its
        // siblings, however they are raised or lowered meanwhile; shared by a run of such controls.
        QWidget* place;
    };
    std::vector<Entry> rows_;
    std::unordered_set<std::string_view> hidden_;  // names of the rows that start hidden
    // Frames built hidden, whose captions wait: measuring a caption loads its font, which the first
    // paint may not need.
    std::vector<CaptionFrame*> captions_;

    friend void build(QWidget*, std::span<const Row>, Index*, HeldBack*);
    friend void buildHeldBack(QWidget*, HeldBack&, Index*);
};

// Creates the controls of `rows` on `root`, in order; a parent must come before its children. With an
// index, parents are looked up in it and every control made is added to it. With `later`, the controls
// that start hidden are held back in it instead (see HeldBack).
void build(QWidget* root, std::span<const Row> rows, Index* index = nullptr, HeldBack* later = nullptr);

// Creates the held-back controls, in their order, each put where it would have been in the window's
// stacking order, and shown if its parent is on the screen already, and gives each hidden frame its
// caption unless one was set meanwhile; `later` is empty afterwards.
void buildHeldBack(QWidget* root, HeldBack& later, Index* index);

}  // namespace ControlTable
