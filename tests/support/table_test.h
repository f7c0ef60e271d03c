#pragma once
// What every table-driven test file of the engine starts with: GoogleTest, a failing row
// printed by its name, and engine texts from UTF-8 literals (T) and back (U8). The names are
// brought into the file's own unnamed namespace, where GoogleTest looks for PrintTo.

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::PrintTo;
using test::T;
using test::U8;

} // namespace
} // namespace tvime
