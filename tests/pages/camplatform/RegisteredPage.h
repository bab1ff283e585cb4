// The camera-platform pages that are only rows and a descriptor have no header of their own: the
// tests make them as the navigator does, by their registered class name.
#pragma once

#include "pages/PageFactory.h"
#include "pages/engine/SettingsPage.h"

#include <memory>
#include <string>

inline std::unique_ptr<CSettingsPage> MakePage(const char* className, CWnd* parent, const std::string& name)
{
    return std::unique_ptr<CSettingsPage>(dynamic_cast<CSettingsPage*>(ProgramPageClasses().Create(className, 0, parent, name)));
}
