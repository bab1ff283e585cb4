#include "ui-klt/wrappers/WrapperBase.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/win/PaintDC.h"

#include <map>

namespace {

// Ordered by the numeric value of the handle, as the lookups walk it.
std::map<HWND, CWrapperBase*>& Registry()
{
    static std::map<HWND, CWrapperBase*> registry;
    return registry;
}

} // namespace

CWrapperBase::~CWrapperBase() { UnregisterWrapperEverywhere(this); }

void RegisterWrapper(HWND hwnd, CWrapperBase* wrapper) { Registry()[hwnd] = wrapper; }

void UnregisterWrapper(HWND hwnd) { Registry().erase(hwnd); }

void UnregisterWrapperEverywhere(CWrapperBase* wrapper)
{
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end();) {
        if (it->second == wrapper)
            it = registry.erase(it);
        else
            ++it;
    }
}

CWrapperBase* FindWrapper(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    for (const auto& [entry, wrapper] : Registry()) {
        if (entry == hwnd || (entry && ::IsChild(entry, hwnd)))
            return wrapper;
    }
    return nullptr;
}

CWrapperBase* FindFocusWrapper() { return FindWrapper(::GetFocus()); }

size_t RegisteredWrapperCount() { return Registry().size(); }

void DrawWrapperFocusFrame(CWnd* control)
{
    if (!control || !::IsWindow(control->m_hWnd))
        return;
    CWnd* parent = control->GetParent();
    if (!parent)
        return;
    parent->UpdateWindow();
    CPen pen;
    pen.CreatePen(PS_DASH, 1, RGB(255, 255, 255));
    CClientDC dc(parent);
    CPen* old = dc.SelectObject(&pen);
    CRect rect;
    control->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    rect.InflateRect(2, 2);
    dc.MoveTo(rect.left, rect.top);
    dc.LineTo(rect.right, rect.top);
    dc.LineTo(rect.right, rect.bottom);
    dc.LineTo(rect.left, rect.bottom);
    dc.LineTo(rect.left, rect.top);
    dc.SelectObject(old);
    pen.DeleteObject();
}
