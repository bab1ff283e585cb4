// The faults of single requests that both simulated serial devices (VexolDevice, MultipointDevice)
// know, beside their own line faults: a device that answers a write, a read or a command seconds
// late, takes a write and never answers it, refuses a write, answers text writes with 0 instead of
// the text, leaves commands unanswered, answers success with the status 1 instead of the request's
// type, or whose boot loader stays busy for a while after an erase.
// The device answers in the order it was asked: a late reply holds back those after it.
#pragma once

#include "SimRegisterTable.h"

#include "platform/Types.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sim {

struct RequestFaultInfo
{
    const char* name;
    const char* meaning;
};

// Names and meanings, for the devices' fault tables.
extern const RequestFaultInfo kRequestFaults[];
extern const int kRequestFaultCount;

// Runs one request through the faults switched on in faults (taking off those that hold for one
// request; one switched on with the value 0 is off): execute gives the device's usual reply.
// Returns the reply to send (empty: none) and adds to extraDelayMs how much later than usual it
// goes out. The link's own status register (0x0002 of group 0x20) is never delayed.
std::vector<BYTE> ExecuteWithRequestFaults(std::map<std::string, int>& faults, const RegisterTable& registers,
                                           int group, const BYTE* message, int length,
                                           const std::function<std::vector<BYTE>()>& execute, DWORD& extraDelayMs);

// Called by a device's own answer (a responder running inside ExecuteWithRequestFaults on the
// device's thread): the reply it is giving goes out ms later than usual. For a device that knows
// which of its requests is late (the n-th record of a tour), where the faults above know only "the
// next".
void DelayThisReply(DWORD ms);

} // namespace sim
