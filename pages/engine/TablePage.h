// A page that is only its descriptor and its table of rows, on its family's page base, needs no
// class of its own: REGISTER_TABLE_PAGE registers it under the class name the page trees use, on its
// template, made as the base with the descriptor and the rows set (in that order, as a page's
// constructor sets them). The descriptor and the rows are statics of the page's .cpp:
//
//     namespace {
//     const PageDescriptor kAlc{.title = IDS_ALC_2};
//     const PageRow kAlcRows[] = {...};
//     } // namespace
//     REGISTER_TABLE_PAGE(CCalyxALCDlg, CCalyxPage, IDD_CALYX_EXPOSURE_PAGES_376, kAlc, kAlcRows);
//
// The base needs the page constructor (parent window, page name, template id). The tests make such a
// page as the navigator does, by its registered name (CPageFactory::Create).
#pragma once

#include "pages/PageFactory.h"
#include "pages/engine/RecordListPage.h"
#include "pages/engine/SettingsPage.h"

#include <string>

template <class Base, const PageDescriptor& Page, const auto& Rows>
class CTablePage : public Base
{
public:
    CTablePage(CWnd* parent, const std::string& name, int resourceId) : Base(parent, name, resourceId)
    {
        this->SetDescriptor(Page);
        this->SetRows(Rows);
    }
};

#define REGISTER_TABLE_PAGE(Name, Base, Template, Page, Rows)                                                 \
    REGISTER_PAGE_RECORD(Name, #Name, Template, (&MakePageOfClass<CTablePage<Base, Page, Rows>>))

// A record-list page (RecordListPage.h) that is only its descriptor, on its family's policy, needs
// no class either: REGISTER_RECORD_LIST_PAGE(CDomeDisplay2Dlg, IDD_..., CDomePolicy::Instance(), kPage).
#define REGISTER_RECORD_LIST_PAGE(Name, Template, Policy, Descriptor)                                      \
    REGISTER_PAGE_RECORD(Name, #Name, Template,                                                            \
                         (+[](CWnd* parent, const std::string& name, int id) -> ZRV_AbstractPage* {        \
                             return new CRecordListPage(parent, name, id, Policy, Descriptor);             \
                         }))
