// The window property that marks a button as one choice of a group (set by the radio-button
// wrapper): the dialog's arrow keys then move the choice with the focus.
#pragma once

constexpr const char* kKLTChoiceButtonProp = "KLTChoiceButton";
