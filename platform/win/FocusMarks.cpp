#include "platform/win/FocusMarks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

// The toolkit's own style, changed where a control that has the keyboard must show it as on the
// original platform: the focus rectangle is drawn whenever a control has the keyboard (the
// toolkit draws it only after a Tab the toolkit itself handled, and the window layer moves the
// focus on its own), as a dotted frame; a closed drop-down list shows its text highlighted.
class FocusMarkStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect && option) {
            QColor under = option->palette.color(QPalette::Window);
            if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option); focus && focus->backgroundColor.isValid())
                under = focus->backgroundColor;
            if (option->state & State_Selected)
                under = option->palette.color(QPalette::Highlight);
            DrawFocusFrame(painter, option->rect, under);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (element == CE_ComboBoxLabel && combo && !combo->editable && (combo->state & State_HasFocus) &&
            (combo->state & State_Enabled)) {
            // The text field of a closed list with the keyboard: the chosen text on the system's
            // selection colour (not the control's own, which may be the field's), framed.
            const QPalette system = QApplication::palette();
            const QColor highlight = system.color(QPalette::Active, QPalette::Highlight);
            const QColor highlighted = system.color(QPalette::Active, QPalette::HighlightedText);
            const QRect field = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget).adjusted(0, 1, 0, -1);
            painter->save();
            painter->fillRect(field, highlight);
            QStyleOptionComboBox shown = *combo;
            for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
                shown.palette.setColor(role, highlighted);
            painter->setPen(highlighted);
            QProxyStyle::drawControl(element, &shown, painter, widget);
            DrawFocusFrame(painter, field, highlight);
            painter->restore();
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void DrawFocusFrame(QPainter* painter, const QRect& rect, const QColor& under)
{
    if (!painter || rect.width() < 2 || rect.height() < 2)
        return;
    // Every other pixel, in the colour that stands out most from what lies under it.
    const QColor ink = under.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    for (int x = rect.left(); x <= rect.right(); x += 2) {
        painter->fillRect(QRect(x, rect.top(), 1, 1), ink);
        painter->fillRect(QRect(x, rect.bottom(), 1, 1), ink);
    }
    for (int y = rect.top(); y <= rect.bottom(); y += 2) {
        painter->fillRect(QRect(rect.left(), y, 1, 1), ink);
        painter->fillRect(QRect(rect.right(), y, 1, 1), ink);
    }
    painter->restore();
}

void FrameEmptyFocusedView(QAbstractItemView* view)
{
    if (!view || !view->hasFocus() || view->currentIndex().isValid())
        return;
    // No current item: the place of the first item is framed, one line of the font high.
    QPainter painter(view->viewport());
    const int line = view->fontMetrics().height() + 2;
    DrawFocusFrame(&painter, QRect(0, 0, view->viewport()->width(), std::min(line, view->viewport()->height())),
                   view->palette().color(QPalette::Base));
}

void InstallFocusMarkStyle(QApplication* app)
{
    if (!app || dynamic_cast<FocusMarkStyle*>(app->style()))
        return;
    QApplication::setStyle(new FocusMarkStyle(app->style()->name()));
}
