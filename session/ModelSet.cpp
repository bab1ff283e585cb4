#include "ModelSet.h"

#include "app/ZentaQVApp.h"
#include "platform/Clock.h"

namespace {

constexpr DWORD kPollMs = 10;
constexpr int kModelRequeryPolls = 200; // 2 s

void PostRequest(WPARAM request, LPARAM recordset)
{
    if (CZentaQVApp* app = theApp())
        app->PostAppMessage(WM_APP_RECORDSET, request, recordset);
}

// The waits for the application thread have no limit, as the lookups need their answer; they
// end early only when the program shuts down (then nobody serves the request any more).
bool ShuttingDown()
{
    CZentaQVApp* app = theApp();
    return !app || app->m_bShuttingDown.load();
}

const CDaoException kShutdownError(kDaoErrNotOpen, "The program is shutting down.");

} // namespace

bool IsApplicationThread()
{
    CZentaQVApp* app = theApp();
    return !app || GetCurrentThreadId() == app->m_nAppThreadId;
}

// ---- CModelSet ---------------------------------------------------------------------------------

CModelSet::CModelSet() : CDaoRecordset(nullptr)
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

void CModelSet::ServeOpen()
{
    try {
        CDaoRecordset::Open();
    } catch (const CDaoException& e) {
        SetError(e);
    }
}

void CModelSet::ServeRequery()
{
    try {
        CDaoRecordset::Requery();
    } catch (const CDaoException& e) {
        SetError(e);
    }
}

void CModelSet::Open(int openType, const char* sql, int options)
{
    if (IsApplicationThread()) {
        CDaoRecordset::Open(openType, sql, options);
        return;
    }
    std::optional<CDaoException> stale;
    TakeError(stale);
    m_bBusy = true;
    PostRequest(0, 0);
    while (m_bBusy && !ShuttingDown())
        Sleep(kPollMs);
    if (m_bBusy)
        throw kShutdownError;
    std::optional<CDaoException> error;
    TakeError(error);
    if (error)
        throw *error;
}

void CModelSet::Requery()
{
    if (IsApplicationThread()) {
        m_bLastRequeryServed = true;
        CDaoRecordset::Requery();
        return;
    }
    std::optional<CDaoException> stale;
    TakeError(stale);
    m_bBusy = true;
    PostRequest(1, 0);
    for (int i = 0; i < kModelRequeryPolls && m_bBusy; ++i)
        Sleep(kPollMs);
    // Not served in time: the caller goes on with the rows the recordset holds now.
    m_bLastRequeryServed = !m_bBusy;
    std::optional<CDaoException> error;
    TakeError(error);
    if (m_bLastRequeryServed && error)
        throw *error;
}

// ---- CConfigSet --------------------------------------------------------------------------------

CConfigSet::CConfigSet() : CDaoRecordset(nullptr)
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

void CConfigSet::ServeOpen()
{
    try {
        CDaoRecordset::Open();
    } catch (const CDaoException& e) {
        SetError(e);
    }
    m_bBusy = false;
}

void CConfigSet::ServeRequery()
{
    if (!IsOpen()) {
        // Left over from an earlier wait, or the recordset was closed under a waiting requery.
        if (m_awaiting == Awaiting::Requery && m_bBusy) {
            SetError(CDaoException(kDaoErrNotOpen, "The configuration recordset was closed."));
            m_bBusy = false;
        }
        return;
    }
    try {
        CDaoRecordset::Requery();
    } catch (const CDaoException& e) {
        SetError(e);
    }
    if (m_awaiting != Awaiting::Open)
        m_bBusy = false;
}

void CConfigSet::Open(int openType, const char* sql, int options)
{
    if (IsApplicationThread()) {
        CDaoRecordset::Open(openType, sql, options);
        return;
    }
    // The open request is followed by requery requests until the open has been served.
    std::optional<CDaoException> stale;
    TakeError(stale);
    m_awaiting = Awaiting::Open;
    m_bBusy = true;
    PostRequest(0, 1);
    while (m_bBusy && !ShuttingDown()) {
        Sleep(kPollMs);
        if (m_bBusy)
            PostRequest(1, 1);
    }
    m_awaiting = Awaiting::Nothing;
    if (m_bBusy)
        throw kShutdownError;
    std::optional<CDaoException> error;
    TakeError(error);
    if (error)
        throw *error;
}

void CConfigSet::Requery()
{
    if (IsApplicationThread()) {
        CDaoRecordset::Requery();
        return;
    }
    std::optional<CDaoException> stale;
    TakeError(stale);
    m_awaiting = Awaiting::Requery;
    m_bBusy = true;
    while (m_bBusy && !ShuttingDown()) {
        PostRequest(1, 1);
        Sleep(kPollMs);
    }
    m_awaiting = Awaiting::Nothing;
    if (m_bBusy)
        throw kShutdownError;
    std::optional<CDaoException> error;
    TakeError(error);
    if (error)
        throw *error;
}

void CModelSet::SetError(const CDaoException& e)
{
    std::lock_guard lock(m_errorMutex);
    m_error = e;
}

void CModelSet::TakeError(std::optional<CDaoException>& out)
{
    std::lock_guard lock(m_errorMutex);
    out = m_error;
    m_error.reset();
}

void CConfigSet::SetError(const CDaoException& e)
{
    std::lock_guard lock(m_errorMutex);
    m_error = e;
}

void CConfigSet::TakeError(std::optional<CDaoException>& out)
{
    std::lock_guard lock(m_errorMutex);
    out = m_error;
    m_error.reset();
}
