// The marks by which a control shows that it has the keyboard: a dotted focus frame, and on a
// closed drop-down list its text highlighted. The window layer puts them into the application's
// style once per application.
#pragma once

class QAbstractItemView;
class QApplication;
class QColor;
class QPainter;
class QRect;

// Draws the dotted focus frame on rect, over ground of the colour under.
void DrawFocusFrame(QPainter* painter, const QRect& rect, const QColor& under);
// Called by a list's paint after its own: a list with the keyboard and no current item frames
// the place of its first item.
void FrameEmptyFocusedView(QAbstractItemView* view);
// Puts the focus marks into the application's style (once).
void InstallFocusMarkStyle(QApplication* app);
