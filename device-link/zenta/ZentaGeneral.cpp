// The general layer (diagnostics and the frame trace) and the application layer (identity, video
// system and its search, device role, library start).
#include "Zenta.h"

#include "platform/File.h"
#include "platform/Paths.h"

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Size limit for a log name, terminator included: ZG_SetLogFile refuses 40 characters or more, so
// 39 is the longest name that passes.
constexpr int kLogNameField = 40;

// The text goes out as it stands and is never used as a format, so percent signs in it do no harm.
// Without a print hook it goes to stdout.
void Emit(ZentaNode& z, const char* text)
{
    if (z.gen.print)
        z.gen.print(text);
    else
        std::fputs(text, stdout);
}

// Each report reaches Emit as three separate calls: field prefix, heading, then text. A print hook
// must therefore not take one call for one report. The caller owns args and ends it after the
// return.
void PrintV(ZentaNode& z, bool message, BYTE level, const char* fmt, va_list args)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "Field %d ", z.gen.field);
    Emit(z, buffer);
    if (message)
        Emit(z, "Zenta message \n");
    else {
        std::snprintf(buffer, sizeof buffer, "Zenta debug level %d \n", level);
        Emit(z, buffer);
    }
    // The buffer bounds the text: anything past 511 characters is cut off, a closing newline
    // included.
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    Emit(z, buffer);
}

// The trace file lies in the user's state folder under the file name of the name given (the
// library's names are Windows paths such as "C:\SOFTWARE\DATA\AutoLog.txt").
std::string LogPath(const std::string& name)
{
    // Both slash kinds count as separators, so "C:\SOFTWARE\DATA\AutoLog.txt" gives "AutoLog.txt".
    // A name without a separator is kept whole, and one that ends in a separator leaves nothing
    // and is refused below.
    std::string base = name.substr(name.find_last_of("\\/") == std::string::npos
                                       ? 0
                                       : name.find_last_of("\\/") + 1);
    // The empty string is the failure sign that ZG_SetLogFile, ZG_InitLog and ZG_OpenLogAppend
    // test for.
    if (base.empty() || !platform::IsPlainFileName(CString(base.c_str())))
        return {};
    return platform::StatePath(base.c_str()).str();
}

// The trace is a regular file only: a pipe or device in its place is not opened (it could hold
// the line's thread until something read it).
constexpr platform::FileAccess kLogNew{.write = true, .create = true, .truncate = true};
// Keeps what the file already holds, where kLogNew empties it. ZG_WriteLog picks between the two
// by logAppend.
constexpr platform::FileAccess kLogAppend{.write = true, .create = true, .append = true};

} // namespace

void ZG_Print(ZentaNode& z, BYTE level, const char* fmt, ...)
{
    // Higher levels are more detailed: with debugLevel 2, levels 0 to 2 are printed and 3 and 4
    // are dropped before any formatting.
    if (z.gen.debugLevel < level)
        return;
    va_list args;
    va_start(args, fmt);
    PrintV(z, false, level, fmt, args);
    va_end(args);
}

// Passes the same level test as ZG_Print, but the heading carries no level number.
void ZG_Message(ZentaNode& z, BYTE level, const char* fmt, ...)
{
    if (z.gen.debugLevel < level)
        return;
    va_list args;
    va_start(args, fmt);
    PrintV(z, true, level, fmt, args);
    va_end(args);
}

void ZG_SetDebugLevel(ZentaNode& z, BYTE level)
{
    z.gen.debugLevel = level;
}

void ZG_SetTraceLevel(ZentaNode& z, BYTE threshold)
{
    z.gen.traceThreshold = threshold;
}

void ZG_SetTraceMask(ZentaNode& z, BYTE mask)
{
    z.gen.traceMask = mask;
}

// Z_OK means that the name was accepted. Trouble with opening the file is reported by ZG_InitLog
// through Emit and does not change this result.
BYTE ZG_SetLogFile(ZentaNode& z, const char* name)
{
    // The null test must stay first, since strlen and LogPath both need a real string.
    if (!name || std::strlen(name) >= kLogNameField || LogPath(name).empty()) {
        ZG_Print(z, 1, "Error ZG_SetLogFile %s \n", name ? name : "");
        return Z_ERROR;
    }
    z.gen.logName = name;
    ZG_InitLog(z);
    return Z_OK;
}

