#pragma once
// The whole working of 7 : 2 with the start values and only the approximation working shown,
// one line of text per working line; the lines are kept in seven_by_two_working.txt.

#include <string>

#include "support/data_file.h"

inline const std::string sevenByTwoWorking =
    tvime::test::readWholeFile(TVIME_APPROXIMATION_DATA_DIR "/seven_by_two_working.txt");
