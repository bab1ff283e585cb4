// The two recordsets of the model database: CModelSet over table "Model" (one row per model and
// firmware line) and CConfigSet over one model's configuration table (one row per setting name).
// Database objects belong to the application thread: an open or requery asked for on another
// thread is posted to the application thread (WM_APP_RECORDSET) and the caller waits for it.
#pragma once

#include "core/Services.h"
#include "platform/dao/Dao.h"

#include <atomic>
#include <mutex>
#include <optional>

// What a recordset waits for while another thread has handed it to the application thread.
enum class RecordsetWait { Nothing, Open, Requery };

class CModelSet : public CDaoRecordset
{
public:
    // services: the application thread that serves the lookups and the shut-down state.
    explicit CModelSet(const CServices& services = {});

    CString GetDefaultDBName() override { return m_strDatabasePath; }
    CString GetDefaultSQL() override { return "[Model]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    // Open and requery on the application thread; from another thread they are handed over. The
    // requery from another thread gives up after 200 polls of 10 ms and goes on with the rows the
    // recordset holds.
    void Open(int openType = AFX_DAO_USE_DEFAULT_TYPE, const char* sql = nullptr, int options = 0) override;
    void Requery() override;
    bool RequeryWasServed() const { return m_bLastRequeryServed; }

    // Run by the application thread's request handler (request 0 open, 1 requery). Only the request
    // a caller is waiting for is served; one that comes late (its caller gave up) is ignored. An
    // error is kept for the waiting caller, which raises it again on its own thread. True when the
    // request was served.
    bool Serve(WPARAM request);

    CString m_Name;
    CString m_Product;
    CString m_Model;
    CString m_Firmware;
    CString m_TableName;
    LONG m_Type = 0;
    LONG m_Visible = 1;

    CString m_strDatabasePath;
    std::atomic<bool> m_bBusy{false};

private:
    CServices m_services;
    std::mutex m_serveMutex; // guards m_wait and m_error between the caller and the handler
    RecordsetWait m_wait = RecordsetWait::Nothing;
    std::optional<CDaoException> m_error;
    bool m_bLastRequeryServed = true;
};

class CConfigSet : public CDaoRecordset
{
public:
    explicit CConfigSet(const CServices& services = {});

    CString GetDefaultDBName() override { return m_strDatabasePath; }
    CString GetDefaultSQL() override { return m_strTableName; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    void Open(int openType = AFX_DAO_USE_DEFAULT_TYPE, const char* sql = nullptr, int options = 0) override;
    void Requery() override;

    // Run by the application thread's request handler. The waiting caller posts more than one
    // request; only the first serves it, the others are ignored. A requery request that reaches a
    // closed recordset is ignored while an open is awaited; a waiting requery is released with an
    // error instead.
    void Serve(WPARAM request);

    CString m_ConfigName;
    LONG m_DefaultValue = 0;
    LONG m_State = 0;
    LONG m_MaximumValue = 0;
    LONG m_MinimumValue = 0;

    CString m_strDatabasePath;
    CString m_strTableName;
    std::atomic<bool> m_bBusy{false};

private:
    CServices m_services;
    std::mutex m_serveMutex;
    RecordsetWait m_wait = RecordsetWait::Nothing;
    std::optional<CDaoException> m_error;
};

// True on the application thread of these services (or when there is none, as in a tool).
bool IsApplicationThread(const CServices& services);
