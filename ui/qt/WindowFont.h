#pragma once

#include <QFont>

// The window's font: Tahoma at 11 pixels (8 points at 96 dots per inch), or
// where Tahoma is missing the closest sans-serif font at that size.
QFont WindowFont();
