// Private messages between the program's threads and windows (WM_USER + n).
#pragma once

#include "platform/Types.h"

constexpr UINT WM_APP_MSGDLG_RESULT = WM_USER + 1003;  // modeless message dialog answer
constexpr UINT WM_APP_STATUS_TEXT = WM_USER + 1010;    // wParam 1: lParam is a heap CString* to free
constexpr UINT WM_APP_DEVICE_EVENTS = WM_USER + 1011;  // device events waiting on the queue
constexpr UINT WM_APP_PROGRESS = WM_USER + 1012;       // progress request, code in wParam
constexpr UINT WM_APP_MESSAGE_BY_ID = WM_USER + 1013;  // show a string-table text
constexpr UINT WM_APP_RECORDSET = WM_USER + 1014;      // database open or requery request
constexpr UINT WM_APP_CONNECTION = WM_USER + 1020;     // connection state, wParam connected
constexpr UINT WM_APP_PACKET_LOG = WM_USER + 1030;     // packet-log line to the logging thread
constexpr UINT WM_APP_BOOTLOADER = WM_USER + 1040;     // boot-loader report of identification
constexpr UINT WM_APP_WORKER = WM_USER + 1050;         // worker operation and worker result
constexpr UINT WM_APP_OPERATION_NOTICE = WM_USER + 1060;

// Codes of WM_APP_PROGRESS.
enum ProgressCode : WPARAM { ProgressShow = 0, ProgressSetRange = 1, ProgressStep = 2, ProgressReset = 3, ProgressFinish = 4 };
