#include "browser/Browser.h"

#include "shell/MainWindow.h"
#include "ui/ControlTable.h"

namespace {

using ControlTable::Kind;
using ControlTable::Spec;
constexpr ControlTable::Font Sans = ControlTable::MsSansSerif825;

// clang-format off
const Spec kBrowserControls[] = {
    {.kind = Kind::Button, .name = "cmdShowFirst", .parent = "Frame1", .caption = "Show First", .x = 120, .y = 360, .width = 975, .height = 435, .font = Sans, .tooltip = "Make the first entry in the VDB file the current entry"},
    {.kind = Kind::Button, .name = "cmdShowNext", .parent = "Frame1", .caption = "Show Next ", .x = 120, .y = 840, .width = 975, .height = 435, .font = Sans, .tooltip = "Move forward one entry in the VDB file"},
    {.kind = Kind::Button, .name = "cmdGoTo", .parent = "Frame1", .caption = "Go To # ...", .x = 120, .y = 1320, .width = 975, .height = 435, .font = Sans, .tooltip = "Make the named entry in the VDB file the current entry"},
    {.kind = Kind::Button, .name = "cmdShowPrevious", .parent = "Frame1", .caption = "Show Previous", .x = 120, .y = 1800, .width = 975, .height = 435, .font = Sans, .tooltip = "Move back one entry in the VDB file"},
    {.kind = Kind::Button, .name = "cmdShowLast", .parent = "Frame1", .caption = "Show Last", .x = 120, .y = 2280, .width = 975, .height = 435, .font = Sans, .tooltip = "Make the last entry in the VDB file the current entry"},
    {.kind = Kind::Button, .name = "cmdBroswerFind", .parent = "Frame1", .caption = "&Find", .x = 120, .y = 2760, .width = 975, .height = 435, .font = Sans, .tooltip = "Search the active VDB file for a particular entry"},
    {.kind = Kind::Button, .name = "cmdTransfer", .parent = "Frame1", .caption = "Copy to another file", .x = 120, .y = 3240, .width = 975, .height = 495, .font = Sans, .tooltip = "Copy the current entry to a different VDB file"},
    {.kind = Kind::Button, .name = "cmdConcantenate", .parent = "Frame1", .caption = "Two files into one file", .x = 120, .y = 3780, .width = 975, .height = 495, .font = Sans, .tooltip = "Combine two VDB files into one VDB file"},

    {.kind = Kind::Button, .name = "cmdAddNewEntry", .parent = "fraEditFrame", .caption = "New Entry", .x = 120, .y = 300, .width = 915, .height = 435, .font = Sans},
    {.kind = Kind::Button, .name = "cmdEditEntry", .parent = "fraEditFrame", .caption = "Edit Entry", .x = 1110, .y = 300, .width = 915, .height = 435, .font = Sans, .tooltip = "Edit displayed entry"},
    {.kind = Kind::Button, .name = "cmdDeleteEntry", .parent = "fraEditFrame", .caption = "Delete  Entry", .x = 2100, .y = 300, .width = 915, .height = 435, .font = Sans, .tooltip = "Delete displayed entry"},
};
// clang-format on

}  // namespace

Browser::Browser(MainWindow& form) : QObject(&form), form_(form) {
    ControlTable::build(&form, kBrowserControls);
}

void Browser::manageFile() {}

void Browser::showRecord() {}
