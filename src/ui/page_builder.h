// Builds the widgets of one page from its description (window_layout.h) and
// the control table: labels with their inputs as buddies, group frames, the
// read and set buttons, each control registered under its id and described
// by it for accessibility and automation. The texts are set apart, by
// ApplyPageTexts (page_texts.h), so that they can be set again in another
// language.
#pragma once

#include <QWidget>

#include "ui/window_controls.h"
#include "ui/window_layout.h"

namespace tarvo::ui {

QWidget* BuildPage(const Page& page, WindowControls& controls);

// Accessible descriptions carry the control id, so automation addresses the
// controls as the program does.
void DescribeControl(QWidget& widget, ControlId id);

}  // namespace tarvo::ui
