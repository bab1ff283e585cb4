// The fonts and text offsets the control wrappers pin on the in-house controls they bind. They
// live in one place because the dialog templates are sized for them: a template test measures
// every text of a template in the font the control will draw it with.
#pragma once

struct PinnedFont
{
    int height;       // LOGFONT height: positive = the text cell in pixels
    const char* face; // a face of the original desktop, mapped to its pinned substitute
    int weight;
};

namespace looks {
// Push buttons (CButtonWrapper): bold text centred in a drawn frame.
constexpr PinnedFont kButton{14, "Tahoma", 700};
// Check boxes and On/Off buttons: the text right of the picture.
constexpr PinnedFont kSideText{15, "Arial", 400};
// Captions with an etched line (CLineWrapper): the line runs kLineIndent pixels, then the text
// follows kLineSpacing pixels after it, and the line goes on kLineSpacing pixels after the text.
constexpr PinnedFont kCaption{16, "Arial", 800};
constexpr int kLineIndent = 15;
constexpr int kLineSpacing = 3;
// Pixels of a push button's frame on either side of its text.
constexpr int kButtonFrame = 3;
// Pixels between a side-text control's picture and its text, and the picture's drop.
constexpr int kSideTextShift = 5;
constexpr int kSideTextDrop = 2;
// The pictures left of a side text: the unchecked check box and the On/Off button's Off.
constexpr int kCheckBoxPicture = 141;
constexpr int kOnOffPicture = 160;
} // namespace looks
