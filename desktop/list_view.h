#pragma once
// How the file, folder and drive lists look: white rows in a sunken edge, the
// selection highlighted, a scroll bar when the rows do not fit, folders
// indented under their parents, and the drive list's open list above the
// rest of its form. Rows lie where the runtime says (one height per font
// size), so what is drawn under a point is what the point hits.
#include <string>

#include "desktop/painter.h"
#include "forms/lists.h"

namespace desktop {

// A list in its rectangle `r` (surface pixels); a drive list as its closed box.
void paintListControl(Painter& p, const forms::ListBase& list, PxRect r, bool focused);
// The open list of a dropped-down drive list whose box lies at `r`.
void paintDroppedList(Painter& p, const forms::DriveListBox& d, PxRect r);
// A name as it can be drawn: bytes that are no UTF-8 become U+FFFD.
std::string drawableName(const std::string& bytes);

} // namespace desktop
