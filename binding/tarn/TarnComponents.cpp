/*
 * Walks the numbered sub-components of a Tarn dome through the image's adapter: a number is
 * selected first, and the code, version and name reads that follow apply to that selection. Number
 * 0 is the main component, and the walks count up from 1 until a number is refused or
 * kMaxComponents is reached. Results are kept in the configuration image, so the short-lived
 * CTarnComponents objects made here can share them. Without an adapter the calls that need the
 * dome return false.
 */
#include "binding/tarn/TarnComponents.h"

#include "adapters/TarnAdapter.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/WorkerThread.h"

#include <cstdio>
#include <cstring>

namespace {

// Null text is stored as an empty string, and longer text is cut to size - 1 characters plus the
// terminator: "12345" in a field of 4 becomes "123".
void copyField(char* field, int size, const char* text) { std::snprintf(field, std::size_t(size), "%s", text ? text : ""); }

void copyVersion(char* field, int size, const CString& text) { copyField(field, size, text.c_str()); }

bool readSubComponentsOperation(const CWorkerThread::Context& c) { return CTarnComponents(*c.image).ReadTarnSubComponents(); }

} // namespace

CTarnAdapter* CTarnComponents::adapter() const { return m_image.GetTarnAdapter(); }

// 0 means the code names no known board kind; the version walk relies on this to skip such codes.
int CTarnComponents::BoardKindOfCode(int code)
{
    switch (code) {
    case 880: return 1;
    case 888: return 2;
    case 889: return 3;
    case 5744: return 4;
    case 4464:
    case 7024: return 5;
    case 6000: return 6;
    default: return 0;
    }
}

bool CTarnComponents::ReadTarnSubComponents()
{
    CTarnAdapter* a = adapter();
    if (!a) {
        // Empties the table so that entries of an earlier read do not outlive the adapter.
        m_image.m_tarnComponents.Clear();
        return false;
    }
    return a->ReadSubComponents();
}

void CTarnComponents::SortTarnSubComponents() { m_image.m_tarnComponents.Sort(); }

void CTarnComponents::ClearTarnSubComponents() { m_image.m_tarnComponents.Clear(); }

bool CTarnComponents::ReadTarnSubComponentVersions()
{
    // Reset before the adapter check, so a call that fails there leaves an empty table, not old
    // entries.
    m_image.m_nTarnBoardKind = 0;
    m_image.m_bTarnComponentCorrupted = 0;
    TarnSubComponentTable& table = m_image.m_tarnComponents;
    for (CTarnComponentState& state : table.States)
        state = CTarnComponentState{};
    table.Count = 0;
    CTarnAdapter* a = adapter();
    if (!a)
        return false;

    int walked = 0;
    // A dome that accepts every number stops at the table's end.
    for (int n = 1; n <= kMaxComponents; ++n) {
        if (!a->SelectSubComponent(n))
            break;
        // Counts before the code is read, so a silent component still holds its place: with 1 to 3
        // accepted and 4 refused, Count becomes 3 even if 2 gave no code.
        walked = n;
        int code = 0;
        if (!a->Get(TarnRow("HardwareCode"), &code))
            continue;  // keeps its place, with nothing known of it
        // A text that cannot be read stays empty: it never takes the previous sub-component's.
        CString version;
        if (!a->GetFirmwareVersion(version))
            version.Empty();
        char name[CTarnAdapter::kComponentNameChars] = {};
        a->GetComponentName(name, int(sizeof name));
        // Numbers start at 1 and slots at 0, so component 3 fills States[2].
        CTarnComponentState& state = table.States[n - 1];
        copyVersion(state.Version, int(sizeof state.Version), version);
        copyField(state.Name, int(sizeof state.Name), name);

        // One such component is enough to set the flag; the language table is exempt.
        if (version == kNoVersion && std::strcmp(name, kLanguageTable) != 0)
            m_image.m_bTarnComponentCorrupted = 1;
        // The last recognised code wins: 888 followed by 785 leaves kind 2.
        if (const int kind = BoardKindOfCode(code); kind != 0)
            m_image.m_nTarnBoardKind = kind;
        if (code == 888)
            m_image.m_tarnBoardVersion[0] = version;
        else if (code == 785 || code == 5650)
            m_image.m_tarnBoardVersion[1] = version;
        else if (code == 801 || code == 5665)
            copyVersion(m_image.m_szBootloaderVersion, int(sizeof m_image.m_szBootloaderVersion), version);
    }
    table.Count = walked;
    // The result tells whether the main component was selected again, not whether sub-components
    // were found.
    return a->SelectSubComponent(0);
}

bool CTarnComponents::RefreshTarnBoardVersions()
{
    CTarnAdapter* a = adapter();
    if (!a)
        return false;
    bool selected = false;
    for (int n = 1; n <= kMaxComponents; ++n) {
        selected = a->SelectSubComponent(n);
        if (!selected)
            break;
        int code = 0;
        if (!a->Get(TarnRow("HardwareCode"), &code))
            continue;
        CString version;
        // A failed read keeps the stored version, whereas the full walk takes an empty one.
        if (!a->GetFirmwareVersion(version))
            continue;
        if (code == 888)
            m_image.m_tarnBoardVersion[0] = version;
        else if (code == 785)
            m_image.m_tarnBoardVersion[1] = version;
    }
    return selected;
}

bool CTarnComponents::SelectTarnSubComponentByCode(int code)
{
    CTarnAdapter* a = adapter();
    if (!a)
        return false;
    for (int n = 1; n <= kMaxComponents; ++n) {
        if (!a->SelectSubComponent(n))
            break;
        int found = 0;
        if (!a->Get(TarnRow("HardwareCode"), &found))
            break;
        // The match stays selected for the caller's next reads; SelectTarnMainComponent ends that.
        if (found == code)
            return true;
    }
    a->SelectSubComponent(0);
    return false;
}

bool CTarnComponents::SelectTarnMainComponent()
{
    CTarnAdapter* a = adapter();
    return a && a->SelectSubComponent(0);
}

bool CTarnComponents::ReadTarnSubComponentCode(int number, int* code)
{
    // Zeroed first, so every failure reports code 0; code may be null.
    if (code)
        *code = 0;
    CTarnAdapter* a = adapter();
    if (!a || !a->SelectSubComponent(number))
        return false;
    int value = 0;
    if (!a->Get(TarnRow("HardwareCode"), &value))
        return false;
    if (code)
        *code = value;
    return true;
}

bool CTarnComponents::ExchangeTarnDataDump(const BYTE* bytes, int length, BYTE* reply, int replySize, int* replyLength)
{
    CTarnAdapter* a = adapter();
    if (replyLength)
        *replyLength = 0;
    return a && a->ExchangeVCAData(bytes, length, reply, replySize, replyLength);
}

void TarnReadSubComponentVersions(CConfigImage& image, int) { CTarnComponents(image).ReadTarnSubComponentVersions(); }

void RegisterTarnComponentOperations(CDeviceRegistry& registry) { registry.RegisterOperation(12, readSubComponentsOperation); }
