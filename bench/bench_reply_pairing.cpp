// The cost of pairing one reply with its request, with 10, 100 and 1,000 requests of one register
// outstanding: the transport thread pairs every reply as it comes, so the cost must grow no more
// than linearly with what is outstanding. Two shapes: replies in order (each certain at once), and
// a device that fell behind after a refusal, every earlier reply paired uncertainly and confirmed
// only when the last comes (the chain a confirmation travels along).
#include "device-link/ReplyPairing.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kGroup = 0x40;
constexpr int kReg = 0x310;

double PerReplyMicros(int outstanding, bool behind)
{
    using clock = std::chrono::steady_clock;
    const BYTE read[3] = {BYTE(kReg >> 8), BYTE(kReg), 0x01};
    const BYTE write[5] = {BYTE(kReg >> 8), BYTE(kReg), 0x02, 0, 42};
    const BYTE answer[5] = {BYTE(kReg >> 8), BYTE(kReg), 0x01, 0, 42};
    const BYTE refusal[5] = {BYTE(kReg >> 8), BYTE(kReg), 0x6F, 0, 0x21};
    double total = 0;
    long long replies = 0;
    for (int round = 0; round < 20; ++round) {
        CReplyPairing pairing;
        std::vector<CReplyPairing::Ticket> tickets;
        for (int i = 0; i < outstanding; ++i) {
            const CReplyPairing::Ticket t = i % 2 ? pairing.Issue(kGroup, read, 3) : pairing.Issue(kGroup, write, 5);
            pairing.Sent(t);
            if (i + 1 < outstanding)
                pairing.Release(t);  // given up on: only the last one is waited for
            tickets.push_back(t);
        }
        const auto start = clock::now();
        for (int i = 0; i < outstanding; ++i) {
            const BYTE* reply = behind && i == 0 ? refusal : answer;
            pairing.Pair(kGroup, reply, 5);
        }
        total += std::chrono::duration<double, std::micro>(clock::now() - start).count();
        replies += outstanding;
        if (behind && !pairing.Look(tickets.back()).certain)
            std::printf("  (the last reply was not found certain)\n");
    }
    return total / double(replies);
}

} // namespace

int main()
{
    std::printf("Reply pairing: microseconds per reply with N requests of one register outstanding\n");
    std::printf("aim: the cost per reply grows at most linearly with N\n");
    std::printf("%8s %14s %22s\n", "N", "in order", "behind after a refusal");
    for (int n : {10, 100, 1000})
        std::printf("%8d %14.2f %22.2f\n", n, PerReplyMicros(n, false), PerReplyMicros(n, true));
    return 0;
}
