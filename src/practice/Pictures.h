#pragma once

#include <QPixmap>

// The 32 x 32 pictures of the in-window panels, drawn by the program itself.
namespace Pictures {

QPixmap sun();
QPixmap cloud();
// The input panel's decoration: a pencil over a sheet.
QPixmap pencil();

}  // namespace Pictures
