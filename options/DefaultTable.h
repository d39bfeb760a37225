#pragma once

#include <string>
#include <vector>

// The 66 lines the window shows before any stored settings are loaded:
// the Russian alphabet to Latin letters, capitals first.
const std::vector<std::u16string>& DefaultTable();
