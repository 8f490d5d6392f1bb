// The texts of a page built by BuildPage, in the language now shown: the
// labels, the group frames' titles, the checkboxes' captions, the buttons'
// captions, and the accessible names of the buttons and of a list that
// shares the label above it. Walks the same description (window_layout.h)
// the page was built from; called once the page is built and again at every
// change of language. Accessible descriptions (the ids) never change.
#pragma once

#include "ui/window_controls.h"
#include "ui/window_layout.h"

namespace tarvo::ui {

void ApplyPageTexts(const Page& page, const WindowControls& controls);

}  // namespace tarvo::ui
