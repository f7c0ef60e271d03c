#pragma once
// How the program starts: its title and font, then the main window alone.

#include <memory>

#include "app/Unit1.h"

/// Names the application, picks its font and shows the main window with the
/// option panel folded away. The caller runs the message loop.
std::unique_ptr<TForm1> startProgram();
