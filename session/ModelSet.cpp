#include "ModelSet.h"

#include "device-link/AppServices.h"
#include "platform/Clock.h"
#include "platform/Thread.h"

namespace {

constexpr DWORD kPollMs = 10;
constexpr int kModelRequeryPolls = 200; // 2 s

void PostRequest(const CServices& services, WPARAM request, LPARAM recordset)
{
    if (IAppThread* app = services.AppThread())
        app->PostAppMessage(WM_APP_RECORDSET, request, recordset);
}

// The waits for the application thread have no limit, as the lookups need their answer; they
// end early only when the program shuts down (then nobody serves the request any more).
bool ShuttingDown(const CServices& services) { return services.ShuttingDownOrAlone(); }

CDaoException ShutdownError() { return CDaoException(kDaoErrNotOpen, "The program is shutting down."); }

// One poll of a waiting caller: at most kPollMs, ended at once when the handler has served the
// request (Serve notifies the clock), so a lookup from the worker costs the handler's time, not a
// tick. True when served.
bool WaitServed(const std::atomic<bool>& busy, int polls = 1)
{
    return platform::PollUntil([&busy] { return !busy.load(); }, kPollMs, polls);
}

// Wakes the caller waiting in WaitServed.
void NotifyServed() { platform::CurrentClock().Notify(); }

} // namespace

bool IsApplicationThread(const CServices& services)
{
    IAppThread* app = services.AppThread();
    return !app || GetCurrentThreadId() == app->AppThreadId();
}

// ---- CModelSet ---------------------------------------------------------------------------------

CModelSet::CModelSet(const CServices& services) : CDaoRecordset(nullptr), m_services(services)
{
    m_nFields = 7;
    m_nDefaultType = dbOpenDynaset;
}

void CModelSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    DFX_Text(pFX, "[Name]", m_Name, 255);
    DFX_Text(pFX, "[Product]", m_Product, 255);
    DFX_Text(pFX, "[Model]", m_Model, 255);
    DFX_Text(pFX, "[Firmware]", m_Firmware, 255);
    DFX_Text(pFX, "[TableName]", m_TableName, 255);
    DFX_Long(pFX, "[Type]", m_Type);
    DFX_Long(pFX, "[Visible]", m_Visible);
}

bool CModelSet::Serve(WPARAM request)
{
    std::lock_guard lock(m_serveMutex);
    const RecordsetWait wanted = request == 0 ? RecordsetWait::Open : RecordsetWait::Requery;
    if (m_wait != wanted)
        return false;
    try {
        if (request == 0)
            CDaoRecordset::Open();
        else if (IsOpen())
            CDaoRecordset::Requery();
    } catch (const CDaoException& e) {
        m_error = e;
    }
    m_wait = RecordsetWait::Nothing;
    m_bBusy = false;
    NotifyServed();
    return true;
}

void CModelSet::Open(int openType, const char* sql, int options)
{
    if (IsApplicationThread(m_services)) {
        CDaoRecordset::Open(openType, sql, options);
        return;
    }
    {
        std::lock_guard lock(m_serveMutex);
        m_error.reset();
        m_wait = RecordsetWait::Open;
        m_bBusy = true;
    }
    PostRequest(m_services, 0, 0);
    while (m_bBusy && !ShuttingDown(m_services))
        WaitServed(m_bBusy);
    std::lock_guard lock(m_serveMutex);
    const bool served = !m_bBusy;
    m_wait = RecordsetWait::Nothing;
    m_bBusy = false;
    if (!served)
        throw ShutdownError();
    if (m_error)
        throw *m_error;
}

void CModelSet::Requery()
{
    if (IsApplicationThread(m_services)) {
        m_bLastRequeryServed = true;
        CDaoRecordset::Requery();
        return;
    }
    {
        std::lock_guard lock(m_serveMutex);
        m_error.reset();
        m_wait = RecordsetWait::Requery;
        m_bBusy = true;
    }
    PostRequest(m_services, 1, 0);
    WaitServed(m_bBusy, kModelRequeryPolls);
    std::lock_guard lock(m_serveMutex);
    // Not served in time: the caller goes on with the rows the recordset holds now, and the late
    // request finds nobody waiting.
    m_bLastRequeryServed = !m_bBusy;
    m_wait = RecordsetWait::Nothing;
    m_bBusy = false;
    if (m_bLastRequeryServed && m_error)
        throw *m_error;
}

// ---- CConfigSet --------------------------------------------------------------------------------

CConfigSet::CConfigSet(const CServices& services) : CDaoRecordset(nullptr), m_services(services)
{
    m_nFields = 5;
    m_nDefaultType = dbOpenDynaset;
}

void CConfigSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    DFX_Text(pFX, "[ConfigName]", m_ConfigName, 255);
    DFX_Long(pFX, "[DefaultValue]", m_DefaultValue);
    DFX_Long(pFX, "[State]", m_State);
    DFX_Long(pFX, "[MaximumValue]", m_MaximumValue);
    DFX_Long(pFX, "[MinimumValue]", m_MinimumValue);
}

void CConfigSet::Serve(WPARAM request)
{
    std::lock_guard lock(m_serveMutex);
    if (request == 0) {
        if (m_wait != RecordsetWait::Open)
            return;
        try {
            CDaoRecordset::Open();
        } catch (const CDaoException& e) {
            m_error = e;
        }
    } else {
        // Requeries posted while an open is awaited, or after the wait ended, are left over.
        if (m_wait != RecordsetWait::Requery)
            return;
        if (!IsOpen()) {
            m_error = CDaoException(kDaoErrNotOpen, "The configuration recordset was closed.");
        } else {
            try {
                CDaoRecordset::Requery();
            } catch (const CDaoException& e) {
                m_error = e;
            }
        }
    }
    m_wait = RecordsetWait::Nothing;
    m_bBusy = false;
    NotifyServed();
}

void CConfigSet::Open(int openType, const char* sql, int options)
{
    if (IsApplicationThread(m_services)) {
        CDaoRecordset::Open(openType, sql, options);
        return;
    }
    {
        std::lock_guard lock(m_serveMutex);
        m_error.reset();
        m_wait = RecordsetWait::Open;
        m_bBusy = true;
    }
    // The open request is followed by requery requests until the open has been served.
    PostRequest(m_services, 0, 1);
    while (m_bBusy && !ShuttingDown(m_services)) {
        if (!WaitServed(m_bBusy))
            PostRequest(m_services, 1, 1);
    }
    std::lock_guard lock(m_serveMutex);
    const bool served = !m_bBusy;
    m_wait = RecordsetWait::Nothing;
    m_bBusy = false;
    if (!served)
        throw ShutdownError();
    if (m_error)
        throw *m_error;
}

void CConfigSet::Requery()
{
    if (IsApplicationThread(m_services)) {
        CDaoRecordset::Requery();
        return;
    }
    {
        std::lock_guard lock(m_serveMutex);
        m_error.reset();
        m_wait = RecordsetWait::Requery;
        m_bBusy = true;
    }
    // The request is posted again every poll until served; a served one ends the wait at once.
    while (m_bBusy && !ShuttingDown(m_services)) {
        PostRequest(m_services, 1, 1);
        WaitServed(m_bBusy);
    }
    std::lock_guard lock(m_serveMutex);
    const bool served = !m_bBusy;
    m_wait = RecordsetWait::Nothing;
    m_bBusy = false;
    if (!served)
        throw ShutdownError();
    if (m_error)
        throw *m_error;
}
