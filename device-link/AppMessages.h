// Private messages between the program's threads and windows (WM_USER + n, WM_APP + n): every
// number the program's own threads and windows post to one another is named here, once. The
// in-house controls' notifications to their parents are named in the header of the control that
// sends them (ui-klt/), the message dialog's in ui-klt/dialogs/MsgDlg.h; tools/check_messages.py
// fails the suite when a number gets a second name.
#pragma once

#include "platform/Types.h"
#include "platform/win/WinDefs.h"

constexpr UINT WM_APP_STATUS_TEXT = WM_USER + 1010;    // wParam 1: lParam is a heap CString* to free
constexpr UINT WM_APP_DEVICE_EVENTS = WM_USER + 1011;  // device events waiting on the queue
constexpr UINT WM_APP_PROGRESS = WM_USER + 1012;       // progress request, code in wParam
constexpr UINT WM_APP_MESSAGE_BY_ID = WM_USER + 1013;  // show a string-table text
constexpr UINT WM_APP_RECORDSET = WM_USER + 1014;      // database open or requery request
constexpr UINT WM_APP_MESSAGE_DIALOG = WM_USER + 1015; // message dialog request (core/MessageDialogs.h)
constexpr UINT WM_APP_STATUS_LINE = WM_USER + 1016;    // status-log line posted from another thread
constexpr UINT WM_APP_CONNECTION = WM_USER + 1020;     // connection state, wParam connected
constexpr UINT WM_APP_PACKET_LOG = WM_USER + 1030;     // packet-log line to the logging thread
constexpr UINT WM_APP_BOOTLOADER = WM_USER + 1040;     // boot-loader report of identification
constexpr UINT WM_APP_WORKER = WM_USER + 1050;         // worker operation and worker result
constexpr UINT WM_APP_OPERATION_NOTICE = WM_USER + 1060;

// The VCA data dump's run, from its thread to its dialog.
constexpr UINT WM_DUMP_REPLY = WM_APP + 0x251;     // a reply arrived
constexpr UINT WM_DUMP_REMAINING = WM_APP + 0x252; // wParam the replies still to come
constexpr UINT WM_DUMP_ENDED = WM_APP + 0x253;     // the run ended

// Codes of WM_APP_PROGRESS.
enum ProgressCode : WPARAM { ProgressShow = 0, ProgressSetRange = 1, ProgressStep = 2, ProgressReset = 3, ProgressFinish = 4 };
