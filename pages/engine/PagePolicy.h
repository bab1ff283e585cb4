// What differs between the device families' page patterns, in one object per family: where a
// setting's field and Select flag are found in the image, how a value goes to the device and comes
// back, how a page re-reads the device, and what a page does with a value the device refuses.
// The engine (SettingsPage.h) does the rest the same way for every family. A policy holds no
// state: one object serves every page of its family.
#pragma once

#include "pages/engine/PageRow.h"

#include <cstdint>
#include <string>

class CSettingsPage;

// How an online change goes to the device.
enum class WriteRule
{
    // Write first; when the device refuses, keep the stored value and re-read the page
    // (fixed cameras, camera platforms, Calyx).
    WriteThenStore,
    // Store, then write; the stored value stays whatever the device answers (Tarn).
    StoreThenWrite,
    // Store, then write; when the device refuses, the previous value comes back (dome).
    StoreThenWriteRestoring,
};

// The number after the first blank of a page name, minus 1 ("Input 3", "InputOption 3": 2), kept
// within 0 and count - 1 so that no name reaches past a block's arrays; 0 without a number. The
// policies of the pages that stand one per item (alarm inputs, alarm options) take their index so.
int PageIndexOfName(const std::string& name, int count);

class CPagePolicy
{
public:
    virtual ~CPagePolicy() = default;

    // The page's index from its name: the camera mode, the alarm input, or 0.
    virtual int IndexOfName(const std::string& name) const { (void)name; return 0; }
    // The key of a row's configuration entry in the model's table: the row's setting name, or
    // for a setting that exists once per index, that name with the page's number ("AlarmGoto3").
    // Empty: the row has no entry.
    virtual std::string EntryName(const CSettingsPage& page, const PageRow& row) const;
    // The setting's field in the page's view of the image; nullptr for none.
    virtual std::int32_t* Field(CSettingsPage& page, const PageSetting& setting) const = 0;
    // The setting's Select flag; nullptr for none.
    virtual BYTE* SelectFlag(CSettingsPage& page, const PageSetting& setting) const = 0;
    // The device steps (online only). A setting without a step returns true and sends nothing.
    virtual bool Upload(CSettingsPage& page, const PageSetting& setting, int value) const = 0;
    virtual bool Download(CSettingsPage& page, const PageSetting& setting, int& value) const = 0;
    virtual WriteRule Rule() const = 0;
    // Whether an online page re-reads its settings from the device when it is shown.
    virtual bool RereadsOnShow() const = 0;
    // Around the reads of a re-read (quiet steps, the camera's mode selector).
    virtual void BeginReread(CSettingsPage& page) const;
    virtual void EndReread(CSettingsPage& page) const;
};

// What a family's pages share whatever the setting: how a change goes to the device, whether a
// showing re-reads, and how many items a page name chooses among ("Input 3": 2; 0: the page's
// index is 0 whatever its name).
struct FamilyFacts
{
    WriteRule rule = WriteRule::WriteThenStore;
    bool rereadsOnShow = false;
    int count = 0;
};

// A family's policy: its facts, and the four accesses on its own setting descriptor (every row of
// the family's pages names a Setting). The family gives only what it does differently.
template <class Setting>
class CFamilyPolicy : public CPagePolicy
{
public:
    explicit constexpr CFamilyPolicy(FamilyFacts facts) : m_facts(facts) {}

    static const Setting& Of(const PageSetting& setting) { return static_cast<const Setting&>(setting); }

    int IndexOfName(const std::string& name) const override { return PageIndexOfName(name, m_facts.count); }
    std::int32_t* Field(CSettingsPage& page, const PageSetting& s) const final { return FieldOf(page, Of(s)); }
    BYTE* SelectFlag(CSettingsPage& page, const PageSetting& s) const final { return SelectFlagOf(page, Of(s)); }
    bool Upload(CSettingsPage& page, const PageSetting& s, int value) const final { return UploadOf(page, Of(s), value); }
    bool Download(CSettingsPage& page, const PageSetting& s, int& value) const final
    {
        return DownloadOf(page, Of(s), value);
    }
    WriteRule Rule() const final { return m_facts.rule; }
    bool RereadsOnShow() const final { return m_facts.rereadsOnShow; }

protected:
    virtual std::int32_t* FieldOf(CSettingsPage& page, const Setting& setting) const = 0;
    virtual BYTE* SelectFlagOf(CSettingsPage& page, const Setting& setting) const = 0;
    virtual bool UploadOf(CSettingsPage& page, const Setting& setting, int value) const = 0;
    virtual bool DownloadOf(CSettingsPage& page, const Setting& setting, int& value) const = 0;

private:
    FamilyFacts m_facts;
};