// Starts a fresh trace: the field count returns to 1 and a log still open is closed before the new
// path is worked out, so after a failure no log is open or pending.
void ZG_InitLog(ZentaNode& z)
{
    z.gen.field = 1;
    ZG_CloseLog(z);
    const std::string path = LogPath(z.gen.logName);
    if (path.empty()) {
        Emit(z, "Error ZG_InitLog \n");
        return;
    }
    // An existing log is emptied now, so that it never passes the trace of an earlier run off as
    // this one's; a missing one waits for its first line.
    std::error_code error;
    // The overload with an error code does not throw. If the check itself fails it yields false,
    // and the file is then treated as missing.
    if (std::filesystem::exists(path, error)) {
        z.gen.log = platform::OpenRegularFile(path.c_str(), kLogNew, nullptr);
        if (!z.gen.log) {
            Emit(z, "Error ZG_InitLog \n");
            return;
        }
    } else {
        z.gen.logPending = true;
        z.gen.logAppend = false;
    }
    z.gen.logPath = path;
}

// Only notes that the log is to be continued; the file is opened by the first ZG_WriteLog. Unlike
// ZG_InitLog it leaves the field count alone, and an unusable name leaves the log closed without a
// report.
void ZG_OpenLogAppend(ZentaNode& z)
{
    ZG_CloseLog(z);
    std::string path = LogPath(z.gen.logName);
    if (path.empty())
        return;
    z.gen.logPath = path;
    z.gen.logPending = true;
    z.gen.logAppend = true;
}

void ZG_CloseLog(ZentaNode& z)
{
    if (z.gen.log)
        std::fclose(z.gen.log);
    z.gen.log = nullptr;
    // Without this a later ZG_WriteLog would open the file again after the close.
    z.gen.logPending = false;
}

// Opens a pending log on its first line. The result tells whether a log is open, which
// ZG_TraceFrame relies on before it flushes z.gen.log.
bool ZG_WriteLog(ZentaNode& z, const char* text)
{
    if (!z.gen.log && z.gen.logPending) {
        // Cleared before the attempt, so a failed open is reported once and not tried again for
        // every traced frame.
        z.gen.logPending = false;
        z.gen.log = platform::OpenRegularFile(z.gen.logPath.c_str(), z.gen.logAppend ? kLogAppend : kLogNew, nullptr);
        if (!z.gen.log)
            Emit(z, "Error ZG_InitLog \n");
    }
    if (!z.gen.log)
        return false;
    std::fputs(text, z.gen.log);
    return true;
}

// Builds one line without a newline. Field 5, layer 1, direction 2, identifier 0x8000 and bytes 01
// 02 03 04 give "5;1;2;4;8000;01;02;03;04". With hideFrom 2 the last two bytes appear as "**"; a
// negative hideFrom shows them all.
std::string ZG_FormatTrace(WORD field, BYTE layer, BYTE direction, const BYTE* bytes, int length,
                           unsigned identifier, int hideFrom)
{
    char buffer[64];
    std::string line;
    std::snprintf(buffer, sizeof buffer, "%u;%u;%u;%d;", field, layer, direction, length);
    line = buffer;
    // Layers 1 and 2 print the identifier as four hex digits. Layer 4 splits off the lowest bit,
    // so 9 becomes "4 TSig" and 8 becomes "4".
    if (layer == 1 || layer == 2)
        std::snprintf(buffer, sizeof buffer, "%04x", identifier);
    else if (layer == 4)
        std::snprintf(buffer, sizeof buffer, "%u%s", identifier / 2, (identifier & 1) ? " TSig" : "");
    else
        std::snprintf(buffer, sizeof buffer, "%u", identifier);
    line += buffer;
    for (int i = 0; i < length; ++i) {
        if (hideFrom >= 0 && i >= hideFrom) {
            line += ";**";
            continue;
        }
        std::snprintf(buffer, sizeof buffer, ";%02X", bytes[i]);
        line += buffer;
    }
    // Short frames are filled up to four byte columns, while the length column keeps the true
    // count.
    for (int i = length; i < 4; ++i)
        line += ";00";
    return line;
}

void ZG_TraceFrame(ZentaNode& z, BYTE layer, BYTE direction, const BYTE* bytes, int length,
                   unsigned identifier, int hideFrom)
{
    // Direction is tested as a bit: ZI_Write passes 1 and ZI_Read passes 2, so mask 3 traces both
    // and mask 0 neither.
    if (layer < z.gen.traceThreshold || !(direction & z.gen.traceMask))
        return;
    std::string line = ZG_FormatTrace(z.gen.field, layer, direction, bytes, length, identifier, hideFrom);
    line += '\n';
    if (ZG_WriteLog(z, line.c_str()))
        std::fflush(z.gen.log);
}

// ---- Application layer ------------------------------------------------------------------------

void ZA_StoreDeviceAddress(ZentaNode& z, BYTE address)
{
    if (address < 1 || address > 14) {
        ZG_Message(z, 1, "Set device address: Invallid address %d \n", address);
        return;
    }
    // The low four bits of config hold the address and the upper ones hold flags that must
    // survive: 0x52 with address 7 becomes 0x57.
    z.app.config = static_cast<BYTE>((z.app.config & 0xF0) | address);
    ZG_Print(z, 3, "Set device address to %d \n", address);
}

// Brings the layers up from the bottom. If ZI_Init fails, the resets of the layers above are
// skipped.
BYTE ZA_Init(ZentaNode& z)
{
    ZG_InitLog(z);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Field %d ", z.gen.field);
    Emit(z, buffer);
    Emit(z, "Zenta debug level 0 \n");
    Emit(z, "Build version 111 \n");
    // Set before ZI_Init, because SetSendLines and SetReceiveLines run inside it and may put their
    // own code here.
    z.iface.lastError = 1;
    if (ZI_Init(z) != Z_OK)
        return Z_ERROR;
    ZAC_LinkReset(z, true);
    ZA_SetVideoLines(z, 0xFFFF);
    ZT_ResetDlcPeers(z);
    ZT_Reset(z, true);
    ZA_ResetLink(z);
    ZAS_Deactivate(z);
    return Z_OK;
}

// Accepts 2 to 14 only. Address 1 belongs to the device role, which stores it directly through
// ZA_StoreDeviceAddress.
void ZA_SetDeviceAddress(ZentaNode& z, BYTE address)
{
    if (address < 2 || address > 14 || ZA_InDeviceRole(z)) {
        ZG_Print(z, 2, " Device address not accepted %d \n", address);
        return;
    }
    // The logoff has to run while config still holds the old address.
    ZAC_Logoff(z);
    ZA_StoreDeviceAddress(z, address);
}

BYTE ZA_GetDeviceAddress(ZentaNode& z)
{
    return ZA_Own(z);
}

void ZA_SetVideoSystem(ZentaNode& z, BYTE system)
{
    // The box is written only on a change. An unknown system is remembered, but config and the box
    // keep their last mode.
    if (system != z.app.videoSystem) {
        z.app.videoSystem = system;
        if (system == ZA_NTSC || system == ZA_PAL) {
            ZG_Print(z, 2, system == ZA_PAL ? "Set video system to PAL\n" : "Set video system to NTSC\n");
            z.app.config = static_cast<BYTE>((z.app.config & ~0x30) | (system == ZA_PAL ? 0x10 : 0));
            ZI_SetVideoMode(z, system == ZA_PAL, ZA_InDeviceRole(z));
        } else {
            ZG_Print(z, 2, "Set video system to UNKNOWN\n");
        }
    }
    // Reloaded even when nothing changed, so repeated reports of a known system keep putting the
    // countdown back to 120.
    if (system != ZA_UNKNOWN)
        z.app.toggleCountdown = 120;
}

void ZA_SetVideoSystemInRole(ZentaNode& z, BYTE system)
{
    if (ZA_InDeviceRole(z))
        ZA_SetVideoSystem(z, system);
}

BYTE ZA_GetVideoSystem(ZentaNode& z)
{
    return z.app.videoSystem;
}

// Flips the config bits and the box mode but not videoSystem, so ZA_GetVideoSystem does not show
// the system being tried.
void ZA_ToggleVideoSystem(ZentaNode& z)
{
    z.app.toggleCountdown = 120;
    const bool pal = !ZA_IsPal(z);
    z.app.config = static_cast<BYTE>((z.app.config & ~0x30) | (pal ? 0x10 : 0));
    ZI_SetVideoMode(z, pal, ZA_InDeviceRole(z));
    ZG_Print(z, 2, pal ? "Toggle video system to PAL \n" : "Toggle video system to NTSC \n");
}

void ZA_SetVideoLines(ZentaNode& z, WORD mask)
{
    z.app.wantedLines = mask;
    ZG_Print(z, 2, "ZA_SetVideoLines to %x \n", mask);
    // When not logged on, the mask is only stored.
    if (z.client.loggedOn)
        ZAC_ReportLines(z);
}

WORD ZA_GetVideoLines(ZentaNode& z)
{
    return z.app.wantedLines;
}

void ZA_SetLineOptions(ZentaNode& z, BYTE optionA, BYTE optionB)
{
    if (!ZA_InDeviceRole(z))
        ZI_SetControl1Fields(z, optionA, optionB);
}

void ZA_WatchWakeup(ZentaNode& z, BYTE address, std::function<void(BYTE, BYTE)> notify)
{
    if (address >= 1 && address <= 14)
        ZI_SetWakeupWatch(z, address, std::move(notify));
}

// Switching the role off clears the flag and the box mode bit, but leaves address 1 and the
// current lines in place.
void ZA_SetDeviceRole(ZentaNode& z, bool on)
{
    z.app.config = static_cast<BYTE>((z.app.config & ~0x40) | (on ? 0x40 : 0));
    ZI_SetVideoMode(z, ZA_IsPal(z), on);
    if (on) {
        ZA_StoreDeviceAddress(z, 1);
        // Asks for all 16 lines; ZI_SetWantedLines cuts this down to what the video system and the
        // box allow.
        ZI_SetWantedLines(z, 0xFFFF);
        z.dl.rx[0].sync = 3;
    }
}

WORD ZA_TimeUnits(ZentaNode& z, int n)
{
    return static_cast<WORD>(n * ZD_VLineTime(z, 1));
}

// Returns the client to its logged-off state: connections, requests and any queued message are
// discarded without notice to whoever queued them.
void ZA_ResetLink(ZentaNode& z)
{
    ZArbiterClientState& c = z.client;
    c.loggedOn = false;
    c.logonSent = false;
    c.watchdog = static_cast<WORD>(50 * ZD_VLineTime(z, 1));
    c.holdOff = 0;
    for (ZClientConnection& e : c.table)
        e = ZClientConnection{};
    c.linesAfterLogon = false;
    for (ZDlcRequest& r : c.requests)
        r = ZDlcRequest{};
    c.requestCountdown = 0;
    // Zero marks the single message slot as free, which lets ZA_QueueClientMessage accept again.
    c.pendingType = 0;
    c.pendingLength = 0;
    z.app.toggleCountdown = 255;
    if (ZA_InDeviceRole(z))
        ZI_SetVideoMode(z, ZA_IsPal(z), true);
}

BYTE ZA_QueueClientMessage(ZentaNode& z, const BYTE* message, int length)
{
    // There is one slot, so a second message is refused until the first is cleared. At least three
    // bytes are needed because the destination is read from the third.
    if (z.client.pendingType || length < 3 || length > 9)
        return Z_ERROR;
    std::memcpy(z.client.pendingData, message, length);
    z.client.pendingLength = static_cast<BYTE>(length);
    z.client.pendingType = message[0];
    // The low four bits of the third byte: 0x25 gives destination 5.
    z.client.pendingDestination = message[2] & 0x0F;
    return Z_OK;
}

void ZA_Close(ZentaNode& z)
{
    ZI_ShutdownBox(z);
    // Closed last, so that anything traced while the box shuts down still finds the log open.
    ZG_CloseLog(z);
}
